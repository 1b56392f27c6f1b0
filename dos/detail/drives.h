// The two kinds of drive: a host folder, and the virtual, read-only Z: that holds only the
// built-in COMMAND.COM.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "dos/detail/host_folder.h"
#include "dos/drive.h"

namespace krx::dos {

inline constexpr char kCommandDriveLetter = 'Z';
inline constexpr std::string_view kCommandFileName = "COMMAND.COM";

// A drive on a host folder: case-insensitive lookup that never leaves the folder, and the folders
// of its entries opened level by level without following a link.
class HostDrive : public Drive, public std::enable_shared_from_this<HostDrive> {
 public:
  // `createWhenUsed`: the folder is made (with its parents) the first time something is written
  // to the drive; until then the drive reads as empty.
  HostDrive(std::filesystem::path root, bool createWhenUsed);

  std::string Trouble() const override;
  std::optional<Location> Locate(const std::vector<std::string>& parts) const override;
  std::vector<DirEntry> List(const std::vector<std::string>& folder) const override;
  Result<std::shared_ptr<const ReadOnlyFile>> OpenFile(const Place& place) const override;
  Result<struct stat> Status(const Place& place) const override;
  std::filesystem::path HostPath(const Place& place) const override;
  std::error_code MakeFolder(const Place& place) const override;
  std::error_code Rename(const Place& from, const Place& to) const override;
  Result<std::unique_ptr<Writer>> WriteBelow(std::vector<std::string> folder) const override;
  std::error_code FlushWrites() const override;

  // The folder that `names` (host names below the drive's folder) lead to, opened one level at a
  // time; a link on the way is refused (ELOOP). With `forWriting` the drive's own folder is made
  // first if it is to be made when first needed, and missing levels are made with `makeMissing`.
  Result<HostFolder> OpenFolder(const std::vector<std::string>& names, bool forWriting,
                                bool makeMissing = false) const;
  // True when the link at `names` (host names below the drive's folder) leads somewhere inside
  // the drive.
  bool LinkStaysInside(const std::vector<std::string>& names) const;
  // Notes that `folder`'s file system holds new data for FlushWrites.
  void AddPending(const HostFolder& folder) const { pending_.Add(folder); }

 private:
  // The folder's real path, or why it cannot be used.
  Result<std::filesystem::path> RealRoot() const;
  // The real path, or, for a folder made when first needed that is not there yet, its path.
  Result<std::filesystem::path> RootToRead() const;

  std::filesystem::path root_;
  bool createWhenUsed_;
  mutable PendingSync pending_;  // what the current command wrote, until it is flushed
};

// Z:: it reads, and refuses every write with EROFS, as a write-protected disk does.
class CommandDrive : public Drive, public std::enable_shared_from_this<CommandDrive> {
 public:
  std::string Trouble() const override { return {}; }
  std::optional<Location> Locate(const std::vector<std::string>& parts) const override;
  std::vector<DirEntry> List(const std::vector<std::string>& folder) const override;
  // The built-in COMMAND.COM has no bytes to read: ENOENT.
  Result<std::shared_ptr<const ReadOnlyFile>> OpenFile(const Place& place) const override;
  Result<struct stat> Status(const Place& place) const override;
  std::filesystem::path HostPath(const Place&) const override { return {}; }
  std::error_code MakeFolder(const Place& place) const override;
  std::error_code Rename(const Place& from, const Place& to) const override;
  Result<std::unique_ptr<Writer>> WriteBelow(std::vector<std::string> folder) const override;
  std::error_code FlushWrites() const override { return {}; }
};

}  // namespace krx::dos
