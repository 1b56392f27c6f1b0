// Writing a file through a temporary name in the same folder.
#include "dos/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "base/write_all.h"

namespace krx::dos {
namespace {

// A name already taken is tried again with a new random one, up to this many times.
constexpr int kNameTries = 100;

std::string TemporaryName() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // One generator per thread, seeded once; each name is the prefix and 6 characters drawn from 62.
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name(kTemporaryPrefix);
  for (int i = 0; i < 6; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

}  // namespace

AtomicFile::AtomicFile(std::shared_ptr<const HostFolder> folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)) {
  Open();
}

// When the folder failed, folder_ stays null and temporary_ empty, so Discard never touches
// folder_ and Write and Commit return the folder's error at once.
AtomicFile::AtomicFile(HostResult<HostFolder> folder, std::string name) : name_(std::move(name)) {
  if (!folder.ok()) {
    error_ = folder.error;
    return;
  }
  folder_ = std::make_shared<const HostFolder>(std::move(folder.value));
  Open();
}

void AtomicFile::Open() {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string temporary = TemporaryName();
    // Made with the usual permissions of a new file (0666 less the umask), so that a new file
    // needs no change of mode when it is committed.
    HostResult<UniqueFd> made = folder_->CreateFile(temporary, 0666);
    if (made.ok()) {
      file_ = std::move(made.value);
      temporary_ = std::move(temporary);
      return;
    }
    // Only a name clash is retried; any other error, or a clash on the last try, is recorded and
    // leaves temporary_ empty.
    if (made.error != std::errc::file_exists || attempt + 1 == kNameTries) {
      error_ = made.error;
      return;
    }
  }
}

AtomicFile::~AtomicFile() { Discard(); }

// The first error is kept, so a failure while cleaning up cannot hide the one that caused it.
std::error_code AtomicFile::Fail(std::error_code error) {
  if (!error_) error_ = error;
  Discard();
  return error_;
}

// The descriptor is closed before the temporary file is removed; clearing the name makes a second
// call, such as the destructor's after a failure, remove nothing.
void AtomicFile::Discard() {
  file_ = UniqueFd();
  if (temporary_.empty()) return;
  folder_->Remove(temporary_);
  temporary_.clear();
}

std::error_code AtomicFile::Write(std::string_view bytes) {
  if (error_) return error_;
  return WriteAll(file_.get(), bytes) ? std::error_code() : Fail(LastError());
}

std::error_code AtomicFile::Commit(IfExists ifExists, Flush flush) {
  if (error_) return error_;
  // A name whose status cannot be read counts as not existing, so it is neither refused nor asked
  // to keep its mode.
  const HostResult<struct stat> old = folder_->Status(name_);
  const bool exists = old.ok();
  const bool oldIsFile = exists && S_ISREG(old.value.st_mode);
  if (exists && ifExists == IfExists::kKeep) return Fail(ErrnoError(EEXIST));
  if (oldIsFile && ReadOnlyForUser(old.value)) return Fail(ErrnoError(EACCES));
  // SetMode wins; otherwise a replaced regular file's permission bits are kept; otherwise the file
  // keeps the mode it was created with.
  const std::optional<mode_t> mode = mode_       ? mode_
                                     : oldIsFile ? std::optional<mode_t>(old.value.st_mode & 07777)
                                                 : std::nullopt;
  if (mode && fchmod(file_.get(), *mode) != 0) return Fail(LastError());
  // The access time is left as it is (UTIME_OMIT), and only the modification time is set.
  const timespec times[2] = {{0, UTIME_OMIT}, modified_.value_or(timespec{0, UTIME_OMIT})};
  if (modified_ && futimens(file_.get(), times) != 0) return Fail(LastError());
  // Skipped only for a new file with Flush::kWithCommand.
  if ((exists || flush == Flush::kNow) && fsync(file_.get()) != 0) return Fail(LastError());
  // Release hands the descriptor to close, so UniqueFd will not close it a second time; a failed
  // close fails the commit.
  if (close(file_.Release()) != 0) return Fail(LastError());
  // The existing name is replaced only with IfExists::kReplace.
  if (const std::error_code error =
          folder_->Rename(temporary_, *folder_, name_, ifExists == IfExists::kReplace)) {
    return Fail(error);
  }
  // Marks the file as committed, so Discard and the destructor do not remove anything.
  temporary_.clear();
  return {};
}

}  // namespace krx::dos
