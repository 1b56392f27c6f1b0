// A host file opened for reading only, read at explicit byte offsets, so that two readers of one
// file never disturb each other.
#pragma once

#include <cstdint>
#include <span>

#include "base/unique_fd.h"
#include "dos/host_error.h"

namespace krx::dos {

class ReadOnlyFile {
 public:
  // Takes over an open descriptor; only dos/ opens one, through the drives or the host-file
  // helpers.
  explicit ReadOnlyFile(UniqueFd fd) : fd_(std::move(fd)) {}

  // The file's length in bytes now (it may change while it is read); 0 when it cannot be told.
  int64_t Size() const;

  // Fills `out` from byte offset `offset` (0-based) on and returns how many bytes it got: fewer
  // than asked only at the end of the file or on a read error, which both read as the end.
  size_t ReadAt(int64_t offset, std::span<char> out) const;

  // One read at `offset`: the bytes it got (0 at the end of the file), or why it failed, so that
  // the caller can try again.
  HostResult<size_t> ReadSome(int64_t offset, std::span<char> out) const;

 private:
  UniqueFd fd_;
};

}  // namespace krx::dos
