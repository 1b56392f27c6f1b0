// Host folder operations with the *at() calls, listings looked up without case, and the flush of
// the file systems a command wrote to.
#include "dos/detail/host_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "dos/dos_name.h"

namespace krx::dos {
namespace {

// Every folder handle is opened read-only, must be a directory and is closed across exec;
// OpenChild adds O_NOFOLLOW so that a link standing where a folder is expected is refused.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

bool IsLink(int folder, const std::string& name) {
  struct stat info {};
  // Looks at the name itself, not at what a link leads to, and answers false when fstatat fails.
  return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// A rename that never replaces, on file systems without RENAME_NOREPLACE: a hard link fails
// atomically when the target exists.
std::error_code RenameByLink(int from, const std::string& fromName, int to,
                             const std::string& toName) {
  struct stat info {};
  if (fstatat(from, fromName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return LastError();
  // Folders cannot be hard-linked, so a folder instead has its target name checked first and is
  // then renamed.
  if (S_ISDIR(info.st_mode)) {
    if (faccessat(to, toName.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) return ErrnoError(EEXIST);
    return renameat(from, fromName.c_str(), to, toName.c_str()) == 0 ? std::error_code()
                                                                     : LastError();
  }
  // linkat fails with EEXIST when toName exists, which leaves the source as it was; the old name
  // is removed only after the new one exists.
  if (linkat(from, fromName.c_str(), to, toName.c_str(), 0) != 0) return LastError();
  return unlinkat(from, fromName.c_str(), 0) == 0 ? std::error_code() : LastError();
}

}  // namespace

Result<HostFolder> HostFolder::Open(const std::filesystem::path& path) {
  UniqueFd fd(open(path.c_str(), kFolderFlags));
  if (!fd.valid()) return {{}, LastError()};
  return {HostFolder(std::move(fd)), {}};
}

Result<HostFolder> HostFolder::OpenChild(const std::string& name, bool make) const {
  const int flags = kFolderFlags | O_NOFOLLOW;
  UniqueFd child(openat(fd_.get(), name.c_str(), flags));
  // A folder is made only when the name is missing and make is set; EEXIST from mkdirat still
  // leads to a second open, so a folder made meanwhile by someone else is used.
  if (!child.valid() && errno == ENOENT && make &&
      (mkdirat(fd_.get(), name.c_str(), 0777) == 0 || errno == EEXIST)) {
    child = UniqueFd(openat(fd_.get(), name.c_str(), flags));
  }
  if (child.valid()) return {HostFolder(std::move(child)), {}};
  // The error is taken before IsLink runs, because its fstatat could change errno.
  const std::error_code error = LastError();
  // A link in the name's place is reported as ELOOP, whatever errno the O_NOFOLLOW open gave.
  return {{}, IsLink(fd_.get(), name) ? ErrnoError(ELOOP) : error};
}

Result<HostFolder> HostFolder::Duplicate() const {
  UniqueFd copy(fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
  if (!copy.valid()) return {{}, LastError()};
  return {HostFolder(std::move(copy)), {}};
}

std::error_code HostFolder::MakeChild(const std::string& name) const {
  return mkdirat(fd_.get(), name.c_str(), 0777) == 0 ? std::error_code() : LastError();
}

Result<struct stat> HostFolder::Status(const std::string& name) const {
  struct stat info {};
  if (fstatat(fd_.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {{}, LastError()};
  return {info, {}};
}

std::vector<std::string> HostFolder::Names() const {
  std::vector<std::string> names;
  // The listing reads a duplicate because closedir closes the descriptor it was given, and fd_
  // must stay open.
  const int copy = fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return names;
  DIR* dir = fdopendir(copy);
  if (!dir) {
    // When fdopendir fails the duplicate is still ours, so it is closed here.
    close(copy);
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  // Sorted so that the order of names does not depend on the order readdir gives.
  std::sort(names.begin(), names.end());
  return names;
}

Result<std::shared_ptr<const ReadOnlyFile>> HostFolder::OpenFile(const std::string& name) const {
  // O_NOFOLLOW refuses a link as the last name; O_NOCTTY keeps a terminal from becoming the
  // controlling one.
  UniqueFd file(openat(fd_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) return {nullptr, LastError()};
  return {std::make_shared<const ReadOnlyFile>(std::move(file)), {}};
}

Result<UniqueFd> HostFolder::CreateFile(const std::string& name, mode_t mode) const {
  UniqueFd file(openat(fd_.get(), name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode));
  if (!file.valid()) return {UniqueFd(), LastError()};
  return {std::move(file), {}};
}

UniqueFd HostFolder::CreateUnnamedFile(mode_t mode) const {
  // A file without a name is linked through its /proc entry, which needs no privilege.
  static const bool linkable = access("/proc/self/fd", X_OK) == 0;
  if (!linkable) return UniqueFd();
  // O_TMPFILE makes a file with no name in this folder; it disappears on close unless it is linked
  // first.
  return UniqueFd(openat(fd_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC | O_NOCTTY, mode));
}

std::error_code HostFolder::LinkUnnamedFile(int file, const std::string& name) const {
  // Linking the descriptor itself spares the walk through /proc; systems before Linux 6.10
  // allow that only to privileged programs and say ENOENT to others.
  static std::atomic<bool> byDescriptor = true;
  if (byDescriptor.load(std::memory_order_relaxed)) {
    if (linkat(file, "", fd_.get(), name.c_str(), AT_EMPTY_PATH) == 0) return {};
    // Any other error, such as EEXIST for a taken name, is final and /proc is not tried.
    if (errno != ENOENT) return LastError();
    byDescriptor.store(false, std::memory_order_relaxed);
  }
  // For descriptor 7 the path is "/proc/self/fd/7"; AT_SYMLINK_FOLLOW links the file that entry
  // points to, not the entry.
  const std::string path = "/proc/self/fd/" + std::to_string(file);
  return linkat(AT_FDCWD, path.c_str(), fd_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0
             ? std::error_code()
             : LastError();
}

std::error_code HostFolder::Remove(const std::string& name) const {
  return unlinkat(fd_.get(), name.c_str(), 0) == 0 ? std::error_code() : LastError();
}

std::error_code HostFolder::Rename(const std::string& from, const HostFolder& target,
                                   const std::string& to, bool replace) const {
  const int toFd = target.fd_.get();
  if (replace) {
    return renameat(fd_.get(), from.c_str(), toFd, to.c_str()) == 0 ? std::error_code()
                                                                    : LastError();
  }
  if (renameat2(fd_.get(), from.c_str(), toFd, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  // EINVAL means the file system lacks RENAME_NOREPLACE and ENOSYS means the kernel lacks
  // renameat2; any other error, EEXIST among them, is returned.
  if (errno != EINVAL && errno != ENOSYS) return LastError();
  return RenameByLink(fd_.get(), from, toFd, to);
}

std::error_code HostFolder::SyncFileSystem() const {
  // syncfs flushes the whole file system that holds this folder, not only the folder.
  return syncfs(fd_.get()) == 0 ? std::error_code() : LastError();
}

dev_t HostFolder::Device() const {
  struct stat info {};
  return fstat(fd_.get(), &info) == 0 ? info.st_dev : 0;
}

bool ReadOnlyForUser(const struct stat& info) {
  // Only the class that applies is checked, as the kernel does: an owner of a 0464 file counts as
  // read-only even though the group may write.
  if (info.st_uid == geteuid()) return (info.st_mode & S_IWUSR) == 0;
  if (info.st_gid == getegid()) return (info.st_mode & S_IWGRP) == 0;
  return (info.st_mode & S_IWOTH) == 0;
}

FolderListing::FolderListing(const std::vector<std::string>& hostNames) {
  for (const std::string& name : hostNames) Add(name);
}

void FolderListing::Add(const std::string& hostName) {
  exact_.insert(hostName);
  auto [it, added] = byUpperDosName_.try_emplace(UpperCaseDos(HostNameToDos(hostName)), hostName);
  // Of host names whose DOS keys clash, the smaller by byte order is kept, so the result does not
  // depend on the order of Add.
  if (!added && hostName < it->second) it->second = hostName;
}

std::optional<std::string> FolderListing::Match(const std::string& dosPart) const {
  std::string exact = DosNameToHost(dosPart);
  // The exact host spelling wins over a match that ignores case.
  if (exact_.contains(exact)) return exact;
  const auto it = byUpperDosName_.find(UpperCaseDos(dosPart));
  if (it == byUpperDosName_.end()) return std::nullopt;
  return it->second;
}

void PendingSync::Add(const HostFolder& folder) {
  const Result<struct stat> status = folder.Status(".");
  // One folder per device is enough, because syncfs covers the whole file system; a folder whose
  // status cannot be read is skipped.
  if (!status.ok() || folders_.contains(status.value.st_dev)) return;
  // A duplicate is kept so that the handle outlives the caller's folder.
  Result<HostFolder> copy = folder.Duplicate();
  if (copy.ok()) folders_.emplace(status.value.st_dev, std::move(copy.value));
}

std::error_code PendingSync::Flush() {
  std::error_code first;
  for (const auto& [device, folder] : folders_) {
    // Every device is synced even after a failure, and only the first error is returned.
    if (const std::error_code error = folder.SyncFileSystem(); error && !first) first = error;
  }
  // Cleared whatever the outcome, so a later Flush does not sync these again.
  folders_.clear();
  return first;
}

}  // namespace krx::dos
