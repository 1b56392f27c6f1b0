// A host file opened for reading only, read at explicit byte offsets, so that two readers of one
// file never disturb each other; and host files opened by host path, as a user typed one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/descriptor.h"
#include "dos/result.h"

namespace krx::dos {

class ReadOnlyFile {
 public:
  // Takes over an open descriptor; only dos/ opens one, through the drives or the functions
  // below.
  explicit ReadOnlyFile(UniqueFd fd) : fd_(std::move(fd)) {}

  // The file's length in bytes now (it may change while it is read); 0 when it cannot be told.
  int64_t Size() const;

  // Fills `out` from byte offset `offset` (0-based) on and returns how many bytes it got: fewer
  // than asked only at the end of the file or on a read error, which both read as the end.
  size_t ReadAt(int64_t offset, std::span<char> out) const;

  // One read at `offset`: the bytes it got (0 at the end of the file), or why it failed, so that
  // the caller can try again.
  Result<size_t> ReadSome(int64_t offset, std::span<char> out) const;

 private:
  UniqueFd fd_;
};

struct HostSetup;

// Opens a regular host file for reading, never waiting; null when it cannot be opened or is no
// regular file (a FIFO, a socket, a device).
std::shared_ptr<const ReadOnlyFile> OpenHostFile(const std::filesystem::path& path);

// The host file a name typed by the user (UTF-8, relative to the host's current directory) names
// exactly as typed: nullopt when nothing but a folder has that name; otherwise the file opened,
// or null when it is there but cannot be read (no permission, or no regular file).
std::optional<std::shared_ptr<const ReadOnlyFile>> FindTypedHostFile(const HostSetup& host,
                                                                     std::string_view typed);

}  // namespace krx::dos
