// One entry for both full-screen programs: the options answered without a terminal, the
// terminal taken and given back on every path, and the exit status of the run.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"

namespace krx {

// How a run ended: its exit status, and what the screen could not say.
struct ProgramEnding {
  int status = 0;
  std::string message;  // one line for standard error once the terminal is given back; or none
};

struct ProgramInfo {
  std::string name;      // as the usage, version and error lines call the program
  std::string synopsis;  // the arguments, after the name in the usage line
  std::string help;      // the rest of the --help text, lines ending in '\n'
  int failureStatus;     // the status of a failure the run did not foresee
};

// The last part of the program's path (argv[0]), or `fallback` when it has none.
std::string ProgramName(const char* path, std::string_view fallback);

// --help and --version, as the only argument, are answered on standard output with status 0.
// Otherwise the terminal is taken over (a one-line message and status 1 when it cannot be),
// `run` runs on it, and the terminal is given back before the ending's message is printed.
// Ctrl+C and the end signals give 128 + signal; an exception that escapes `run` gives the
// failure status with its text as the message.
int RunProgram(const ProgramInfo& program, std::span<const std::string> args,
               const std::function<ProgramEnding(Console&)>& run);

}  // namespace krx
