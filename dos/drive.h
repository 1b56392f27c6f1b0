// One drive's medium, whatever it is made of: a host folder or the virtual Z:.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_world.h"

namespace krx::dos {

// Where name parts below a drive's root lead.
struct Location {
  std::vector<std::string> parts;  // existing names as the medium spells them, the rest as given
  EntryKind kind = EntryKind::kMissing;
  std::shared_ptr<const HostPlace> place;  // null on a virtual medium
};

class Drive {
 public:
  virtual ~Drive() = default;
  // Why the medium cannot be used now, for messages (its host folder and the system's reason);
  // empty when it can (a host folder is there, or could be made).
  virtual std::string Trouble() const = 0;
  // Matches the parts (no "." or "..") case-insensitively; nullopt when they would lead off
  // the medium.
  virtual std::optional<Location> Locate(const std::vector<std::string>& parts) const = 0;
  // The entries of a folder, without "." and ".."; empty when the parts name no folder.
  virtual std::vector<DirEntry> List(const std::vector<std::string>& folder) const = 0;
};

}  // namespace krx::dos
