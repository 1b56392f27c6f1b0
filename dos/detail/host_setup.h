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

// Where a drive's host folder comes from.
struct MountOrigin {
  enum class Kind { kDefault, kVariable, kDosBoxConfig, kCurrentFolder };
  Kind kind = Kind::kDefault;
  std::string variable;              // kVariable: the KRX_DRIVE_<L> that set it
  std::filesystem::path configFile;  // kDosBoxConfig: the configuration, and the line of its
  int line = 0;                      // mount command (none when it cannot be read)
};

struct Mount {
  std::filesystem::path root;   // absolute; empty when the drive cannot be used
  bool createWhenUsed = false;  // the default C: folder, made when first needed
  MountOrigin origin;
  std::string refusal;  // why the setting that mounts the drive cannot be followed; else empty
};

// The host variable that mounts a drive: KRX_DRIVE_<L>.
std::string MountVariable(char letter);

using MountTable = std::array<std::optional<Mount>, 26>;  // index 0 is A:

// KRX_DRIVE_<L>=<folder> mounts drive L (an empty value is ignored, a relative folder is taken
// from the current directory). Without KRX_DRIVE_C, C: is the folder the user's DOSBox
// configuration mounts as C: (a configuration that cannot be read or followed leaves C: unusable,
// with the reason), or else ${XDG_DATA_HOME:-$HOME/.local/share}/krx/drive_c. Z: is never a host
// folder.
MountTable MountsFromSetup(const HostSetup& setup);

// "KRX_DRIVE_D", "DOSBox configuration /home/u/.dosbox/dosbox-0.74-3.conf, line 12": for
// messages and --help.
std::string DescribeOrigin(const MountOrigin& origin);

struct StartPlace {
  char drive = 'A';
  std::vector<std::string> directory;  // below the drive's root, upper case
};

// The drive and directory holding the host's current directory (the deepest usable mount when
// mounts nest); when none does, A: is mounted on the current directory (in place of any
// KRX_DRIVE_A) and A:\ is the start.
StartPlace ChooseStart(MountTable& mounts, const std::filesystem::path& hostCurrentDirectory);

}  // namespace krx::dos
