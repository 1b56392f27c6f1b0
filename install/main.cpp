// install: sets the KRX suite up from its distribution folder through full-screen dialogs.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "dos/dos_world.h"
#include "dos/printer.h"
#include "install/installer.h"
#include "terminal/program_entry.h"

namespace {

// Help description; main appends the drives section of the DOS world to it.
constexpr const char* kDescription =
    "Sets the KRX suite up through full-screen dialogs. Run it from the folder that\n"
    "holds the KRX packages (LOGKRX.EXE, JRKRX.EXE, RIGKRX.EXE, KRXUTIL.EXE), the\n"
    "user's guides (*.DOC) and VIEW-KRX.EXE; that folder is drive A:. An M anywhere\n"
    "on the command line selects the monochrome colours. However the run ends, every\n"
    "command that failed is named on standard error, each failure on a line of its\n"
    "own, before the line of the failure that ended the run. After a success, a line\n"
    "on standard output is the shell command that starts the program in DOSBox.\n";

// Environment settings the help lists.
constexpr const char* kSettings =
    "  KRX_DRIVE_<L>=<folder>   mounts drive L: on a host folder (for C:, see Drives)\n"
    "  KRX_SET_<NAME>=<value>   sets DOS variable NAME (empty: unsets it), e.g.\n"
    "                           KRX_SET_COMSPEC=C:\\DOS\\COMMAND.COM\n"
    "  KRX_PRINTER=<file>       printed guides are appended to the file;\n"
    "  KRX_PRINTER='|<command>' they are piped to the command (default: |lpr)\n";

constexpr const char* kKeys =
    "  In the fields, printable characters type (upper-cased); Left, Right, End,\n"
    "  Ins, Del and Backspace edit; Enter, Tab, Up, Down, PgUp, PgDn, Home, and Left\n"
    "  or Backspace at the first position leave the field.\n"
    "  Esc in the where-to-install dialog ends the installer. Questions take Y or N.\n";

// Help text for the exit statuses; the numbers match the ExitStatus values.
constexpr const char* kExitStatuses =
    "  0      the installation ended with the success box\n"
    "  1      no package archive in the distribution folder (the archives looked for\n"
    "         and the host folder searched on standard error)\n"
    "  2      Esc in the where-to-install dialog\n"
    "  3      the command interpreter could not be started (the DOS path looked for\n"
    "         and its host path, or the command line too long, on standard error)\n"
    "  4      a file-system operation was refused (named on standard error, with its\n"
    "         host path, or for a drive that cannot be used the setting that mounts\n"
    "         it: its KRX_DRIVE_<L>, or the DOSBox configuration file and line)\n"
    "  5      Esc at \"Check Printer - hit any key\" (the printer setting and why it\n"
    "         failed, with the command's last words, on standard error)\n"
    "  6      the installation ended, but an archive or a COPY failed (each failure\n"
    "         of each failed command named on standard error)\n";

// Joins with single blanks and no leading blank: {"M", "X"} gives "M X"; no arguments give "".
std::string JoinArguments(std::span<const std::string> args) {
  std::string tail;
  for (const std::string& arg : args) tail += (tail.empty() ? "" : " ") + arg;
  return tail;
}

std::string PrinterSetting() {
  const char* setting = std::getenv("KRX_PRINTER");
  // An unset KRX_PRINTER gives an empty setting.
  return setting ? setting : "";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace krx;
  // The arguments after the program name.
  const std::vector<std::string> args(argv + 1, argv + argc);
  dos::DosWorld world(dos::HostSetupFromProcess());
  // Name from argv[0] with "install" as fallback, usage "[M]", then the help sections.
  const ProgramInfo program{ProgramName(argv[0], "install"),
                            "[M]",
                            kDescription + ("\n" + dos::DrivesSection(world)),
                            kSettings,
                            kKeys,
                            kExitStatuses,
                            install::kExitFileSystemError};
  const int status =
      RunProgram(program, args, [&world](Console& con, std::span<const std::string> tail) {
        install::Installer in(con, world);
        // The installer works in CP437, so the joined tail is converted before it is stored.
        in.commandTail = Utf8ToCp437(JoinArguments(tail));
        // The setting is read each time a printer is opened, not at start-up.
        in.openPrinter = [] { return dos::OpenPrinter(PrinterSetting()); };
        // The installer's ending is what RunProgram gets back from the callback.
        return install::RunInstaller(in);
      });
  return status;
}
