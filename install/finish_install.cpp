// The end of an installation: the viewer copy, the move to the target, the list of installed
// programs, the guide printing offer, the command interpreter check and the success box.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_upper.h"
#include "console/boxes.h"
#include "console/console.h"
#include "install/detail/shared.h"
#include "install/installer.h"

namespace krx::install {
namespace {

constexpr std::string_view kViewerFile = "VIEW-KRX.EXE";

constexpr std::string_view kInstalledTitle = " Installed ";
constexpr std::string_view kProgramPattern = "*.EXE";
constexpr int kMaxProgramsListed = 7;
constexpr int kFinishedToneHz = 1500;
constexpr double kFinishedToneTicks = 1;
constexpr std::string_view kPrintQuestion = "PRINT user's guides";
constexpr int kPrintQuestionRow = 24, kPrintQuestionColumn = 7, kPrintQuestionWidth = 28;

constexpr std::string_view kShell = "SHELL";
constexpr std::string_view kWarningTitle = " WARNING ";
constexpr std::string_view kWarningLines[] = {
    "Please add the following",       "statement to the DOS file", "called AUTOEXEC.BAT:", "",
    "SET SHELL=C:\\DOS\\COMMAND.COM",
};

constexpr std::string_view kSuccessLine = "The installation was a success! From now on,";
constexpr std::string_view kIncompleteLine = "The installation is INCOMPLETE! From now on,";
constexpr std::string_view kRunLineStart = "when you want to run ";
constexpr std::string_view kRunLineEnd = ", you must be in";
constexpr std::string_view kDirectoryLineStart = "the ";
constexpr std::string_view kDirectoryLineEnd = " directory.";
constexpr std::string_view kFirstType = "First type:       CD ";
constexpr std::string_view kThenType = "Then  type:       ";
// In place of what to type when a command failed: nothing half installed is to be started, and
// the reasons are on standard error, below the box once the program has ended.
constexpr std::string_view kIncompleteAdvice[] = {
    "Not every file was unpacked or copied. Mend the",
    "reasons listed below, then run INSTALL again.",
};

constexpr int kDialogStyle = 3;
constexpr int kSolidBlockStyle = 219;
constexpr int kBrightWhite = 15;
constexpr int kShadowAttr = 8;
constexpr int kSuccessColumn = 18;

void CopyViewer(Installer& in) {
  if (!dos::FileExists(in.dos, kViewerFile)) return;
  RunCommand(in, std::string(kCopyCommand) + std::string(kViewerFile) + " " + in.state.targetPath);
}

// The target becomes the current drive and directory; the system's refusal ends the run.
void MoveToTarget(Installer& in) {
  const InstallState& state = in.state;
  if (!state.targetPath.empty() && state.targetPath.front() != '\\') {
    in.dos.ChangeDrive(state.targetPath.front());
  }
  if (!state.targetDir.empty()) in.dos.ChangeDirectory(state.targetPath);
}

void ListInstalledPrograms(Installer& in) {
  DrawBox(in.con, 45, 75, 14, 23, kDialogStyle, in.HighlightAttr, in.HighlightAttr, kShadowAttr);
  PrintAt(in.con, kInstalledTitle, 14, 48, 0);
  const std::vector<dos::DirEntry> programs = in.dos.Find(kProgramPattern, 0);
  const int listed = std::min(static_cast<int>(programs.size()), kMaxProgramsListed);
  for (int count = 1; count <= listed; ++count) {
    PrintAt(in.con, programs[count - 1].name, 15 + count, 52, 0);
  }
}

void OfferGuidePrinting(Installer& in) {
  int print = 0;
  AskYesNo(in, kPrintQuestionRow, kPrintQuestionColumn, kPrintQuestion, print);
  if (print) PrintGuides(in);
  PrintAt(in.con, std::string(kPrintQuestionWidth, ' '), kPrintQuestionRow, kPrintQuestionColumn,
          0);
}

// The file of the command interpreter the user's system starts: COMSPEC, else SHELL, else the
// one in the root of the target disk.
std::string InterpreterFile(const dos::DosWorld& world, std::string_view targetDisk) {
  for (std::string_view variable : {kInterpreterVariable, kShell}) {
    std::string value = world.GetEnv(variable);
    if (!value.empty()) return value;
  }
  return std::string(targetDisk) + std::string(kRootInterpreter);
}

void CheckInterpreter(Installer& in) {
  if (!in.dos.Find(InterpreterFile(in.dos, in.state.targetDisk), 0).empty()) return;
  DrawBox(in.con, 4, 40, 14, 22, kDialogStyle, in.HighlightAttr, in.HighlightAttr, kShadowAttr);
  PrintAt(in.con, kWarningTitle, 14, 7, 0);
  int row = 16;
  for (std::string_view line : kWarningLines) PrintAt(in.con, line, row++, 8, 0);
}

void ShowSuccess(Installer& in) {
  InstallState& state = in.state;
  DrawBox(in.con, 15, 66, 2, 11, kSolidBlockStyle, kBrightWhite, in.HighlightAttr, kShadowAttr);
  PrintAt(in.con, in.failedCommands.empty() ? kSuccessLine : kIncompleteLine, 4, kSuccessColumn, 0);
  PrintAt(in.con, std::string(kRunLineStart) + state.runName + std::string(kRunLineEnd), 5,
          kSuccessColumn, 0);
  PrintAt(in.con,
          std::string(kDirectoryLineStart) + state.targetPath + std::string(kDirectoryLineEnd), 6,
          kSuccessColumn, 0);
  if (!in.failedCommands.empty()) {
    PrintAt(in.con, kIncompleteAdvice[0], 8, kSuccessColumn, 0);
    PrintAt(in.con, kIncompleteAdvice[1], 9, kSuccessColumn, 0);
    return;
  }
  // A callsign database is started by the launcher batch file, so that is what to type.
  if (state.samAnswer || state.buckMasterAnswer) state.runName = state.batchName;
  PrintAt(in.con, std::string(kFirstType) + state.targetDir, 8, kSuccessColumn, 0);
  PrintAt(in.con, std::string(kThenType) + AsciiUpper(state.runName), 9, kSuccessColumn, 0);
}

}  // namespace

void FinishInstall(Installer& in) {
  ShowStandby(in);
  CopyViewer(in);
  MoveToTarget(in);
  ShowTitleScreen(in);
  ListInstalledPrograms(in);
  Tone(in.con, kFinishedToneHz, kFinishedToneTicks);
  OfferGuidePrinting(in);
  CheckInterpreter(in);
  ShowSuccess(in);
  SetCursor(in.con, 24, 1);
}

}  // namespace krx::install
