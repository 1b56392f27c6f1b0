// The user's DOSBox: where it mounts drive C: (the configuration file DOSBox reads for the user,
// and the `mount c` command of its [autoexec] section, read as DOSBox reads it), and the shell
// command that starts it where the DOS world stands, for the user to paste: DOSBox's own
// configuration is read as usual, and only what it does not set up already is added in -c
// commands (DOSBox 0.74 takes no more than a few).
#include "dos/dosbox.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "dos/detail/host_setup.h"
#include "dos/dos_world.h"

namespace krx::dos {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kVersionedPrefix = "dosbox-";
constexpr std::string_view kConfigSuffix = ".conf";
constexpr std::string_view kStagingConfig = "dosbox/dosbox-staging.conf";
constexpr std::string_view kFlatpakConfig =
    ".var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf";
// MOUNT's and IMGMOUNT's options that take a value; the others stand alone.
constexpr std::array<std::string_view, 6> kValuedOptions = {"-t",     "-size",  "-freesize",
                                                            "-label", "-usecd", "-fs"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The words of a command line as DOSBox splits them: at blanks, a word opening with a quote
// running to the next quote (or to the end of the line), the quotes taken off.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(kBlanks, at)) != std::string_view::npos) {
    std::size_t end;
    if (line[at] == '"') {
      end = line.find('"', at + 1);
      words.emplace_back(line.substr(at + 1, end == std::string_view::npos ? end : end - at - 1));
      if (end != std::string_view::npos) ++end;
    } else {
      end = line.find_first_of(kBlanks, at);
      words.emplace_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    }
    at = end;
  }
  return words;
}

// A version's parts for ordering: numbers by value, other parts by text ("0.74-3" after "0.74").
std::vector<std::string> VersionParts(std::string_view version) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= version.size()) {
    std::size_t end = version.find_first_of(".-", start);
    if (end == std::string_view::npos) end = version.size();
    parts.emplace_back(version.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool OlderVersion(std::string_view a, std::string_view b) {
  const auto isNumber = [](const std::string& part) {
    return !part.empty() &&
           std::ranges::all_of(part, [](unsigned char c) { return std::isdigit(c); });
  };
  const auto numeric = [&isNumber](const std::string& part) {
    return isNumber(part) ? std::stoull(part.substr(0, 18)) : 0;
  };
  return std::ranges::lexicographical_compare(VersionParts(a), VersionParts(b),
                                              [&](const std::string& x, const std::string& y) {
                                                if (isNumber(x) && isNumber(y))
                                                  return numeric(x) < numeric(y);
                                                return x < y;
                                              });
}

// The newest dosbox-<version>.conf among a folder's names; empty when there is none.
std::string NewestVersionedConfig(const std::vector<std::string>& names) {
  std::string newest;
  std::string newestVersion;
  for (const std::string& name : names) {
    if (!name.starts_with(kVersionedPrefix) || !name.ends_with(kConfigSuffix)) continue;
    const std::string version = name.substr(
        kVersionedPrefix.size(), name.size() - kVersionedPrefix.size() - kConfigSuffix.size());
    if (version.empty()) continue;
    if (newest.empty() || OlderVersion(newestVersion, version)) {
      newest = name;
      newestVersion = version;
    }
  }
  return newest;
}

// The C: a `mount` or `imgmount` command's words set: a folder, a disk image, none for `-u`, or
// nothing to say when the command is about another drive; or why it cannot be followed.
struct MountOfC {
  bool aboutC = false;
  std::optional<fs::path> folder = {};
  std::string refusal = {};
  bool image = false;  // C: becomes a disk image
};

// Why a line of the configuration cannot be followed, with where it stands.
std::string AtLine(const fs::path& configFile, int line, std::string_view reason) {
  return configFile.string() + ":" + std::to_string(line) + ": " + std::string(reason);
}

MountOfC Refused(const fs::path& configFile, int line, std::string_view reason) {
  return {true, {}, AtLine(configFile, line, reason)};
}

MountOfC ReadMount(const std::vector<std::string>& words, const fs::path& configFile, int line,
                   const std::string& home) {
  std::vector<std::string> arguments;
  bool unmount = false;
  for (std::size_t k = 1; k < words.size(); ++k) {
    const std::string option = Lower(words[k]);
    if (!option.starts_with('-')) {
      arguments.push_back(words[k]);
    } else if (std::ranges::find(kValuedOptions, option) != kValuedOptions.end()) {
      ++k;  // its value
    } else if (option == "-u") {
      unmount = true;
    }
  }
  if (arguments.empty()) return {};
  const std::string drive = Lower(arguments[0]);
  if (drive != "c" && drive != "c:") return {};
  if (unmount) return {true, std::nullopt};
  if (Lower(words[0]) == "imgmount") return {true, std::nullopt, {}, true};
  if (arguments.size() < 2) return Refused(configFile, line, "mount c names no folder");

  std::string folder = arguments[1];
  if (folder == "~" || folder.starts_with("~/")) {
    if (home.empty()) {
      return Refused(configFile, line, "mount c on " + folder + ", and HOME is not set");
    }
    folder = home + folder.substr(1);
  }
  if (!fs::path(folder).is_absolute()) {
    return Refused(configFile, line,
                   "mount c on " + folder +
                       ", a folder not given from the root (/), so where it lies "
                       "depends on the folder DOSBox is started in");
  }
  return {true, fs::path(folder)};
}

// One word for a POSIX shell: in single quotes, a single quote written as '\''.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

}  // namespace

std::vector<fs::path> DosBoxConfigCandidates(const DosBoxConfigHost& host) {
  std::vector<fs::path> candidates;
  if (!host.home.empty()) {
    const fs::path folder = fs::path(host.home) / ".dosbox";
    const std::string newest = NewestVersionedConfig(host.listFolder(folder));
    if (!newest.empty()) candidates.push_back(folder / newest);
  }
  if (!host.xdgConfigHome.empty()) {
    candidates.push_back(fs::path(host.xdgConfigHome) / kStagingConfig);
  } else if (!host.home.empty()) {
    candidates.push_back(fs::path(host.home) / ".config" / kStagingConfig);
  }
  if (!host.home.empty()) candidates.push_back(fs::path(host.home) / kFlatpakConfig);
  return candidates;
}

DosBoxConfigResult FindDosBoxDriveC(const DosBoxConfigHost& host) {
  for (const fs::path& candidate : DosBoxConfigCandidates(host)) {
    const ConfigFileText file = host.readFile(candidate);
    if (!file.exists) continue;
    if (!file.text) return {{}, candidate.string() + ": cannot be read: " + file.reason};
    // A DOSBox writes its configuration on its first start, whether or not it is the one in use:
    // one that mounts no C: says nothing against the next.
    DosBoxConfigResult found = ParseDosBoxDriveC(*file.text, candidate, host.home);
    if (found.driveC || !found.refusal.empty()) return found;
  }
  return {};
}

DosBoxConfigResult ParseDosBoxDriveC(std::string_view text, const fs::path& configFile,
                                     const std::string& home) {
  std::optional<DosBoxDriveC> driveC;
  int imageLine = 0;  // of the imgmount that made C: a disk image, if it is one
  bool inAutoexec = false;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(start, end - start));
    if (line.ends_with('\r')) line = Trim(line.substr(0, line.size() - 1));
    start = end + 1;
    ++number;
    // DOSBox skips these lines in every section, [autoexec] too.
    if (line.empty() || line.front() == '#' || line.front() == '%') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      inAutoexec =
          Lower(line.substr(1, close == std::string_view::npos ? close : close - 1)) == "autoexec";
      continue;
    }
    if (!inAutoexec) continue;
    if (line.front() == '@') line.remove_prefix(1);  // a batch line's "do not echo" mark
    const std::vector<std::string> words = Words(line);
    if (words.empty() || (Lower(words[0]) != "mount" && Lower(words[0]) != "imgmount")) continue;
    const MountOfC mount = ReadMount(words, configFile, number, home);
    if (!mount.refusal.empty()) return {{}, mount.refusal};
    if (!mount.aboutC) continue;
    imageLine = mount.image ? number : 0;
    if (mount.folder) {
      driveC = DosBoxDriveC{*mount.folder, configFile, number};
    } else {
      driveC.reset();
    }
  }
  // The installer writes into host folders only.
  if (imageLine) {
    return {{},
            AtLine(configFile, imageLine,
                   "imgmount c makes C: a disk image, which this installer cannot write into")};
  }
  return {driveC, {}};
}

std::string DosWorld::DosBoxStartLine(std::string_view command) const {
  const DriveState& state = drives_[current_ - 'A'];
  const std::string drive(1, static_cast<char>(current_ - 'A' + 'a'));
  std::vector<std::string> dosCommands;
  if (state.mount && state.mount->origin.kind != MountOrigin::Kind::kDosBoxConfig) {
    // DOSBox's MOUNT takes a folder with blanks in double quotes.
    dosCommands.push_back("mount " + drive + " \"" + state.mount->root.string() + "\"");
  }
  dosCommands.push_back(drive + ":");
  dosCommands.push_back("cd " + Cp437ToUtf8(CurrentDirectory()));
  dosCommands.push_back(Cp437ToUtf8(command));

  std::string line = "dosbox";
  for (const std::string& dosCommand : dosCommands) line += " -c " + ShellQuoted(dosCommand);
  return line;
}

}  // namespace krx::dos
