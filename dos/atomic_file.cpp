// Writing a file through a temporary name in the same folder.
#include "dos/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "base/write_all.h"

namespace krx::dos {
namespace {

constexpr int kNameTries = 100;

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string TemporaryName() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name(kTemporaryPrefix);
  for (int i = 0; i < 6; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

}  // namespace

AtomicFile::AtomicFile(const HostResult<HostFolder>& folder, std::string name)
    : name_(std::move(name)) {
  if (!folder.ok()) {
    error_ = folder.error;
    return;
  }
  HostResult<HostFolder> own = folder.value.Duplicate();
  if (!own.ok()) {
    error_ = own.error;
    return;
  }
  folder_ = std::move(own.value);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string temporary = TemporaryName();
    HostResult<UniqueFd> made = folder_.CreateFile(temporary, 0600);
    if (made.ok()) {
      file_ = std::move(made.value);
      temporary_ = std::move(temporary);
      return;
    }
    error_ = made.error;
    if (made.error != std::errc::file_exists) return;
  }
}

AtomicFile::~AtomicFile() { Discard(); }

std::error_code AtomicFile::Fail(std::error_code error) {
  if (!error_) error_ = error;
  Discard();
  return error_;
}

void AtomicFile::Discard() {
  file_ = UniqueFd();
  if (temporary_.empty()) return;
  folder_.Remove(temporary_);
  temporary_.clear();
}

std::error_code AtomicFile::Write(std::string_view bytes) {
  if (error_) return error_;
  return WriteAll(file_.get(), bytes) ? std::error_code() : Fail(LastError());
}

std::error_code AtomicFile::Commit(IfExists ifExists) {
  if (error_) return error_;
  const HostResult<struct stat> old = folder_.Status(name_);
  const bool exists = old.ok();
  const bool oldIsFile = exists && S_ISREG(old.value.st_mode);
  if (exists && ifExists == IfExists::kKeep) return Fail(ErrnoError(EEXIST));
  if (oldIsFile && ReadOnlyForUser(old.value)) return Fail(ErrnoError(EACCES));
  const mode_t mode = mode_ ? *mode_ : oldIsFile ? old.value.st_mode & 07777 : NewFileMode();
  if (fchmod(file_.get(), mode) != 0 || fsync(file_.get()) != 0) return Fail(LastError());
  if (close(file_.Release()) != 0) return Fail(LastError());
  if (const std::error_code error =
          folder_.Rename(temporary_, folder_, name_, ifExists == IfExists::kReplace)) {
    return Fail(error);
  }
  temporary_.clear();
  return {};
}

}  // namespace krx::dos
