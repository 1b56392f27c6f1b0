// InstallPackage: one package's screen and questions, its archive run, the guide copy, the
// DXCC.LIB rename, and the pause before the next package.
#include "console/boxes.h"
#include "install/detail/shared.h"
#include "install/detail/steps.h"
#include "install/installer.h"

namespace krx::install {

namespace {

constexpr std::string_view kStandbyMark = "Standby... ";
constexpr std::string_view kTargetText = "Target directory for install is ";
constexpr std::string_view kInstallPrompt = "Do you want to install ";
constexpr std::string_view kUpdatePrompt = "Do you want to UPDATE ALL files on ";
constexpr std::string_view kUpdateOption = " -o";
constexpr std::string_view kProgramExtension = ".EXE";
constexpr std::string_view kDxccLibrary = "DXCC.LIB";
constexpr std::string_view kDxccOld = "DXCC.OLD";
constexpr std::string_view kHitAnyKey = "HIT ANY KEY";

// Sounds a tone, asks at row 10, column 10 whether to update all files in the target, then clears
// the screen for what follows; any answer but N counts as yes.
bool AskUpdate(Installer& in) {
  Tone(in.con, 900, 3);
  int answer = 0;
  AskYesNo(in, 10, 10, std::string(kUpdatePrompt) + in.state.targetPath, answer);
  ClearScreen(in.con);
  return answer != 0;
}

// An existing DXCC.OLD is never replaced; DXCC.LIB then keeps its name.
void RenameDxccLibrary(Installer& in) {
  // The paths are built beside each other in the target, e.g. "C:\LOG-KRX\DXCC.LIB" and
  // "C:\LOG-KRX\DXCC.OLD".
  const std::string library = TargetFilePath(in.state.targetPath, kDxccLibrary);
  const std::string old = TargetFilePath(in.state.targetPath, kDxccOld);
  if (dos::FileExists(in.dos, library) && !dos::FileExists(in.dos, old)) {
    in.dos.Rename(library, old);
  }
}

// The key that ends the pause is read and dropped.
void PauseForKey(Installer& in) {
  TakeKey(in.con);  // a key typed during the archive's run must not skip the pause
  Tone(in.con, 1000, 3);
  SetCursor(in.con, 25, 70, 0);
  PrintText(in.con, kHitAnyKey, false);
  WaitChar(in.con);
}

}  // namespace

std::string ArchiveCommandLine(std::string_view archiveFile, std::string_view targetPath,
                               bool update) {
  std::string line(archiveFile);
  line += ' ';
  line += targetPath;
  line += "\\ ";
  if (update) line += kUpdateOption;
  return line;
}

// For "C:\LOG-KRX" this gives "COPY *.DOC C:\LOG-KRX".
std::string GuideCopyCommandLine(std::string_view targetPath) {
  return std::string(kCopyCommand) + std::string(kGuidePattern) + " " + std::string(targetPath);
}

// An empty target (the root) gives "\DXCC.LIB".
std::string TargetFilePath(std::string_view targetPath, std::string_view fileName) {
  std::string path(targetPath);
  path += '\\';
  path += fileName;
  return path;
}

// The package must be 1 to 4; PackageFor throws std::out_of_range otherwise.
void InstallPackage(Installer& in, int package) {
  const PackageRow& row = PackageFor(package);
  PrintAt(in.con, kStandbyMark, 25, 70, 0);
  // A missing archive ends the step quietly and leaves nothingFound as it was; a found one clears
  // it even if the user then declines.
  if (!dos::FileExists(in.dos, row.archiveFile)) return;
  in.state.nothingFound = false;

  DrawBox(in.con, 1, 80, 1, 25, 1, in.HighlightAttr, in.HighlightAttr, 0);
  if (!row.notice.empty()) PrintAt(in.con, row.notice, 6, 20, 0);
  PrintAt(in.con, std::string(kTargetText) + in.state.targetPath, 8, 20, 0);
  int install = 0;
  AskYesNo(in, 10, row.labelColumn, std::string(kInstallPrompt) + std::string(row.promptLabel),
           install);
  ClearScreen(in.con);
  // Declining returns before runName or anything in the target is touched.
  if (install == 0) return;
  if (row.setsRunName) in.state.runName = row.directoryWord;

  const std::string program = TargetFilePath(
      in.state.targetPath, std::string(row.directoryWord) + std::string(kProgramExtension));
  // The update question is asked only when the package's program, e.g. "C:\LOG-KRX\LOG-KRX.EXE",
  // is already in the target.
  const bool update = dos::FileExists(in.dos, program) && AskUpdate(in);
  RunCommand(in, ArchiveCommandLine(row.archiveFile, in.state.targetPath, update));

  if (dos::FileExists(in.dos, kGuidePattern)) {
    SetCursor(in.con, 24, 20);
    RunCommand(in, GuideCopyCommandLine(in.state.targetPath));
  }
  // The rename runs after the archive, so a DXCC.LIB it unpacked is moved aside.
  if (row.renamesDxccLibrary) RenameDxccLibrary(in);
  PauseForKey(in);
  // Only the LOG and JR rows name a batch file, so only they reach LauncherStep, and only after
  // the pause.
  if (!row.batchName.empty()) LauncherStep(in, package);
}

// Rows are in package order: package 1 is the first row.
const std::array<PackageRow, 4> PackageTable = {{
    {"LOGKRX.EXE", "LOG-KRX", "LOG-KRX", 20, "", "LOG", true, false},
    {"JRKRX.EXE", "JR-KRX", "JR-KRX", 20, "", "JR", true, false},
    {"RIGKRX.EXE", "RIG-KRX", "RIG-KRX", 20, "(Rig-KRX is used for KENWOOD radios only)", "", true,
     false},
    {"KRXUTIL.EXE", "DX-KRX", "REGISTERED USER utilities", 10, "", "", false, true},
}};

const PackageRow& PackageFor(int package) { return PackageTable.at(package - 1); }

}  // namespace krx::install
