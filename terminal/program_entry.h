// One entry for both full-screen programs: the options answered without a terminal, the
// terminal taken and given back on every path, and the exit status of the run.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"

namespace krx {

// The exit status of either program when the terminal cannot be used (standard input or output
// not a terminal, smaller than 80 x 25 at start, TERM unknown or unable to address the cursor);
// no other ending uses it. Like the programs' other statuses it is a small number of their own,
// after the installer's, not one of sysexits.h's 64-78, which neither program uses.
inline constexpr int kExitTerminalUnusable = 7;

// What --help says about a program. Each text is whole lines ending in '\n'; the lines of a
// section start with two blanks. The options, the settings and exit statuses both programs share
// and the keys every program takes are added.
struct ProgramInfo {
  std::string name;          // as the usage, version and error lines call the program
  std::string synopsis;      // the arguments, after the name in the usage line
  std::string description;   // what the program does
  std::string settings;      // environment variables of its own
  std::string keys;          // its keys
  std::string exitStatuses;  // its statuses, from 0: "  N      meaning"
  int failureStatus;         // the status of a failure the run did not foresee
};

// The last part of the program's path (argv[0]), or `fallback` when it has none.
std::string ProgramName(const char* path, std::string_view fallback);

// -h, --help and --version, as the only argument, are answered on standard output with status 0.
// Otherwise the terminal is taken over (a one-line message on standard error and
// kExitTerminalUnusable when it cannot be), `run` runs on it, and the terminal is given back
// before the ending's messages and output lines are printed. Ctrl+C and the end signals give 128 +
// signal; an exception that escapes `run` gives the failure status with its text as the message.
int RunProgram(const ProgramInfo& program, std::span<const std::string> args,
               const std::function<ProgramEnding(Console&)>& run);

}  // namespace krx
