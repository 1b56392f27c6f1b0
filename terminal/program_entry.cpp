// The common entry of the full-screen programs: options, the terminal, the end of the run.
#include "terminal/program_entry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>

#include "terminal/backend.h"
#include "terminal/signals.h"

namespace krx {
namespace {

// The option lines that every program shares; PrintHelp puts them after the program's description
// and before the settings.
constexpr std::string_view kOptions =
    "  -h, --help               show this help and exit\n"
    "  --version                show the version and exit\n"
    "  --                       ends the options: every word after it is an argument\n";

// kHelpOption and kVersionOption are the only long options LongOption can match, and
// ReadCommandLine compares its result against these same views.
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";
// Both the word that ends the options and the prefix that marks a word as a long option, so
// "--bogus" is refused while "-bogus" stays an argument.
constexpr std::string_view kEndOfOptions = "--";

constexpr std::string_view kTerminalSettings =
    "  ESCDELAY=<ms>            how long an ESC byte waits for the rest of a key's\n"
    "                           sequence before it is the Esc key (default 100)\n"
    "  NO_COLOR=<any>           set and not empty: the monochrome colours\n"
    "  TERM=<type>              the terminal type, known and able to move the cursor\n";

constexpr std::string_view kCommonKeys =
    "  Ctrl+C ends the program at any point; Ctrl+Z suspends it (fg brings it back).\n";

// The numbers here repeat kExitTerminalUnusable, kExitUsage and kExitOutputError from the header,
// so changing one of those constants means changing this text too.
constexpr std::string_view kCommonStatuses =
    "  7      the terminal cannot be used: standard input or output is not a\n"
    "         terminal, it is smaller than 80 x 25 at start, or TERM is unknown or\n"
    "         cannot move the cursor\n"
    "  64     an unknown option (a word starting with --): it is named on standard\n"
    "         error with the usage\n"
    "  74     standard output could not be written (help, version, or the lines\n"
    "         after a run that had not failed otherwise); the reason on standard error\n"
    "  128+n  ended by signal n (Ctrl+C: 130)\n";

// Writes only to std::cout without flushing; the caller's StandardOutputWritten does the flush
// that tells whether the help reached its reader.
void PrintHelp(const ProgramInfo& program) {
  std::cout << "Usage: " << program.name << ' ' << program.synopsis << '\n'
            << program.description << "\nOptions:\n"
            << kOptions << "\nSettings (environment variables):\n"
            << program.settings << kTerminalSettings << "\nKeys:\n"
            << program.keys << kCommonKeys << "\nExit status:\n"
            << program.exitStatuses << kCommonStatuses;
}

void PrintUsageError(const ProgramInfo& program, std::string_view option) {
  std::cerr << program.name << ": unknown option '" << option << "'\n"
            << "Usage: " << program.name << ' ' << program.synopsis << '\n'
            << "Try '" << program.name << " --help' for more information.\n";
}

// The long option that `word` (after its "--") names or begins, as getopt_long takes an
// unambiguous abbreviation; empty when it names none.
std::string_view LongOption(std::string_view word) {
  std::string_view found;
  for (const std::string_view option : {kHelpOption, kVersionOption}) {
    // The word must be longer than "--", so "--" alone, which starts both options, names neither;
    // "--he" matches "--help", while "--helpx" matches nothing because "--help" does not start
    // with it.
    if (word.size() > kEndOfOptions.size() && option.starts_with(word)) {
      // A second match makes the abbreviation ambiguous, and an ambiguous word names no option.
      if (!found.empty()) return {};
      found = option;
    }
  }
  return found;
}

// Flushes standard output and tells on standard error when anything written to it was lost, as
// a write to a full disk or a closed pipe is; true when all of it was written.
bool StandardOutputWritten(const ProgramInfo& program) {
  // errno is cleared first, so a failure that sets no errno is reported without a stale reason
  // from an earlier call.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  // Three checks: the flush itself, the C stream's sticky error flag for an earlier failed write,
  // and the C++ stream's own state.
  if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
  const int error = errno;
  std::cerr << program.name << ": cannot write to standard output"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
  return false;
}

}  // namespace

CommandLine ReadCommandLine(std::span<const std::string> words) {
  CommandLine line;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // "--" is tested before option matching, so it ends the options and is never refused as an
    // unknown option.
    if (word == kEndOfOptions) {
      line.arguments.insert(line.arguments.end(), words.begin() + static_cast<ptrdiff_t>(i) + 1,
                            words.end());
      break;
    }
    // "-h" is the only short option; every other single-dash word goes on to become an argument.
    const std::string_view option = word == "-h" ? kHelpOption : LongOption(word);
    // The first option found decides and returns at once, so any words after it, unknown options
    // among them, are never looked at.
    if (option == kHelpOption || option == kVersionOption) {
      line.action =
          option == kHelpOption ? CommandLine::Action::Help : CommandLine::Action::Version;
      return line;
    }
    // Reached only when LongOption found no match, so any other word starting with "--" is refused
    // here.
    if (word.starts_with(kEndOfOptions)) {
      line.action = CommandLine::Action::UnknownOption;
      line.unknownOption = word;
      return line;
    }
    line.arguments.push_back(word);
  }
  return line;
}

std::string ProgramName(const char* path, std::string_view fallback) {
  const std::string_view full = path ? path : "";
  // find_last_of gives npos when the path has no '/', and npos + 1 wraps to 0, so the whole path
  // is kept; "/usr/bin/tool" gives "tool", and a path ending in '/' gives an empty base.
  const std::string_view base = full.substr(full.find_last_of('/') + 1);
  return std::string(base.empty() ? fallback : base);
}

int RunProgram(const ProgramInfo& program, std::span<const std::string> words,
               const std::function<ProgramEnding(Console&, std::span<const std::string>)>& run) {
  const CommandLine line = ReadCommandLine(words);
  switch (line.action) {
    case CommandLine::Action::Help:
      PrintHelp(program);
      return StandardOutputWritten(program) ? 0 : kExitOutputError;
    case CommandLine::Action::Version:
      std::cout << program.name << " (KRX) " KRX_VERSION "\n";
      return StandardOutputWritten(program) ? 0 : kExitOutputError;
    case CommandLine::Action::UnknownOption:
      PrintUsageError(program, line.unknownOption);
      return kExitUsage;
    case CommandLine::Action::Run:
      break;
  }

  // Done before the terminal is taken, so a reader of standard output that has gone away causes a
  // failed write, which StandardOutputWritten reports.
  IgnoreBrokenPipes();
  std::string error;
  // On failure Open returns null and leaves the reason in `error`.
  const std::unique_ptr<TerminalBackend> backend = TerminalBackend::Open(error);
  if (!backend) {
    std::cerr << program.name << ": " << error << '\n';
    return kExitTerminalUnusable;
  }
  Console con(*backend);
  ProgramEnding ending;
  try {
    ending = run(con, line.arguments);
  } catch (const Interrupted& stop) {
    ending = ProgramEnding{.status = 128 + stop.signal};
  } catch (const std::exception& failure) {
    ending = ProgramEnding{.status = program.failureStatus, .messages = {failure.what()}};
  }
  // The terminal is given back on every path, with the last screen, before any message or output
  // line is written to the normal screen.
  backend->Close(con.screen);
  for (const std::string& message : ending.messages)
    std::cerr << program.name << ": " << message << '\n';
  for (const std::string& output : ending.output) std::cout << output << '\n';
  // A failed write replaces only a status of 0; a run that already failed keeps its own status.
  if (!StandardOutputWritten(program) && ending.status == 0) return kExitOutputError;
  return ending.status;
}

}  // namespace krx
