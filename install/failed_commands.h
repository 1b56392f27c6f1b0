// The commands of a run that the interpreter reported as failed, and how they are told after the
// end.
#pragma once

#include <string>
#include <vector>

#include "shell/command_interpreter.h"

namespace krx::install {

struct FailedCommand {
  std::string commandLine;               // CP437, as given to the interpreter
  int status = 0;                        // the interpreter's exit status, not 0
  std::vector<shell::Failure> failures;  // every failure the interpreter met, in order
};

// One line (UTF-8, without a line end) per failed command, naming its command line and why it
// failed (the line the screen showed for its last failure), for standard error once the terminal
// is restored.
std::vector<std::string> FailureReport(const std::vector<FailedCommand>& failed);

}  // namespace krx::install
