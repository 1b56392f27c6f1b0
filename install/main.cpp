// install: sets the KRX suite up from its distribution folder through full-screen dialogs.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "console/program_entry.h"
#include "dos/dos_world.h"
#include "dos/printer.h"
#include "dos/temporary_files.h"
#include "install/installer.h"

namespace {

constexpr const char* kHelp =
    "Run from the folder that holds the KRX packages (LOGKRX.EXE, JRKRX.EXE, RIGKRX.EXE,\n"
    "KRXUTIL.EXE), the user's guides (*.DOC) and VIEW-KRX.EXE; that folder is drive A:.\n"
    "An M anywhere on the command line selects the monochrome colours.\n"
    "Settings: KRX_DRIVE_<L>=<folder> mounts drive L (C: defaults to\n"
    "  ~/.local/share/krx/drive_c); KRX_SET_<NAME>=<value> sets a DOS variable (COMSPEC,\n"
    "  SHELL); KRX_PRINTER=<file> or |<command> (default |lpr) receives printed guides.\n";

std::string JoinArguments(const std::vector<std::string>& args) {
  std::string tail;
  for (const std::string& arg : args) tail += (tail.empty() ? "" : " ") + arg;
  return tail;
}

std::string PrinterSetting() {
  const char* setting = std::getenv("KRX_PRINTER");
  return setting ? setting : "";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace krx;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ProgramInfo program{"install", "[M]", kHelp, install::kExitFileSystemError};
  const int status = RunProgram(program, args, [&args](Console& con) {
    dos::DosWorld world(dos::HostSetupFromProcess());
    install::Installer in(con, world);
    in.commandTail = Utf8ToCp437(JoinArguments(args));
    in.openPrinter = [] { return dos::OpenPrinter(PrinterSetting()); };
    return install::RunInstaller(in);
  });
  dos::RemoveLiveTemporaryFiles();
  return status;
}
