// One entry for both full-screen programs: the command line read as GNU tools read theirs, the
// options answered without a terminal, the terminal taken and given back on every path, and the
// exit status of the run.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace krx {

// The exit status of either program when the terminal cannot be used (standard input or output
// not a terminal, smaller than 80 x 25 at start, TERM unknown or unable to address the cursor);
// no other ending uses it. A small number of the programs' own, after the installer's.
inline constexpr int kExitTerminalUnusable = 7;
// The exit status of either program for an option it does not know (a word that starts with
// "--"), and for nothing else: sysexits.h's EX_USAGE, as many tools use it.
inline constexpr int kExitUsage = 64;
// The exit status of either program when what it wrote on standard output (help, version, the
// lines after a run) did not all reach it, unless the run had already failed with a status of
// its own: sysexits.h's EX_IOERR.
inline constexpr int kExitOutputError = 74;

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

// What a command line asks for.
struct CommandLine {
  enum class Action { Run, Help, Version, UnknownOption };
  Action action = Action::Run;
  // The program's own arguments, in order: every word but the options and the first "--".
  std::vector<std::string> arguments;
  std::string unknownOption;  // the word refused, for UnknownOption
};

// Reads the words after the program's name as getopt_long does, options wherever they stand:
// -h, --help and --version (or an unambiguous start of a long one, such as --ver), the first of
// them deciding; a word that starts with "--" and names no option is refused; "--" ends the
// options, the words after it being arguments whatever they look like. Every other word, "-x"
// and "/M" among them, is an argument.
CommandLine ReadCommandLine(std::span<const std::string> words);

// The last part of the program's path (argv[0]), or `fallback` when it has none.
std::string ProgramName(const char* path, std::string_view fallback);

// Help and version are answered on standard output with status 0, an unknown option with a usage
// message on standard error and kExitUsage, all without a terminal. Otherwise the terminal is
// taken over (a one-line message on standard error and kExitTerminalUnusable when it cannot be),
// `run` runs on it with the program's arguments, and the terminal is given back before the
// ending's messages and output lines are printed. Ctrl+C and the end signals give 128 + signal; an
// exception that escapes `run` gives the failure status with its text as the message. Whatever was
// written on standard output is checked at the end: a failed write is told on standard error and,
// when the run had not failed already, gives kExitOutputError.
int RunProgram(const ProgramInfo& program, std::span<const std::string> words,
               const std::function<ProgramEnding(Console&, std::span<const std::string>)>& run);

}  // namespace krx
