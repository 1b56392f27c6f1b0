// The DOS world's start from the host's settings: drive mounts, the start directory, the DOS
// environment, and the settings of the running process.
#include "dos/detail/host_setup.h"

#include <unistd.h>

#include <system_error>

#include "dos/detail/drives.h"
#include "dos/dos_name.h"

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

std::optional<fs::path> DefaultDriveC(const HostSetup& setup) {
  fs::path data = Setting(setup, "XDG_DATA_HOME");
  if (data.empty() || data.is_relative()) {  // a relative XDG_DATA_HOME is to be ignored
    const fs::path home = Setting(setup, "HOME");
    if (home.empty()) return std::nullopt;
    data = home / ".local" / "share";
  }
  return data / "krx" / "drive_c";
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
  if (auto c = DefaultDriveC(setup)) mounts['C' - 'A'] = Mount{*c, true, {}};
  for (const auto& [name, value] : setup.environment) {
    if (name.size() != kDrivePrefix.size() + 1 || !name.starts_with(kDrivePrefix)) continue;
    const char letter = name.back();
    if (letter < 'A' || letter > 'Z' || letter == kCommandDriveLetter || value.empty()) continue;
    mounts[letter - 'A'] =
        Mount{fs::absolute(setup.currentDirectory / value).lexically_normal(), false, name};
  }
  return mounts;
}

StartPlace ChooseStart(MountTable& mounts, const fs::path& hostCurrentDirectory) {
  const fs::path here = Canonical(hostCurrentDirectory);
  std::optional<StartPlace> best;
  size_t bestDepth = 0;
  for (size_t i = 0; i < mounts.size(); ++i) {
    if (!mounts[i]) continue;
    const fs::path root = Canonical(mounts[i]->root);
    const auto parts = PartsBelow(root, here);
    const size_t depth = static_cast<size_t>(std::distance(root.begin(), root.end()));
    if (parts && (!best || depth > bestDepth)) {
      best = StartPlace{static_cast<char>('A' + i), *parts};
      bestDepth = depth;
    }
  }
  if (best) return *best;
  mounts[0] = Mount{here, false, {}};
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
