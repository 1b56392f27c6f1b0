// Writing a file through a temporary name in the same folder.
#include "dos/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/write_all.h"
#include "dos/host_files.h"
#include "dos/temporary_files.h"

namespace krx::dos {
namespace {

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / (std::string(kTemporaryPrefix) + "XXXXXX")).native();
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  temporary_ = pattern;
  RegisterTemporaryFile(temporary_);
}

AtomicFile::~AtomicFile() { Discard(); }

std::string AtomicFile::ErrorText() const { return std::strerror(error_); }

bool AtomicFile::Fail(int error) {
  if (error_ == 0) error_ = error;
  Discard();
  return false;
}

void AtomicFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  UnregisterTemporaryFile(temporary_);
  temporary_.clear();
}

bool AtomicFile::Write(std::string_view bytes) {
  if (!ok()) return false;
  return WriteAll(fd_, bytes) || Fail(errno);
}

bool AtomicFile::Commit(IfExists ifExists) {
  if (!ok()) return false;
  struct stat old {};
  const bool exists = lstat(target_.c_str(), &old) == 0;
  if (exists && ifExists == IfExists::kKeep) return Fail(EEXIST);
  if (exists && S_ISREG(old.st_mode) && ReadOnlyForUser(old)) return Fail(EACCES);
  const mode_t mode = mode_                            ? *mode_
                      : exists && S_ISREG(old.st_mode) ? old.st_mode & 07777
                                                       : NewFileMode();
  if (fchmod(fd_, mode) != 0 || fsync(fd_) != 0) return Fail(errno);
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) return Fail(errno);
  if (ifExists == IfExists::kKeep) {
    if (const int error = RenameNoReplace(temporary_, target_); error != 0) return Fail(error);
  } else if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    return Fail(errno);
  }
  UnregisterTemporaryFile(temporary_);
  temporary_.clear();
  return true;
}

}  // namespace krx::dos
