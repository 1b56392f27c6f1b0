// A drive on a host folder: case-insensitive lookup that never leaves the folder, and the folders
// of its entries opened level by level without following a link.
#pragma once

#include <filesystem>
#include <memory>

#include "dos/drive.h"
#include "dos/host_folder.h"
#include "dos/host_place.h"

namespace krx::dos {

class HostDrive : public Drive, public std::enable_shared_from_this<HostDrive> {
 public:
  // `createWhenUsed`: the folder is made (with its parents) the first time something is written
  // to the drive; until then the drive reads as empty.
  HostDrive(std::filesystem::path root, bool createWhenUsed);

  std::string Trouble() const override;
  std::optional<Location> Locate(const std::vector<std::string>& parts) const override;
  std::vector<DirEntry> List(const std::vector<std::string>& folder) const override;

  // The folder that `names` (host names below the drive's folder) lead to, opened one level at a
  // time; a link on the way is refused (ELOOP). With `forWriting` the drive's own folder is made
  // first if it is to be made when first needed, and missing levels are made with `makeMissing`.
  HostResult<HostFolder> OpenFolder(const std::vector<std::string>& names, bool forWriting,
                                    bool makeMissing = false) const;

  // Opens the file at a place for reading (a link inside the drive followed).
  HostResult<std::shared_ptr<const ReadOnlyFile>> OpenFile(const HostPlace& place) const;
  // The status of what is at a place (a link inside the drive followed).
  HostResult<struct stat> Status(const HostPlace& place) const;

  // True when the link at `names` (host names below the drive's folder) leads somewhere inside
  // the drive.
  bool LinkStaysInside(const std::vector<std::string>& names) const;

  // The host path of a place, for messages and for tests that look at the host side.
  std::filesystem::path HostPathOf(const HostPlace& place) const;

 private:
  // The folder's real path, or why it cannot be used.
  HostResult<std::filesystem::path> RealRoot() const;
  // The real path, or, for a folder made when first needed that is not there yet, its path.
  HostResult<std::filesystem::path> RootToRead() const;

  std::filesystem::path root_;
  bool createWhenUsed_;
};

}  // namespace krx::dos
