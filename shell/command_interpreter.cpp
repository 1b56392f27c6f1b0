// Temporary stand-in until the interpreter lands.
#include "shell/command_interpreter.h"

namespace krx::shell {

int RunLine(dos::DosWorld&, std::string_view, const Output& out) {
  out("Bad command or file name");
  return 1;
}

}  // namespace krx::shell
