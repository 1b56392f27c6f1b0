// A drive on a host folder: case-insensitive lookup that never leaves the folder.
#pragma once

#include <filesystem>

#include "dos/drive.h"

namespace krx::dos {

class HostDrive : public Drive {
 public:
  // `createWhenUsed`: the folder is made (with its parents) the first time the drive is used.
  HostDrive(std::filesystem::path root, bool createWhenUsed);

  bool Ready() const override;
  bool Writable() const override { return true; }
  std::optional<Location> Locate(const std::vector<std::string>& parts) const override;
  std::vector<DirEntry> List(const std::vector<std::string>& folder) const override;

 private:
  // The folder's real path (made first when asked to); nullopt when it is not there.
  std::optional<std::filesystem::path> RealRoot() const;

  std::filesystem::path root_;
  bool createWhenUsed_;
};

}  // namespace krx::dos
