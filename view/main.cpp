// VIEW-KRX: shows one text file on the terminal, a page at a time, until Esc.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "console/terminal_backend.h"
#include "dos/dos_world.h"
#include "view/run_viewer.h"

namespace {

constexpr const char* kUsage =
    "Usage: VIEW-KRX [FILE [/M]]\n"
    "Shows a text file 24 lines at a time. FILE is a host path or a DOS name (found without\n"
    "regard to case); without it the name is asked for. /M selects the monochrome colours.\n"
    "Keys: Home, End, PgUp, PgDn, Up, Down; F find, N or F3 find next; H help; Esc quits.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "VIEW-KRX " KRX_VERSION "\n";
    return 0;
  }

  std::string error;
  const std::unique_ptr<krx::TerminalBackend> backend = krx::TerminalBackend::Open(error);
  if (!backend) {
    std::cerr << "VIEW-KRX: " << error << '\n';
    return 1;
  }
  krx::Console con(*backend);
  int status = 0;
  std::string failure;
  try {
    status = krx::view::RunViewer(con, args, krx::dos::HostSetupFromProcess());
  } catch (const krx::Interrupted& stop) {
    status = 128 + stop.signal;
  } catch (const std::exception& e) {
    failure = e.what();
    status = 1;
  }
  backend->Close(con.screen);
  if (!failure.empty()) std::cerr << "VIEW-KRX: " << failure << '\n';
  return status;
}
