// The host settings of the running process: its environment and current directory.
#include <unistd.h>

#include <system_error>

#include "dos/dos_world.h"

extern char** environ;

namespace krx::dos {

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
