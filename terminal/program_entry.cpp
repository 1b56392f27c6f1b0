// The common entry of the full-screen programs: options, the terminal, the end of the run.
#include "terminal/program_entry.h"

#include <exception>
#include <iostream>
#include <memory>

#include "terminal/backend.h"
#include "terminal/signals.h"

namespace krx {
namespace {

constexpr std::string_view kOptions =
    "  -h, --help               show this help and exit\n"
    "  --version                show the version and exit\n";

constexpr std::string_view kTerminalSettings =
    "  NO_COLOR=<any>           set and not empty: the monochrome colours\n"
    "  TERM=<type>              the terminal type, known and able to move the cursor\n";

constexpr std::string_view kCommonKeys =
    "  Ctrl+C ends the program at any point; Ctrl+Z suspends it (fg brings it back).\n";

constexpr std::string_view kTerminalStatuses =
    "  7      the terminal cannot be used: standard input or output is not a\n"
    "         terminal, it is smaller than 80 x 25 at start, or TERM is unknown or\n"
    "         cannot move the cursor\n"
    "  128+n  ended by signal n (Ctrl+C: 130)\n";

void PrintHelp(const ProgramInfo& program) {
  std::cout << "Usage: " << program.name << ' ' << program.synopsis << '\n'
            << program.description << "\nOptions:\n"
            << kOptions << "\nSettings (environment variables):\n"
            << program.settings << kTerminalSettings << "\nKeys:\n"
            << program.keys << kCommonKeys << "\nExit status:\n"
            << program.exitStatuses << kTerminalStatuses;
}

}  // namespace

std::string ProgramName(const char* path, std::string_view fallback) {
  const std::string_view full = path ? path : "";
  const std::string_view base = full.substr(full.find_last_of('/') + 1);
  return std::string(base.empty() ? fallback : base);
}

int RunProgram(const ProgramInfo& program, std::span<const std::string> args,
               const std::function<ProgramEnding(Console&)>& run) {
  const std::string_view option = args.size() == 1 ? std::string_view(args[0]) : "";
  if (option == "-h" || option == "--help") {
    PrintHelp(program);
    return 0;
  }
  if (option == "--version") {
    std::cout << program.name << " (KRX) " KRX_VERSION "\n";
    return 0;
  }

  IgnoreBrokenPipes();
  std::string error;
  const std::unique_ptr<TerminalBackend> backend = TerminalBackend::Open(error);
  if (!backend) {
    std::cerr << program.name << ": " << error << '\n';
    return kExitTerminalUnusable;
  }
  Console con(*backend);
  ProgramEnding ending;
  try {
    ending = run(con);
  } catch (const Interrupted& stop) {
    ending = ProgramEnding{.status = 128 + stop.signal};
  } catch (const std::exception& failure) {
    ending = ProgramEnding{.status = program.failureStatus, .messages = {failure.what()}};
  }
  backend->Close(con.screen);
  for (const std::string& line : ending.messages) std::cerr << program.name << ": " << line << '\n';
  for (const std::string& line : ending.output) std::cout << line << '\n';
  return ending.status;
}

}  // namespace krx
