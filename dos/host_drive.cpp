// A drive on a host folder.
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <system_error>

#include "dos/detail/host_writes.h"
#include "dos/dos_name.h"

namespace krx::dos {
namespace {

namespace fs = std::filesystem;

// Joins host names below a folder; with no names the folder itself comes back.
fs::path Below(fs::path folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) folder /= name;
  return folder;
}

std::vector<std::string> With(std::vector<std::string> names, const std::string& name) {
  names.push_back(name);
  return names;
}

std::vector<std::string> HostNames(const fs::path& folder) {
  const Result<HostFolder> opened = HostFolder::Open(folder);
  // A folder that cannot be opened lists as empty.
  return opened.ok() ? opened.value.Names() : std::vector<std::string>{};
}

std::optional<fs::path> RealPath(const fs::path& path) {
  char resolved[PATH_MAX];
  // realpath follows every link and resolves "." and "..", and fails when any part is missing.
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return fs::path(resolved);
}

bool Inside(const fs::path& realRoot, const fs::path& realPath) {
  const std::string& root = realRoot.native();
  const std::string& path = realPath.native();
  if (path.compare(0, root.size(), root) != 0) return false;
  // The prefix must end on a name boundary: with root /a/b, both /a/b and /a/b/c are inside but
  // /a/bc is not; root / holds every path.
  return path.size() == root.size() || root == "/" || path[root.size()] == '/';
}

// The names of a real path below the real root it lies in.
std::vector<std::string> NamesBelow(const fs::path& realRoot, const fs::path& realPath) {
  std::vector<std::string> names;
  for (const fs::path& name : realPath.lexically_relative(realRoot)) {
    // Equal paths give ".", so the root itself yields no names.
    if (!name.empty() && name != ".") names.push_back(name.native());
  }
  return names;
}

// What a name in the drive is: missing, a link that leads out of the drive or nowhere, or found
// (a link that stays inside the drive followed, with the names of where it leads).
struct LookedAt {
  enum class Reach { kMissing, kOutside, kFound } reach = Reach::kMissing;
  struct stat info {};
  std::optional<std::vector<std::string>> linkTarget;
};

LookedAt LookAt(const fs::path& realRoot, const fs::path& path) {
  LookedAt seen;
  if (lstat(path.c_str(), &seen.info) != 0) return seen;
  seen.reach = LookedAt::Reach::kFound;
  // A name that is not a link is found with its own lstat status.
  if (!S_ISLNK(seen.info.st_mode)) return seen;
  const auto target = RealPath(path);
  // A link counts as outside when it dangles, leads out of the root, or its target cannot be
  // stat'ed; otherwise info becomes the status of what it leads to.
  if (!target || !Inside(realRoot, *target) || stat(path.c_str(), &seen.info) != 0) {
    seen.reach = LookedAt::Reach::kOutside;
    return seen;
  }
  seen.linkTarget = NamesBelow(realRoot, *target);
  return seen;
}

EntryKind KindOf(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return EntryKind::kDirectory;
  if (S_ISREG(info.st_mode)) return EntryKind::kFile;
  return EntryKind::kMissing;  // devices, pipes and sockets are not DOS files
}

// True when the folder, missing now, could be made: the nearest folder above it that is there
// is a folder.
bool CouldBeMade(const fs::path& folder) {
  // Walks up until some path exists; reaching the top, where parent_path gives itself, with
  // nothing there means it cannot be made.
  for (fs::path above = folder;; above = above.parent_path()) {
    struct stat info {};
    if (stat(above.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    if (above == above.parent_path()) return false;
  }
}

}  // namespace

HostDrive::HostDrive(fs::path root, bool createWhenUsed)
    : root_(std::move(root)), createWhenUsed_(createWhenUsed) {}

Result<fs::path> HostDrive::RealRoot() const {
  const auto real = RealPath(root_);
  if (!real) return {{}, LastError()};
  struct stat info {};
  if (stat(real->c_str(), &info) != 0) return {{}, LastError()};
  if (!S_ISDIR(info.st_mode)) return {{}, ErrnoError(ENOTDIR)};
  return {*real, {}};
}

Result<fs::path> HostDrive::RootToRead() const {
  Result<fs::path> real = RealRoot();
  // A drive made when first used, not there yet but makeable, reads from its unresolved path,
  // where listing finds nothing.
  if (!real.ok() && createWhenUsed_ && CouldBeMade(root_)) return {root_, {}};
  return real;
}

std::string HostDrive::Trouble() const {
  const Result<fs::path> root = RootToRead();
  // An empty string means the drive can be used.
  return root.ok() ? std::string() : root_.string() + ": " + root.error.message();
}

std::optional<Location> HostDrive::Locate(const std::vector<std::string>& parts) const {
  const Result<fs::path> root = RootToRead();
  if (!root.ok()) return std::nullopt;
  auto place = std::make_shared<Place>();
  place->drive = shared_from_this();
  Location where{{}, EntryKind::kDirectory, nullptr};
  for (const std::string& part : parts) {
    // These parts could step out of or stay in a folder, and a NUL would end the host path early,
    // so the whole lookup fails.
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos) {
      return std::nullopt;
    }
    // Each level's folder is the previous level's target, so names below a link are looked up
    // where the link leads.
    place->folder = place->target;
    // Once a level is missing or a file, nothing below it is looked up.
    const auto name = where.kind == EntryKind::kDirectory
                          ? FolderListing(HostNames(Below(root.value, place->folder))).Match(part)
                          : std::nullopt;
    // A missing part keeps the name DOS gave, converted to host form, and marks the result
    // missing; later parts stay missing too.
    if (!name) {
      place->name = DosNameToHost(part);
      place->target = With(place->folder, place->name);
      where.parts.push_back(part);
      where.kind = EntryKind::kMissing;
      continue;
    }
    // A found name is reported as spelled on the host, not as typed.
    place->name = *name;
    where.parts.push_back(HostNameToDos(*name));
    const LookedAt seen = LookAt(root.value, Below(root.value, place->folder) / *name);
    // A link out of the drive must not be followed or replaced.
    if (seen.reach == LookedAt::Reach::kOutside) return std::nullopt;
    // A link inside the drive is followed: its target names replace this level's.
    place->target = seen.linkTarget ? *seen.linkTarget : With(place->folder, *name);
    where.kind = seen.reach == LookedAt::Reach::kFound ? KindOf(seen.info) : EntryKind::kMissing;
  }
  where.place = std::move(place);
  return where;
}

std::vector<DirEntry> HostDrive::List(const std::vector<std::string>& folder) const {
  const Result<fs::path> root = RootToRead();
  const auto where = Locate(folder);
  // A missing root, a path that does not resolve, or one that is not a folder lists as empty.
  if (!root.ok() || !where || where->kind != EntryKind::kDirectory) return {};
  const std::vector<std::string>& at = where->place->target;
  const fs::path hostFolder = Below(root.value, at);
  std::vector<DirEntry> entries;
  for (const std::string& name : HostNames(hostFolder)) {
    const LookedAt seen = LookAt(root.value, hostFolder / name);
    // Missing entries, links leading out or nowhere, and devices, pipes and sockets are left out.
    if (seen.reach != LookedAt::Reach::kFound || KindOf(seen.info) == EntryKind::kMissing) continue;
    auto place = std::make_shared<Place>(
        Place{shared_from_this(), at, name, seen.linkTarget ? *seen.linkTarget : With(at, name)});
    DirEntry entry{HostNameToDos(name), 0, 0, std::move(place)};
    if (KindOf(seen.info) == EntryKind::kDirectory) {
      entry.attr |= kDirectory;
    } else {
      entry.size = static_cast<uint64_t>(seen.info.st_size);
    }
    // A leading dot is the host's hidden mark.
    if (name.front() == '.') entry.attr |= kHidden;
    if (ReadOnlyForUser(seen.info)) entry.attr |= kReadOnly;
    entries.push_back(std::move(entry));
  }
  return entries;
}

Result<HostFolder> HostDrive::OpenFolder(const std::vector<std::string>& names, bool forWriting,
                                         bool makeMissing) const {
  // The root is made, with its parents, only for writing, and only if it cannot be resolved now.
  if (forWriting && createWhenUsed_ && !RealRoot().ok()) {
    std::error_code made;
    fs::create_directories(root_, made);
    if (made) return {{}, made};
  }
  const Result<fs::path> root = RealRoot();
  if (!root.ok()) return {{}, root.error};
  Result<HostFolder> folder = HostFolder::Open(root.value);
  for (const std::string& name : names) {
    // Opening stops at the first level that fails, and that error is returned.
    if (!folder.ok()) break;
    folder = folder.value.OpenChild(name, makeMissing);
  }
  return folder;
}

Result<std::shared_ptr<const ReadOnlyFile>> HostDrive::OpenFile(const Place& place) const {
  if (place.target.empty()) return {nullptr, ErrnoError(EISDIR)};
  // The folder holding the target is opened without writing, so a drive not yet made reads as
  // missing rather than being made.
  const std::vector<std::string> folder(place.target.begin(), place.target.end() - 1);
  const Result<HostFolder> opened = OpenFolder(folder, false);
  if (!opened.ok()) return {nullptr, opened.error};
  return opened.value.OpenFile(place.target.back());
}

Result<struct stat> HostDrive::Status(const Place& place) const {
  if (place.target.empty()) return {{}, ErrnoError(EISDIR)};
  const std::vector<std::string> folder(place.target.begin(), place.target.end() - 1);
  const Result<HostFolder> opened = OpenFolder(folder, false);
  if (!opened.ok()) return {{}, opened.error};
  return opened.value.Status(place.target.back());
}

bool HostDrive::LinkStaysInside(const std::vector<std::string>& names) const {
  const Result<fs::path> root = RealRoot();
  // Uses the real root, so a drive not yet made answers false.
  return root.ok() && LookAt(root.value, Below(root.value, names)).reach == LookedAt::Reach::kFound;
}

fs::path HostDrive::HostPath(const Place& place) const {
  const Result<fs::path> root = RootToRead();
  if (!root.ok()) return {};
  const fs::path folder = Below(root.value, place.folder);
  // The path shows the link itself, from folder and name, not where a link leads.
  return place.name.empty() ? folder : folder / place.name;
}

std::error_code HostDrive::MakeFolder(const Place& place) const {
  // The parent must already exist: missing levels are not made here.
  const Result<HostFolder> folder = OpenFolder(place.folder, true);
  return folder.ok() ? folder.value.MakeChild(place.name) : folder.error;
}

std::error_code HostDrive::Rename(const Place& from, const Place& to) const {
  const Result<HostFolder> sourceFolder = OpenFolder(from.folder, true);
  const Result<HostFolder> targetFolder = OpenFolder(to.folder, true);
  // The first failure of the two opens is taken; the source must also exist before the rename is
  // tried.
  std::error_code error = sourceFolder.ok() ? targetFolder.error : sourceFolder.error;
  if (!error) error = sourceFolder.value.Status(from.name).error;
  if (error) return error;
  return sourceFolder.value.Rename(from.name, targetFolder.value, to.name, false);
}

Result<std::unique_ptr<Writer>> HostDrive::WriteBelow(std::vector<std::string> folder) const {
  // This returns no error; refusals, if any, come later.
  return {std::make_unique<HostWriter>(shared_from_this(), std::move(folder)), {}};
}

std::error_code HostDrive::FlushWrites() const { return pending_.Flush(); }

}  // namespace krx::dos
