// Walking down from the target folder, level by level, to unpack an entry.
#include "dos/tree_writer.h"

#include "dos/dos_name.h"
#include "dos/host_drive.h"

namespace krx::dos {
namespace {

// Open folders are reused; past this many they are closed and opened again as needed.
constexpr size_t kMostOpenFolders = 64;

// The empty key stands for the target folder itself, and the pruning in OpenFolders relies on this
// to keep it open; {"A","B"} gives "/A/B".
std::string KeyOf(const std::vector<std::string>& names) {
  std::string key;
  for (const std::string& name : names) key += "/" + name;
  return key;
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

// The target is stored under the empty key, and its file system is noted for the command's one
// flush.
TreeWriter::TreeWriter(std::shared_ptr<const HostDrive> drive, std::vector<std::string> names,
                       HostFolder folder, PendingSync& pending)
    : drive_(std::move(drive)), names_(std::move(names)), pending_(pending) {
  pending_.Add(folder);
  open_.emplace(KeyOf({}), std::make_shared<HostFolder>(std::move(folder)));
}

// A name the listing matches is used as the host spells it and is statted. Any other name is
// converted from DOS and taken to be absent without a stat.
TreeWriter::Step TreeWriter::Look(const Folder& folder, const std::string& part) const {
  const auto match = folder.listing->Match(part);
  Step step{match ? *match : DosNameToHost(part)};
  if (!match) return step;  // the listing is kept up to date: nothing has that name
  const HostResult<struct stat> status = folder.handle->Status(step.hostName);
  step.exists = status.ok();
  step.status = status.value;
  return step;
}

// `names` is relative to the target, so names_ goes in front. A link that stays inside the drive
// is refused too, with ELOOP.
std::error_code TreeWriter::LinkRefusal(const std::vector<std::string>& names) const {
  return drive_->LinkStaysInside(Joined(names_, names))
             ? ErrnoError(ELOOP)
             : std::error_code(DriveError::kLeadsOutside);
}

// Each level's listing is read once and cached by key. A folder found open is reused, and a
// missing one is made by OpenChild.
HostResult<TreeWriter::Folder> TreeWriter::OpenFolders(const std::vector<std::string>& parts) {
  Folder folder{{}, open_.at(KeyOf({})), nullptr};
  for (size_t level = 0;; ++level) {
    const std::string key = KeyOf(folder.names);
    auto listing = listings_.find(key);
    if (listing == listings_.end()) {
      listing = listings_.emplace(key, FolderListing(folder.handle->Names())).first;
    }
    folder.listing = &listing->second;
    if (level == parts.size()) return {folder, {}};

    const Step step = Look(folder, parts[level]);
    folder.names.push_back(step.hostName);
    // Links along the way are never followed.
    if (step.exists && S_ISLNK(step.status.st_mode)) return {{}, LinkRefusal(folder.names)};
    const std::string childKey = KeyOf(folder.names);
    if (const auto open = open_.find(childKey); open != open_.end()) {
      folder.handle = open->second;
      continue;
    }
    HostResult<HostFolder> child = folder.handle->OpenChild(step.hostName, true);
    if (!child.ok()) return {{}, child.error};
    // The parent's listing learns the new name, so a later Look finds it.
    if (!step.exists) {
      folder.listing->Add(step.hostName);
      listings_.emplace(childKey, FolderListing({}));  // made just now: empty
    }
    // Every folder but the target is closed. Handles still held through shared_ptr stay alive, and
    // the cached listings stay.
    if (open_.size() >= kMostOpenFolders)
      std::erase_if(open_, [](auto& item) { return !item.first.empty(); });
    folder.handle = std::make_shared<HostFolder>(std::move(child.value));
    open_.emplace(childKey, folder.handle);
    pending_.Add(*folder.handle);
  }
}

// Opening each level makes any missing folder on the way.
std::error_code TreeWriter::MakeFolder(const std::vector<std::string>& parts) {
  return OpenFolders(parts).error;
}

HostResult<std::unique_ptr<AtomicFile>> TreeWriter::CreateFile(
    const std::vector<std::string>& parts, IfExists ifExists) {
  // `parts` must hold at least the file's name.
  const std::vector<std::string> folderParts(parts.begin(), parts.end() - 1);
  const HostResult<Folder> folder = OpenFolders(folderParts);
  if (!folder.ok()) return {nullptr, folder.error};
  const Step step = Look(folder.value, parts.back());
  if (step.exists) {
    const mode_t mode = step.status.st_mode;
    // Unlike a folder on the way, a link at the file's own name is accepted when it stays inside
    // the drive.
    if (S_ISLNK(mode) &&
        !drive_->LinkStaysInside(Joined(names_, Joined(folder.value.names, {step.hostName})))) {
      return {nullptr, DriveError::kLeadsOutside};
    }
    if (S_ISDIR(mode)) return {nullptr, ErrnoError(EISDIR)};
    if (ifExists == IfExists::kKeep) return {nullptr, ErrnoError(EEXIST)};
  } else {
    // The name is added before the file is written, so a second CreateFile in this folder sees it.
    folder.value.listing->Add(step.hostName);
  }
  return {std::make_unique<AtomicFile>(folder.value.handle, step.hostName), {}};
}

}  // namespace krx::dos
