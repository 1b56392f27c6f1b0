// An open host folder and the operations on the names in it, its names looked up by DOS name, and
// the one flush per file system a command ends with. Names are reached relative to the open
// folder, so a folder renamed or replaced on the way cannot redirect them, and a link in a
// folder's place is never followed.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/descriptor.h"
#include "dos/read_only_file.h"
#include "dos/result.h"

namespace krx::dos {

class HostFolder {
 public:
  HostFolder() = default;

  // The folder at a host path, links on the way followed (a drive's own folder may be one).
  static Result<HostFolder> Open(const std::filesystem::path& path);

  // The folder `name` in this one, made first when missing and `make` is set; a link in its
  // place is refused with ELOOP, never followed.
  Result<HostFolder> OpenChild(const std::string& name, bool make = false) const;
  // The same folder once more, for an owner that outlives this handle.
  Result<HostFolder> Duplicate() const;

  std::error_code MakeChild(const std::string& name) const;
  // A name's own status (a link's, not its target's).
  Result<struct stat> Status(const std::string& name) const;
  // Every name in the folder but "." and "..", sorted by their bytes; empty when it cannot be read.
  std::vector<std::string> Names() const;

  // Opens a file for reading; a link is refused with ELOOP.
  Result<std::shared_ptr<const ReadOnlyFile>> OpenFile(const std::string& name) const;
  // Makes a new file for writing, failing with EEXIST when the name is taken.
  Result<UniqueFd> CreateFile(const std::string& name, mode_t mode) const;
  // Makes a new file for writing that has no name yet, so that it leaves nothing behind when the
  // program ends before it is linked; an invalid descriptor where the system cannot make one.
  UniqueFd CreateUnnamedFile(mode_t mode) const;
  // Gives a file made by CreateUnnamedFile the name `name`; EEXIST when the name is taken.
  std::error_code LinkUnnamedFile(int file, const std::string& name) const;
  std::error_code Remove(const std::string& name) const;
  // Gives `from` the name `to` in `target`; an existing `to` is replaced only when `replace` is
  // set, and otherwise the rename fails with EEXIST.
  std::error_code Rename(const std::string& from, const HostFolder& target, const std::string& to,
                         bool replace) const;
  // Flushes everything written to the folder's file system to the disk.
  std::error_code SyncFileSystem() const;
  // The file system the folder is on; 0 when it cannot be told.
  dev_t Device() const;

 private:
  explicit HostFolder(UniqueFd fd) : fd_(std::move(fd)) {}

  UniqueFd fd_;
};

// Read-only as the permission bits say for this user (the owner's, group's or others' write
// bit), so that a file reads the same way when the program runs as root.
bool ReadOnlyForUser(const struct stat& info);

// The names in one host folder, looked up by DOS name as DOS matches names: the exact spelling
// first, otherwise the first name (in byte order) that differs only in case.
class FolderListing {
 public:
  explicit FolderListing(const std::vector<std::string>& hostNames);

  // The host name a CP437 part names, if any.
  std::optional<std::string> Match(const std::string& dosPart) const;
  // A name made in the folder since it was listed.
  void Add(const std::string& hostName);

 private:
  std::unordered_set<std::string> exact_;
  // The first host name of each DOS name.
  std::unordered_map<std::string, std::string> byUpperDosName_;
};

// New files written without a flush of their own, and the one flush per file system that a
// command ends with: data reaches the disk once per command rather than once per file.
class PendingSync {
 public:
  // Notes that `folder`'s file system holds new data still to be flushed.
  void Add(const HostFolder& folder);
  // Flushes every file system noted since the last flush; the first failure, if any.
  std::error_code Flush();

 private:
  std::map<dev_t, HostFolder> folders_;  // one folder on each file system
};

}  // namespace krx::dos
