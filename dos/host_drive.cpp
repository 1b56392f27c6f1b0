// A drive on a host folder.
#include "dos/host_drive.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "dos/dos_name.h"
#include "dos/host_files.h"

namespace krx::dos {
namespace {

namespace fs = std::filesystem;

// The names in a host folder, sorted, without "." and "..".
std::vector<std::string> HostNames(const fs::path& folder) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return names;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<fs::path> RealPath(const fs::path& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return fs::path(resolved);
}

bool Inside(const fs::path& realRoot, const fs::path& realPath) {
  const std::string& root = realRoot.native();
  const std::string& path = realPath.native();
  if (path.compare(0, root.size(), root) != 0) return false;
  return path.size() == root.size() || root == "/" || path[root.size()] == '/';
}

// The entry's own status, following a symbolic link only when it stays inside the drive;
// nullopt for a link that leads out of the drive or nowhere.
std::optional<struct stat> StatInside(const fs::path& realRoot, const fs::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;
  if (!S_ISLNK(info.st_mode)) return info;
  const auto target = RealPath(path);
  if (!target || !Inside(realRoot, *target) || stat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

EntryKind KindOf(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return EntryKind::kDirectory;
  if (S_ISREG(info.st_mode)) return EntryKind::kFile;
  return EntryKind::kMissing;  // devices, pipes and sockets are not DOS files
}

// The host name in `folder` that a DOS part names: the exact spelling first, otherwise the
// first name that differs only in case.
std::optional<std::string> MatchName(const fs::path& folder, const std::string& part) {
  const std::string exact = DosNameToHost(part);
  std::optional<std::string> match;
  for (std::string& name : HostNames(folder)) {
    if (name == exact) return name;
    if (!match && SameDosName(HostNameToDos(name), part)) match = std::move(name);
  }
  return match;
}

}  // namespace

HostDrive::HostDrive(fs::path root, bool createWhenUsed)
    : root_(std::move(root)), createWhenUsed_(createWhenUsed) {}

std::optional<fs::path> HostDrive::RealRoot() const {
  if (createWhenUsed_) {
    std::error_code ignored;
    fs::create_directories(root_, ignored);
  }
  auto real = RealPath(root_);
  struct stat info {};
  if (!real || stat(real->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return real;
}

bool HostDrive::Ready() const { return RealRoot().has_value(); }

std::optional<Location> HostDrive::Locate(const std::vector<std::string>& parts) const {
  const auto realRoot = RealRoot();
  if (!realRoot) return std::nullopt;
  Location where{{}, *realRoot, EntryKind::kDirectory};
  for (const std::string& part : parts) {
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos) {
      return std::nullopt;
    }
    const auto name =
        where.kind == EntryKind::kDirectory ? MatchName(where.hostPath, part) : std::nullopt;
    if (!name) {
      where.hostPath /= DosNameToHost(part);
      where.parts.push_back(part);
      where.kind = EntryKind::kMissing;
      continue;
    }
    where.hostPath /= *name;
    where.parts.push_back(HostNameToDos(*name));
    struct stat info {};
    const bool isLink = lstat(where.hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    const auto status = StatInside(*realRoot, where.hostPath);
    if (!status) {
      if (isLink) return std::nullopt;  // a link out of the drive must not be followed or replaced
      where.kind = EntryKind::kMissing;
      continue;
    }
    where.kind = KindOf(*status);
  }
  return where;
}

std::vector<DirEntry> HostDrive::List(const std::vector<std::string>& folder) const {
  const auto realRoot = RealRoot();
  const auto where = Locate(folder);
  if (!realRoot || !where || where->kind != EntryKind::kDirectory) return {};
  std::vector<DirEntry> entries;
  for (const std::string& name : HostNames(where->hostPath)) {
    const fs::path path = where->hostPath / name;
    const auto info = StatInside(*realRoot, path);
    if (!info || KindOf(*info) == EntryKind::kMissing) continue;
    DirEntry entry{HostNameToDos(name), 0, 0, path};
    if (KindOf(*info) == EntryKind::kDirectory) {
      entry.attr |= kDirectory;
    } else {
      entry.size = static_cast<uint64_t>(info->st_size);
    }
    if (name.front() == '.') entry.attr |= kHidden;
    if (ReadOnlyForUser(*info)) entry.attr |= kReadOnly;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace krx::dos
