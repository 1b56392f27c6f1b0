// Writing on a host drive: each new file through a temporary name in its final folder, renamed
// into place only when complete, and files and folders unpacked below one folder level by level.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/unique_fd.h"
#include "dos/detail/drives.h"
#include "dos/detail/host_folder.h"
#include "dos/drive.h"
#include "dos/result.h"

namespace krx::dos {

// A new file on a host folder, written under a temporary name in its final folder.
class AtomicFile : public NewFile {
 public:
  // Opens a temporary file in `folder` that takes the name `name` on Commit. Check error().
  AtomicFile(std::shared_ptr<const HostFolder> folder, std::string name);
  // The same in a folder that was to be opened: one that could not be makes a file that has
  // failed with the folder's error.
  AtomicFile(Result<HostFolder> folder, std::string name);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~AtomicFile() override;

  // The first failure; once there is one, every later call fails with it.
  std::error_code error() const { return error_; }

  std::error_code Write(std::string_view bytes) override;
  // The permission bits the file gets; otherwise those of the file it replaces, or the usual
  // ones for a new file (0666 less the umask).
  void SetMode(mode_t mode) { mode_ = mode; }
  // The modification time the file gets; otherwise the time it was written.
  void SetModificationTime(timespec time) override { modified_ = time; }

  // On failure the temporary file is removed.
  std::error_code Commit(IfExists ifExists, Flush flush = Flush::kNow) override;

 private:
  void Open();
  std::error_code Fail(std::error_code error);
  void Discard();

  std::shared_ptr<const HostFolder> folder_;
  std::string name_;
  std::string temporary_;  // empty once removed or committed
  UniqueFd file_;
  std::error_code error_;
  std::optional<mode_t> mode_;
  std::optional<timespec> modified_;
};

// Writing below one folder of a host drive. Folders are listed once and the listings kept up to
// date as names are added.
class HostWriter : public Writer {
 public:
  // Writes below the folder at the host names `names` below the drive's own folder, opened (and
  // the drive's folder made when it is still to be made) on first use.
  HostWriter(std::shared_ptr<const HostDrive> drive, std::vector<std::string> names);

  std::error_code MakeFolder(const std::vector<std::string>& parts) override;
  Result<std::unique_ptr<NewFile>> CreateFile(const std::vector<std::string>& parts,
                                              IfExists ifExists) override;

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
  Result<Folder> OpenFolders(const std::vector<std::string>& parts);
  // Why a link at `names` below the target is not to be passed: it leads out of the drive, or
  // it is in the way.
  std::error_code LinkRefusal(const std::vector<std::string>& names) const;

  std::shared_ptr<const HostDrive> drive_;
  std::vector<std::string> names_;  // the target's names below the drive's own folder
  // By the names below the target, joined with '/' (which no host name holds).
  std::map<std::string, FolderListing> listings_;
  std::map<std::string, std::shared_ptr<HostFolder>> open_;  // folders kept open for reuse
  std::error_code openError_;  // why the writer's own folder could not be opened
};

}  // namespace krx::dos
