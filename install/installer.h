// The installer's program-wide records and its steps, in the order the main sequence calls them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "dos/dos_world.h"
#include "dos/printer.h"
#include "shell/command_interpreter.h"

namespace krx::install {

// A command of the run that the interpreter reported as failed.
struct FailedCommand {
  std::string commandLine;               // CP437, as given to the interpreter
  int status = 0;                        // the interpreter's exit status, not 0
  std::vector<shell::Failure> failures;  // every failure the interpreter met, in order
};

// Lines (UTF-8, without line ends) for standard error once the terminal is restored: for each
// failed command in order, one line per failure naming the command line and the failure as the
// screen showed it, with the system's words where the screen left them out; a command names its
// first twenty failures and counts the rest.
std::vector<std::string> FailureReport(const std::vector<FailedCommand>& failed);

struct InstallState {
  std::string targetDisk;
  std::string targetDir;
  std::string targetPath;
  bool nothingFound = true;
  std::string runName;
  std::string batchName;
  bool samAnswer = false;
  bool buckMasterAnswer = false;
};

// Exit statuses of the installer.
enum ExitStatus : int {
  kExitNormal = 0,
  kExitNothingFound = 1,      // no package archive in the distribution folder
  kExitCancelled = 2,         // Esc in the where-to-install dialog
  kExitNoInterpreter = 3,     // the command interpreter could not be started
  kExitFileSystemError = 4,   // a file-system operation the system refused
  kExitPrinterAbandoned = 5,  // Esc at "Check Printer"
  kExitIncomplete = 6,        // the run ended, but a package archive or a copy failed
};

// Ends the run early from inside a step; RunInstaller catches it and gives its status, and the
// message, when there is one, on standard error.
struct ProgramEnd {
  int status;
  std::string message = {};  // UTF-8, one line: what the screen could not say
};

struct Installer {
  Installer(Console& console, dos::DosWorld& world) : con(console), dos(world) {}

  Console& con;
  dos::DosWorld& dos;
  InstallState state;
  int NormalAttr = 112;
  int HighlightAttr = 31;
  int FieldExitSum = 0;
  std::string commandTail;
  // Opens the printer the guides go to.
  std::function<std::unique_ptr<dos::Printer>()> openPrinter;
  // Every command run so far that the interpreter reported as failed.
  std::vector<FailedCommand> failedCommands;
  // Why the printer failed, each time the user then had it try again (UTF-8).
  std::vector<std::string> printerRetries;
};

// The whole run, from start-up to the end of the main sequence, however it ends: its exit status,
// and the lines for standard error: the failed commands (FailureReport), the printer failures
// tried again, then the failure that ended the run, when one did; after a success, the DOSBox
// command that starts the installed program, for standard output.
ProgramEnding RunInstaller(Installer& in);
// Its first step: console, colours, the standby mark and the default target.
void StartInstaller(Installer& in);
// " Standby... " at the bottom right, while the installer works.
void ShowStandby(Installer& in);

// Steps (each in its own file).
void ShowTitleScreen(Installer& in);
void ShowWelcomeScreen(Installer& in);
void AskTargetLocation(Installer& in);
void OfferNewDirectory(Installer& in);
void InstallPackage(Installer& in, int package);
void LauncherStep(Installer& in, int package);
void FinishInstall(Installer& in);
void PrintGuides(Installer& in);

// Dialogs.
void AskYesNo(Installer& in, int row, int column, std::string_view prompt, int& result);
void EditField(Installer& in, int row, int column, std::string& text);

// Runs a command line through the command interpreter and gives its exit status, keeping a
// failure in `failedCommands`; ends the program when the interpreter cannot start.
int RunCommand(Installer& in, std::string_view commandLine);

}  // namespace krx::install
