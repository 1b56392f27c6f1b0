// Which host folder each drive letter stands for, and where the session starts, from the host's
// settings.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_world.h"

namespace krx::dos {

struct Mount {
  std::filesystem::path root;   // absolute
  bool createWhenUsed = false;  // the default C: folder, made when first needed
  std::string mountedBy;        // the variable that set it; empty for a default
};

// The host variable that mounts a drive: KRX_DRIVE_<L>.
std::string MountVariable(char letter);

using MountTable = std::array<std::optional<Mount>, 26>;  // index 0 is A:

// KRX_DRIVE_<L>=<folder> mounts drive L (an empty value is ignored, a relative folder is taken
// from the current directory); C: defaults to ${XDG_DATA_HOME:-$HOME/.local/share}/krx/drive_c.
// Z: is never a host folder.
MountTable MountsFromSetup(const HostSetup& setup);

struct StartPlace {
  char drive = 'A';
  std::vector<std::string> directory;  // below the drive's root, upper case
};

// The drive and directory holding the host's current directory (the deepest mount when mounts
// nest); when none does, A: is mounted on the current directory (in place of any KRX_DRIVE_A)
// and A:\ is the start.
StartPlace ChooseStart(MountTable& mounts, const std::filesystem::path& hostCurrentDirectory);

}  // namespace krx::dos
