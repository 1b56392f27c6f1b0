// Reading a file at explicit offsets with pread, and opening host files by host path.
#include "dos/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "dos/dos_world.h"

namespace krx::dos {

int64_t ReadOnlyFile::Size() const {
  struct stat info {};
  if (fstat(fd_.get(), &info) != 0) return 0;
  return info.st_size;
}

Result<size_t> ReadOnlyFile::ReadSome(int64_t offset, std::span<char> out) const {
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
    const Result<size_t> got = ReadSome(offset + static_cast<int64_t>(done), out.subspan(done));
    if (!got.ok() || got.value == 0) break;
    done += got.value;
  }
  return done;
}

std::shared_ptr<const ReadOnlyFile> OpenHostFile(const std::filesystem::path& path) {
  // Without O_NONBLOCK, opening a FIFO that took the file's place would wait for a writer; on a
  // regular file the flag changes nothing.
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  if (!fd.valid() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  return std::make_shared<const ReadOnlyFile>(std::move(fd));
}

std::optional<std::shared_ptr<const ReadOnlyFile>> FindTypedHostFile(const HostSetup& host,
                                                                     std::string_view typed) {
  if (typed.empty()) return std::nullopt;
  const std::filesystem::path path = host.currentDirectory / typed;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status) || std::filesystem::is_directory(status))
    return std::nullopt;
  return OpenHostFile(path);
}

}  // namespace krx::dos
