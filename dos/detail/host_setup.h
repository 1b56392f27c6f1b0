// The DOS world's start from the host's settings: which host folder each drive letter stands for,
// where the session starts, and the DOS environment.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_world.h"

namespace krx::dos {

// The interpreter COMSPEC names unless the host says otherwise.
inline constexpr std::string_view kDefaultComspec = "Z:\\COMMAND.COM";

// COMSPEC, then every host variable KRX_SET_<NAME>=<value> as DOS variable NAME (upper case,
// value in CP437); an empty value removes the variable. Other host variables are not DOS ones.
std::map<std::string, std::string> DosEnvironmentFromHost(
    const std::map<std::string, std::string>& hostEnvironment);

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
