// A file opened for reading only, read at explicit byte offsets; a file that failed to open
// reads as empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace krx::view {

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // False when the file cannot be opened; the handle then stays closed.
  bool Open(const std::filesystem::path& path);

  // The file's length in bytes now (it may change while the file is shown); 0 when closed.
  int64_t Size() const;

  // Fills `out` from byte offset `offset` (0-based) on and returns how many bytes it got: fewer
  // than asked only at the end of the file or on a read error, which both read as the end.
  size_t ReadAt(int64_t offset, std::span<char> out) const;

 private:
  int fd_ = -1;
};

}  // namespace krx::view
