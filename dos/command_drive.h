// The virtual, read-only drive Z: that holds only the built-in COMMAND.COM.
#pragma once

#include "dos/drive.h"

namespace krx::dos {

inline constexpr char kCommandDriveLetter = 'Z';
inline constexpr std::string_view kCommandFileName = "COMMAND.COM";

class CommandDrive : public Drive {
 public:
  std::string Trouble() const override { return {}; }
  std::optional<Location> Locate(const std::vector<std::string>& parts) const override;
  std::vector<DirEntry> List(const std::vector<std::string>& folder) const override;
};

}  // namespace krx::dos
