// Where the user's DOSBox mounts drive C:: the configuration file DOSBox reads for the user, and
// the `mount c` command of its [autoexec] section, read as DOSBox reads it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krx::dos {

// A host file as the finder asks for it.
struct ConfigFileText {
  bool exists = false;
  std::optional<std::string> text;  // nullopt when it exists but cannot be read
  std::string reason;               // why it cannot be read
};

// What finding the configuration asks of the host, so that tests can answer it.
struct DosBoxConfigHost {
  std::string home;           // $HOME
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME; empty when unset
  // The names in a host folder; empty when it is missing or cannot be listed.
  std::function<std::vector<std::string>(const std::filesystem::path&)> listFolder;
  std::function<ConfigFileText(const std::filesystem::path&)> readFile;
};

// The folder a configuration mounts as C:, and where it says so.
struct DosBoxDriveC {
  std::filesystem::path folder;  // as written, quotes taken off and ~ expanded
  std::filesystem::path configFile;
  int line = 0;  // of the mount command, from 1
};

// The C: configurations mount (none when they mount none), or why the first that cannot be read,
// or whose `mount c` cannot be followed, fails: its file, the line where there is one, and the
// reason.
struct DosBoxConfigResult {
  std::optional<DosBoxDriveC> driveC = {};
  std::string refusal = {};  // empty unless it failed
};

// The configuration files DOSBox may read for the user, in the order they are tried: the
// newest ~/.dosbox/dosbox-<version>.conf, then ${XDG_CONFIG_HOME:-~/.config}/dosbox/
// dosbox-staging.conf, then the same file of the flatpak build.
std::vector<std::filesystem::path> DosBoxConfigCandidates(const DosBoxConfigHost& host);

// The C: of the first candidate that mounts one, reading them in order, or the refusal of the
// first one that cannot be read or followed.
DosBoxConfigResult FindDosBoxDriveC(const DosBoxConfigHost& host);

// The C: a configuration's text mounts (the last `mount c` of its [autoexec] section, unless a
// `mount -u c` undid it), or why a `mount c` of it cannot be followed.
DosBoxConfigResult ParseDosBoxDriveC(std::string_view text, const std::filesystem::path& configFile,
                                     const std::string& home);

}  // namespace krx::dos
