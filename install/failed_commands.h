// The commands of a run that the interpreter reported as failed, and how they are told after the
// end.
#pragma once

#include <string>
#include <vector>

namespace krx::install {

struct FailedCommand {
  std::string commandLine;  // CP437, as given to the interpreter
  int status = 0;           // the interpreter's exit status, not 0
  std::string reason;       // CP437: the last failure line it showed; empty when it showed none
};

// One line (UTF-8, without a line end) per failed command, naming its command line and why it
// failed, for standard error once the terminal is restored.
std::vector<std::string> FailureReport(const std::vector<FailedCommand>& failed);

}  // namespace krx::install
