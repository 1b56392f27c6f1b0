// Writing on a host drive: each new file written without a name (or under a temporary one) in its
// final folder and given its name only once its data is on the disk, and files and folders
// unpacked below one folder level by level.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/unique_fd.h"
#include "dos/detail/drives.h"
#include "dos/detail/host_folder.h"
#include "dos/drive.h"
#include "dos/result.h"

namespace krx::dos {

// Files written whole that wait for their names, in the order they were committed, until their
// writer places them all after one flush.
struct WaitingFiles {
  struct File {
    std::shared_ptr<const HostFolder> folder;
    UniqueFd file;          // kept open while the file has no name at all
    std::string temporary;  // its temporary name; empty for a file without a name
    std::string name;
    bool replace = false;
  };
  std::vector<File> files;
  // Their names, each as the folder's key and the name joined with '/'.
  std::unordered_set<std::string> names;
  uint64_t bytes = 0;
  // How many more files without a name may be kept open, within the limit on open files.
  size_t openRoom = 0;
};

// Gives a waiting file its name, replacing what has it when `replace` is set; the file's data
// must be on the disk already. On failure the file is removed.
std::error_code GiveName(WaitingFiles::File& file);

// A new file on a host folder, written without a name where the system can make one (then a
// program killed on the way leaves nothing behind), otherwise under a hidden temporary name in
// its final folder.
class AtomicFile : public NewFile {
 public:
  // What has the file's name before it is written.
  struct Before {
    std::optional<struct stat> status;  // a file or folder on the disk
    bool waiting = false;               // a file of the same writer, waiting for its name
  };

  // Opens a file in `folder` that takes the name `name` on Commit; committed with
  // Flush::kWithOthers, it waits in `waiting` under the name `waitingKey`. Check error().
  AtomicFile(std::shared_ptr<const HostFolder> folder, std::string name, Before before,
             WaitingFiles* waiting, std::string waitingKey);
  // The same in a folder that was to be opened, looking at what has the name itself: one that
  // could not be opened makes a file that has failed with the folder's error.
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
  Before before_;
  WaitingFiles* waiting_ = nullptr;
  std::string waitingKey_;
  bool unnamed_ = false;
  std::string temporary_;  // empty once removed or committed, and for a file without a name
  UniqueFd file_;
  std::error_code error_;
  std::optional<mode_t> mode_;
  std::optional<timespec> modified_;
  uint64_t written_ = 0;
  uint64_t writebackFrom_ = 0;  // where the writeback not yet started begins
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
  bool ManyWaiting() const override;
  std::vector<std::error_code> PlaceWaiting() override;
  ~HostWriter() override;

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
    bool waiting = false;  // a file of this writer waits for that name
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
  WaitingFiles waiting_;
};

}  // namespace krx::dos
