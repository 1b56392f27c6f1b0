// install: sets the KRX suite up from its distribution folder through full-screen dialogs.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "console/terminal_backend.h"
#include "dos/dos_world.h"
#include "dos/printer.h"
#include "install/installer.h"

namespace {

constexpr const char* kUsage =
    "Usage: install [M]\n"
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
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "install (KRX) " KRX_VERSION "\n";
    return 0;
  }

  std::string error;
  const std::unique_ptr<TerminalBackend> backend = TerminalBackend::Open(error);
  if (!backend) {
    std::cerr << "install: " << error << '\n';
    return 1;
  }
  Console con(*backend);
  int status = install::kExitNormal;
  std::string report;
  try {
    dos::DosWorld world(dos::HostSetupFromProcess());
    install::Installer in(con, world);
    in.commandTail = Utf8ToCp437(JoinArguments(args));
    in.openPrinter = [] { return dos::OpenPrinter(PrinterSetting()); };
    install::RunInstaller(in);
  } catch (const install::ProgramEnd& end) {
    status = end.status;
  } catch (const dos::DosError& failure) {
    status = install::kExitFileSystemError;
    report = "cannot " + failure.operation() + " " + Cp437ToUtf8(failure.dosPath()) + ": " +
             failure.reason();
  } catch (const Interrupted& stop) {
    status = 128 + stop.signal;
  } catch (const std::exception& failure) {
    status = install::kExitFileSystemError;
    report = failure.what();
  }
  backend->Close(con.screen);
  if (!report.empty()) std::cerr << "install: " << report << '\n';
  return status;
}
