// The DOS world's start from the host's settings: drive mounts, the start directory, the DOS
// environment, and the settings of the running process.
#include "dos/detail/host_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/unique_fd.h"
#include "dos/detail/drives.h"
#include "dos/dos_name.h"
#include "dos/dosbox_config.h"

extern char** environ;

namespace krx::dos {
namespace {

constexpr std::string_view kSetPrefix = "KRX_SET_";

}  // namespace

std::map<std::string, std::string> DosEnvironmentFromHost(
    const std::map<std::string, std::string>& hostEnvironment) {
  std::map<std::string, std::string> env{{"COMSPEC", std::string(kDefaultComspec)}};
  for (const auto& [name, value] : hostEnvironment) {
    if (!name.starts_with(kSetPrefix) || name.size() == kSetPrefix.size()) continue;
    const std::string dosName = UpperCaseDos(HostNameToDos(name.substr(kSetPrefix.size())));
    if (value.empty()) {
      env.erase(dosName);
    } else {
      env[dosName] = HostNameToDos(value);
    }
  }
  return env;
}

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDrivePrefix = "KRX_DRIVE_";

std::string Setting(const HostSetup& setup, const std::string& name) {
  const auto it = setup.environment.find(name);
  return it == setup.environment.end() ? std::string() : it->second;
}

// An XDG_* folder setting; a relative one is to be ignored, as if unset.
fs::path XdgFolder(const HostSetup& setup, const std::string& name) {
  const fs::path folder = Setting(setup, name);
  return folder.is_absolute() ? folder : fs::path();
}

std::optional<fs::path> DefaultDriveC(const HostSetup& setup) {
  fs::path data = XdgFolder(setup, "XDG_DATA_HOME");
  if (data.empty()) {
    const fs::path home = Setting(setup, "HOME");
    if (home.empty()) return std::nullopt;
    data = home / ".local" / "share";
  }
  return data / "krx" / "drive_c";
}

std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

ConfigFileText ReadConfigFile(const fs::path& file) {
  const UniqueFd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {true, std::nullopt, std::strerror(errno)};
  }
  std::string text;
  char block[4096];
  for (ssize_t got; (got = read(fd.get(), block, sizeof block)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      return {true, std::nullopt, std::strerror(errno)};
    }
    text.append(block, static_cast<size_t>(got));
  }
  return {true, std::move(text), {}};
}

// C: as the user's DOSBox has it, or the default; nullopt when there is neither (no HOME).
std::optional<Mount> DriveCFromSetup(const HostSetup& setup) {
  const DosBoxConfigHost host{Setting(setup, "HOME"), XdgFolder(setup, "XDG_CONFIG_HOME").string(),
                              FolderNames, ReadConfigFile};
  const DosBoxConfigResult found = FindDosBoxDriveC(host);
  if (!found.refusal.empty()) {
    return Mount{{}, false, {MountOrigin::Kind::kDosBoxConfig, {}, {}, 0}, found.refusal};
  }
  if (found.driveC) {
    return Mount{
        found.driveC->folder.lexically_normal(),
        false,
        {MountOrigin::Kind::kDosBoxConfig, {}, found.driveC->configFile, found.driveC->line},
        {}};
  }
  if (auto folder = DefaultDriveC(setup)) return Mount{*folder, true, {}, {}};
  return std::nullopt;
}

// The folder as the file system really names it, so that links in its path do not hide that
// the current directory lies inside it.
fs::path Canonical(const fs::path& folder) {
  std::error_code ignored;
  const fs::path real = fs::weakly_canonical(folder, ignored);
  return real.empty() ? folder.lexically_normal() : real;
}

// The parts of `path` below `root`, or nullopt when it does not lie inside it.
std::optional<std::vector<std::string>> PartsBelow(const fs::path& root, const fs::path& path) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the empty last element of a root written with a trailing '/'
    if (p == path.end() || *r != *p) return std::nullopt;
  }
  std::vector<std::string> parts;
  for (; p != path.end(); ++p) {
    if (!p->empty()) parts.push_back(UpperCaseDos(HostNameToDos(p->native())));
  }
  return parts;
}

}  // namespace

std::string MountVariable(char letter) { return std::string(kDrivePrefix) + letter; }

MountTable MountsFromSetup(const HostSetup& setup) {
  MountTable mounts;
  // A configuration is read only for a C: it decides, so that one that cannot be read does not
  // stand in the way of KRX_DRIVE_C.
  if (Setting(setup, MountVariable('C')).empty()) mounts['C' - 'A'] = DriveCFromSetup(setup);
  for (const auto& [name, value] : setup.environment) {
    if (name.size() != kDrivePrefix.size() + 1 || !name.starts_with(kDrivePrefix)) continue;
    const char letter = name.back();
    if (letter < 'A' || letter > 'Z' || letter == kCommandDriveLetter || value.empty()) continue;
    const MountOrigin origin{MountOrigin::Kind::kVariable, name, {}, 0};
    std::error_code error;
    const fs::path root = fs::absolute(setup.currentDirectory / value, error);
    mounts[letter - 'A'] =
        error ? Mount{{}, false, origin, name + " folder " + value + ": " + error.message()}
              : Mount{root.lexically_normal(), false, origin, {}};
  }
  return mounts;
}

std::string DescribeOrigin(const MountOrigin& origin) {
  switch (origin.kind) {
    case MountOrigin::Kind::kVariable:
      return origin.variable;
    case MountOrigin::Kind::kDosBoxConfig:
      return "DOSBox configuration " + origin.configFile.string() + ", line " +
             std::to_string(origin.line);
    case MountOrigin::Kind::kCurrentFolder:
      return "the current folder";
    case MountOrigin::Kind::kDefault:
      break;
  }
  return "the default, made when first needed";
}

StartPlace ChooseStart(MountTable& mounts, const fs::path& hostCurrentDirectory) {
  const fs::path here = Canonical(hostCurrentDirectory);
  std::optional<StartPlace> best;
  size_t bestDepth = 0;
  for (size_t i = 0; i < mounts.size(); ++i) {
    if (!mounts[i] || mounts[i]->root.empty()) continue;
    const fs::path root = Canonical(mounts[i]->root);
    const auto parts = PartsBelow(root, here);
    const size_t depth = static_cast<size_t>(std::distance(root.begin(), root.end()));
    if (parts && (!best || depth > bestDepth)) {
      best = StartPlace{static_cast<char>('A' + i), *parts};
      bestDepth = depth;
    }
  }
  if (best) return *best;
  mounts[0] = Mount{here, false, {MountOrigin::Kind::kCurrentFolder, {}, {}, 0}, {}};
  return StartPlace{'A', {}};
}

HostSetup HostSetupFromProcess() {
  HostSetup setup;
  for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
    const std::string_view text = *variable;
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    setup.environment.emplace(std::string(text.substr(0, equals)),
                              std::string(text.substr(equals + 1)));
  }
  std::error_code error;
  setup.currentDirectory = std::filesystem::current_path(error);  // empty when it was removed
  return setup;
}

}  // namespace krx::dos
