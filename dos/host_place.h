// Where an entry of a host-folder drive lies, as only dos/ reads it: entries and resolved paths
// carry it up to the layers above, which hand it back to open, write or compare the entry.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace krx::dos {

class HostDrive;

struct HostPlace {
  std::shared_ptr<const HostDrive> drive;  // kept alive by its entries
  // The folder that holds the entry: host names below the drive's own folder, no link among them.
  std::vector<std::string> folder;
  // The entry's own host name (a link's own when it is one); empty for the drive's root.
  std::string name;
  // The entry itself without links: `folder` and `name`, or where its link leads in the drive.
  std::vector<std::string> target;
};

}  // namespace krx::dos
