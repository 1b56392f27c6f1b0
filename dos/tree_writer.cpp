// Walking down from the target folder, level by level, to unpack an entry.
#include "dos/tree_writer.h"

#include "dos/dos_name.h"
#include "dos/folder_listing.h"
#include "dos/host_drive.h"

namespace krx::dos {

TreeWriter::TreeWriter(std::shared_ptr<const HostDrive> drive, std::vector<std::string> names,
                       HostFolder folder)
    : drive_(std::move(drive)), names_(std::move(names)), folder_(std::move(folder)) {}

TreeWriter::Step TreeWriter::Look(const HostFolder& folder, const std::string& part) const {
  const auto match = FolderListing(folder.Names()).Match(part);
  Step step{match ? *match : DosNameToHost(part), {}};
  step.status = folder.Status(step.hostName);
  return step;
}

std::error_code TreeWriter::LinkRefusal(const std::vector<std::string>& names) const {
  return drive_->LinkStaysInside(names) ? ErrnoError(ELOOP)
                                        : std::error_code(DriveError::kLeadsOutside);
}

HostResult<HostFolder> TreeWriter::OpenFolders(std::vector<std::string>& names,
                                               const std::vector<std::string>& parts) const {
  HostResult<HostFolder> folder = folder_.Duplicate();
  for (const std::string& part : parts) {
    if (!folder.ok()) break;
    const Step step = Look(folder.value, part);
    names.push_back(step.hostName);
    if (step.status.ok() && S_ISLNK(step.status.value.st_mode)) return {{}, LinkRefusal(names)};
    folder = folder.value.OpenChild(step.hostName, true);
  }
  return folder;
}

std::error_code TreeWriter::MakeFolder(const std::vector<std::string>& parts) {
  std::vector<std::string> names = names_;
  return OpenFolders(names, parts).error;
}

HostResult<std::unique_ptr<AtomicFile>> TreeWriter::CreateFile(
    const std::vector<std::string>& parts, IfExists ifExists) {
  std::vector<std::string> names = names_;
  const std::vector<std::string> folderParts(parts.begin(), parts.end() - 1);
  HostResult<HostFolder> folder = OpenFolders(names, folderParts);
  if (!folder.ok()) return {nullptr, folder.error};
  const Step step = Look(folder.value, parts.back());
  names.push_back(step.hostName);
  if (step.status.ok()) {
    const mode_t mode = step.status.value.st_mode;
    if (S_ISLNK(mode) && !drive_->LinkStaysInside(names))
      return {nullptr, DriveError::kLeadsOutside};
    if (S_ISDIR(mode)) return {nullptr, ErrnoError(EISDIR)};
    if (ifExists == IfExists::kKeep) return {nullptr, ErrnoError(EEXIST)};
  }
  return {std::make_unique<AtomicFile>(folder, step.hostName), {}};
}

}  // namespace krx::dos
