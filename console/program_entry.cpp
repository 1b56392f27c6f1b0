// The common entry of the full-screen programs: options, the terminal, the end of the run.
#include "console/program_entry.h"

#include <exception>
#include <iostream>
#include <memory>

#include "console/terminal_backend.h"
#include "console/terminal_signals.h"

namespace krx {

// find_last_of gives npos when there is no '/', and npos + 1 wraps to 0, so the whole path is
// kept: "/usr/bin/log-krx" gives "log-krx" and "log-krx" stays "log-krx". A null path, or a path
// ending in '/', leaves an empty base and gives `fallback`.
std::string ProgramName(const char* path, std::string_view fallback) {
  const std::string_view full = path ? path : "";
  const std::string_view base = full.substr(full.find_last_of('/') + 1);
  return std::string(base.empty() ? fallback : base);
}

int RunProgram(const ProgramInfo& program, std::span<const std::string> args,
               const std::function<ProgramEnding(Console&)>& run) {
  // Only a sole argument counts, so "--help extra" does not print the usage and goes on to take
  // the terminal.
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << "Usage: " << program.name << ' ' << program.synopsis << '\n' << program.help;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << program.name << " (KRX) " KRX_VERSION "\n";
    return 0;
  }

  IgnoreBrokenPipes();
  std::string error;
  const std::unique_ptr<TerminalBackend> backend = TerminalBackend::Open(error);
  if (!backend) {
    std::cerr << program.name << ": " << error << '\n';
    return 1;
  }
  Console con(*backend);
  ProgramEnding ending;
  try {
    ending = run(con);
  } catch (const Interrupted& stop) {
    // An empty message, so nothing is printed after the terminal is given back: SIGINT (2) gives
    // status 130.
    ending = ProgramEnding{128 + stop.signal, ""};
  } catch (const std::exception& failure) {
    ending = ProgramEnding{program.failureStatus, failure.what()};
  }
  // Runs after a normal ending and after both caught kinds of failure, before the message, so the
  // message lands on the terminal's normal screen and not on the program's.
  backend->Close(con.screen);
  if (!ending.message.empty()) std::cerr << program.name << ": " << ending.message << '\n';
  return ending.status;
}

}  // namespace krx
