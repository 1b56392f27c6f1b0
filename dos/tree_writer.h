// Unpacking files and folders below one folder of a drive: names below it are matched without
// case as DOS does, no link below it is ever followed, and each file appears whole or not at all.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dos/atomic_file.h"
#include "dos/host_error.h"
#include "dos/host_folder.h"

namespace krx::dos {

class HostDrive;

class TreeWriter {
 public:
  // `folder` is open on the host names `names` below the drive's own folder.
  TreeWriter(std::shared_ptr<const HostDrive> drive, std::vector<std::string> names,
             HostFolder folder);

  // Makes the folder the CP437 `parts` name below the target, with every missing level above it.
  // Fails with DriveError::kLeadsOutside when a link on the way leads out of the drive, with
  // ELOOP for any other link on the way, and otherwise with the system's error.
  std::error_code MakeFolder(const std::vector<std::string>& parts);

  // A file to be written at `parts` below the target, its folders made as needed; the caller
  // writes it and commits it with the same `ifExists`. Fails as MakeFolder does, and with EISDIR
  // when a folder has the file's name, EEXIST when a file has it and it is to be kept, or
  // DriveError::kLeadsOutside when a link out of the drive has it.
  HostResult<std::unique_ptr<AtomicFile>> CreateFile(const std::vector<std::string>& parts,
                                                     IfExists ifExists);

 private:
  // A name in the open folder `names`: the host name a part matches, or the part as given.
  struct Step {
    std::string hostName;
    HostResult<struct stat> status;  // the name's own status; an error when it is missing
  };
  Step Look(const HostFolder& folder, const std::string& part) const;
  // Opens (making as needed) the folders `parts` name below the target.
  HostResult<HostFolder> OpenFolders(std::vector<std::string>& names,
                                     const std::vector<std::string>& parts) const;
  // Why a link at `names` is not to be passed: it leads out of the drive or is in the way.
  std::error_code LinkRefusal(const std::vector<std::string>& names) const;

  std::shared_ptr<const HostDrive> drive_;
  std::vector<std::string> names_;
  HostFolder folder_;
};

}  // namespace krx::dos
