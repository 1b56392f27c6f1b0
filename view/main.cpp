// VIEW-KRX: shows one text file on the terminal, a page at a time, until Esc.
#include <string>
#include <vector>

#include "console/program_entry.h"
#include "dos/dos_world.h"
#include "view/run_viewer.h"

namespace {

constexpr const char* kHelp =
    "Shows a text file 24 lines at a time. FILE is a host path or a DOS name (found without\n"
    "regard to case); without it the name is asked for. /M selects the monochrome colours.\n"
    "Keys: Home, End, PgUp, PgDn, Up, Down; F find, N or F3 find next; H help; Esc quits.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace krx;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ProgramInfo program{"VIEW-KRX", "[FILE [/M]]", kHelp, view::kExitNoFile};
  return RunProgram(program, args, [&args](Console& con) {
    return ProgramEnding{view::RunViewer(con, args, dos::HostSetupFromProcess()), ""};
  });
}
