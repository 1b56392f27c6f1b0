// VIEW-KRX: shows one text file on the terminal, a page at a time, until Esc.
#include <span>
#include <string>
#include <vector>

#include "dos/dos_world.h"
#include "terminal/program_entry.h"
#include "view/viewer.h"

namespace {

// The program's description; main appends the Drives section, built from the same host setup, so
// the help shows the drives that DOS names are looked up on.
constexpr const char* kDescription =
    "Shows a text file 24 lines at a time. FILE is a host path, or else a DOS name\n"
    "(found without regard to case); without it the name is asked for and the answer\n"
    "is taken the same way. A FIFO, socket or device cannot be read. /M selects the\n"
    "monochrome colours.\n";

constexpr const char* kSettings =
    "  KRX_DRIVE_<L>=<folder>   mounts drive L: on a host folder, for DOS names (for\n"
    "                           C:, see Drives)\n";

constexpr const char* kKeys =
    "  PgDn, Enter, space or any other key: next page; PgUp: previous page;\n"
    "  Home, End: top, last page; Up, Down: one line; F: find a text; N or F3: find\n"
    "  it again; H: the help box; Esc: quit.\n";

constexpr const char* kExitStatuses =
    "  0      Esc, or an empty name at the prompt\n"
    "  1      the file was not found or cannot be read (no permission, or no regular\n"
    "         file), or another failure (named on standard error)\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace krx;
  // The arguments without the program name in argv[0].
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Read once and shared: it builds the Drives section of the help and is passed by reference to
  // the viewer for finding DOS names.
  const dos::HostSetup host = dos::HostSetupFromProcess();
  const ProgramInfo program{ProgramName(argv[0], "VIEW-KRX"),
                            "[FILE [/M]]",
                            kDescription + ("\n" + dos::DrivesSection(dos::DosWorld(host))),
                            kSettings,
                            kKeys,
                            kExitStatuses,
                            view::kExitNoFile};
  // The lambda captures host by reference, which stays valid because host lives until main
  // returns.
  return RunProgram(program, args, [&host](Console& con, std::span<const std::string> tail) {
    // RunViewer gives kExitOk on Esc or an empty name, and kExitNoFile when the file is missing or
    // unreadable.
    return ProgramEnding{.status = view::RunViewer(con, tail, host)};
  });
}
