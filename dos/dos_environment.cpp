// The DOS environment: its start from the host and the variables of a session.
#include "dos/dos_environment.h"

#include "dos/dos_name.h"
#include "dos/dos_world.h"

namespace krx::dos {
namespace {

constexpr std::string_view kSetPrefix = "KRX_SET_";

}  // namespace

std::map<std::string, std::string> DosEnvironmentFromHost(
    const std::map<std::string, std::string>& hostEnvironment) {
  std::map<std::string, std::string> env{{"COMSPEC", std::string(kDefaultComspec)}};
  for (const auto& [name, value] : hostEnvironment) {
    // Skips host variables without the prefix, and the bare prefix itself, which would name a DOS
    // variable with an empty name.
    if (!name.starts_with(kSetPrefix) || name.size() == kSetPrefix.size()) continue;
    // The name is converted to CP437 and upper-cased, so KRX_SET_path and KRX_SET_PATH set the
    // same variable; the later one in the map's byte order, KRX_SET_path, wins.
    const std::string dosName = UpperCaseDos(HostNameToDos(name.substr(kSetPrefix.size())));
    if (value.empty()) {
      env.erase(dosName);
    } else {
      env[dosName] = HostNameToDos(value);
    }
  }
  return env;
}

std::string DosWorld::GetEnv(std::string_view name) const {
  const auto it = env_.find(UpperCaseDos(name));
  return it == env_.end() ? std::string() : it->second;
}

void DosWorld::SetEnv(std::string_view name, std::string_view value) {
  // An empty value erases, as at the host start, so no variable is ever stored with an empty
  // value.
  if (value.empty()) {
    env_.erase(UpperCaseDos(name));
  } else {
    env_[UpperCaseDos(name)] = std::string(value);
  }
}

}  // namespace krx::dos
