// Reading a file at explicit offsets with pread.
#include "dos/read_only_file.h"

#include <sys/stat.h>
#include <unistd.h>

namespace krx::dos {

int64_t ReadOnlyFile::Size() const {
  struct stat info {};
  if (fstat(fd_.get(), &info) != 0) return 0;
  return info.st_size;
}

HostResult<size_t> ReadOnlyFile::ReadSome(int64_t offset, std::span<char> out) const {
  for (;;) {
    const ssize_t got = pread(fd_.get(), out.data(), out.size(), offset);
    if (got >= 0) return {static_cast<size_t>(got), {}};
    if (errno != EINTR) return {0, LastError()};
  }
}

size_t ReadOnlyFile::ReadAt(int64_t offset, std::span<char> out) const {
  if (offset < 0) return 0;
  size_t done = 0;
  while (done < out.size()) {
    const HostResult<size_t> got = ReadSome(offset + static_cast<int64_t>(done), out.subspan(done));
    if (!got.ok() || got.value == 0) break;
    done += got.value;
  }
  return done;
}

}  // namespace krx::dos
