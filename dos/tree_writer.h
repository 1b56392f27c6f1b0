// Unpacking files and folders below one folder of a drive during one command: names below it are
// matched without case as DOS does, against a listing of each folder read once and kept up to
// date as names are added; no link below it is ever followed, and each file appears whole or not
// at all.
#pragma once

#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dos/atomic_file.h"
#include "dos/folder_listing.h"
#include "dos/host_error.h"
#include "dos/host_folder.h"
#include "dos/pending_sync.h"

namespace krx::dos {

class HostDrive;

class TreeWriter {
 public:
  // `folder` is open on the host names `names` below the drive's own folder; new files are
  // noted in `pending` for the flush the command ends with.
  TreeWriter(std::shared_ptr<const HostDrive> drive, std::vector<std::string> names,
             HostFolder folder, PendingSync& pending);

  // Makes the folder the CP437 `parts` name below the target, with every missing level above it.
  // Fails with DriveError::kLeadsOutside when a link on the way leads out of the drive, with
  // ELOOP for any other link on the way, and otherwise with the system's error.
  std::error_code MakeFolder(const std::vector<std::string>& parts);

  // A file to be written at `parts` below the target, its folders made as needed; the caller
  // writes it and commits it with the same `ifExists` and Flush::kWithCommand. Fails as
  // MakeFolder does, and with EISDIR when a folder has the file's name, EEXIST when a file has it
  // and it is to be kept, or DriveError::kLeadsOutside when a link out of the drive has it.
  HostResult<std::unique_ptr<AtomicFile>> CreateFile(const std::vector<std::string>& parts,
                                                     IfExists ifExists);

 private:
  // An open folder below the target: its host names below the target and its listing.
  struct Folder {
    std::vector<std::string> names;
    std::shared_ptr<HostFolder> handle;
    FolderListing* listing;
  };
  // What a part names in a folder: the host name it matches (or the part as given) and, when
  // something has that name, its own status.
  struct Step {
    std::string hostName;
    bool exists = false;
    struct stat status {};
  };

  Step Look(const Folder& folder, const std::string& part) const;
  // Opens (making as needed) the folders `parts` name below the target.
  HostResult<Folder> OpenFolders(const std::vector<std::string>& parts);
  // Why a link at `names` below the target is not to be passed: it leads out of the drive, or
  // it is in the way.
  std::error_code LinkRefusal(const std::vector<std::string>& names) const;

  std::shared_ptr<const HostDrive> drive_;
  std::vector<std::string> names_;  // the target's names below the drive's own folder
  PendingSync& pending_;
  // By the names below the target, joined with '/' (which no host name holds).
  std::map<std::string, FolderListing> listings_;
  std::map<std::string, std::shared_ptr<HostFolder>> open_;  // folders kept open for reuse
};

}  // namespace krx::dos
