// Where the user's DOSBox mounts drive C:: the configuration file DOSBox reads for the user, and
// the `mount c` command of its [autoexec] section, read as DOSBox reads it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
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

// A configuration that cannot be read, or whose `mount c` cannot be followed; what() names the
// configuration file, the line where there is one, and the reason.
class DosBoxConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The configuration files DOSBox may read for the user, in the order they are tried: the
// newest ~/.dosbox/dosbox-<version>.conf, then ${XDG_CONFIG_HOME:-~/.config}/dosbox/
// dosbox-staging.conf, then the same file of the flatpak build.
std::vector<std::filesystem::path> DosBoxConfigCandidates(const DosBoxConfigHost& host);

// The C: of the first candidate that mounts one, reading them in order; nullopt when none does.
// Throws DosBoxConfigError, as said above, for the first one that cannot be read or followed.
std::optional<DosBoxDriveC> FindDosBoxDriveC(const DosBoxConfigHost& host);

// The C: a configuration's text mounts (the last `mount c` of its [autoexec] section, unless a
// `mount -u c` undid it); nullopt when it mounts none. Throws DosBoxConfigError.
std::optional<DosBoxDriveC> ParseDosBoxDriveC(std::string_view text,
                                              const std::filesystem::path& configFile,
                                              const std::string& home);

}  // namespace krx::dos
