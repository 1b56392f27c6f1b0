// The shell command that starts the user's DOSBox where the DOS world stands and runs a program
// there, for the user to paste: DOSBox's own configuration is read as usual, and only what it
// does not set up already is added in -c commands (DOSBox 0.74 takes no more than a few).
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "dos/detail/host_setup.h"
#include "dos/dos_world.h"

namespace krx::dos {
namespace {

// One word for a POSIX shell: in single quotes, a single quote written as '\''.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

}  // namespace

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
