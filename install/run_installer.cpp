// The installer's main sequence: start-up, the target-directory loop, the package loop, and the
// one place where every way the run ends becomes its exit status (and, after a success, the line
// that tells how to start the installed program in DOSBox).
#include <algorithm>

#include "base/ascii_upper.h"
#include "base/cp437.h"
#include "console/console.h"
#include "install/detail/steps.h"
#include "install/installer.h"

namespace krx::install {
namespace {

constexpr std::string_view kStandby = " Standby... ";
constexpr std::string_view kNotFound = "KRX Software files not on ";
constexpr std::string_view kDefaultDisk = "C:";
constexpr std::string_view kLogDirectory = "\\LOG-KRX";
constexpr std::string_view kRigDirectory = "\\RIG-KRX";
constexpr int kPackages = 4;

bool WantsMonochrome(const Installer& in) {
  if (in.con.settings.displayInfo.screenMemory == ScreenMemory::Monochrome) return true;
  return std::ranges::any_of(in.commandTail, [](char ch) { return ch == 'M' || ch == 'm'; });
}

// The log packages are the common case; a kit with only the radio package installs under its
// own name.
std::string DefaultDirectory(const Installer& in) {
  bool anyLogPackage = false;
  for (std::string_view archive : {"LOGKRX.EXE", "JRKRX.EXE", "KRXUTIL.EXE"}) {
    anyLogPackage |= dos::FileExists(in.dos, archive);
  }
  return std::string(anyLogPackage ? kLogDirectory : kRigDirectory);
}

}  // namespace

void StartInstaller(Installer& in) {
  InitConsole(in.con);
  in.NormalAttr = 112;
  in.HighlightAttr = 31;
  ShowStandby(in);
  if (WantsMonochrome(in)) {
    in.NormalAttr = 7;
    in.HighlightAttr = 112;
  }
  in.state.targetDisk = kDefaultDisk;
  in.state.targetDir = DefaultDirectory(in);
}

namespace {

void EnsureTargetDirectory(Installer& in) {
  while (!dos::DirectoryExists(in.dos, in.state.targetPath) && !in.state.targetDir.empty()) {
    OfferNewDirectory(in);
  }
}

// Where the archives were looked for, in the host's terms, for the not-found ending.
std::string NothingFoundReason(const Installer& in) {
  const std::string folder = in.dos.CurrentPath();
  const std::string note = dos::HostNote(in.dos, folder);
  std::string archives;
  for (const PackageRow& row : PackageTable) {
    archives += (archives.empty() ? "" : ", ") + std::string(row.archiveFile);
  }
  return "no package archive in " + Cp437ToUtf8(folder) + (note.empty() ? "" : " (" + note + ")") +
         ": looked for " + archives;
}

ProgramEnding RunMainSequence(Installer& in) {
  StartInstaller(in);
  ShowTitleScreen(in);
  ShowWelcomeScreen(in);
  AskTargetLocation(in);
  EnsureTargetDirectory(in);

  in.state.nothingFound = true;
  for (int package = 1; package <= kPackages; ++package) InstallPackage(in, package);
  if (in.state.nothingFound) {
    PrintAt(in.con, std::string(kNotFound) + in.dos.CurrentPath(), 24, 1, in.HighlightAttr);
    SetCursor(in.con, 24, 1);
    return ProgramEnding{kExitNothingFound, {NothingFoundReason(in)}};
  }
  FinishInstall(in);
  return ProgramEnding{in.failedCommands.empty() ? kExitNormal : kExitIncomplete, {}};
}

}  // namespace

void ShowStandby(Installer& in) { PrintAt(in.con, kStandby, 25, 69, in.NormalAttr); }

namespace {

// How the run ended, before the failed commands are told.
ProgramEnding Ending(Installer& in) {
  try {
    return RunMainSequence(in);
  } catch (const ProgramEnd& end) {
    if (end.message.empty()) return ProgramEnding{.status = end.status};
    return ProgramEnding{.status = end.status, .messages = {end.message}};
  } catch (const dos::DosError& failure) {
    return ProgramEnding{kExitFileSystemError, {failure.Describe(Cp437ToUtf8(failure.dosPath()))}};
  } catch (const Interrupted& stop) {
    return ProgramEnding{128 + stop.signal, {}};
  } catch (const std::exception& unforeseen) {
    return ProgramEnding{kExitFileSystemError, {unforeseen.what()}};
  }
}

}  // namespace

ProgramEnding RunInstaller(Installer& in) {
  // Whatever ended the run, the commands that failed before are told first, in their order, so
  // that no failure is lost behind the one that ended it.
  ProgramEnding ending = Ending(in);
  std::vector<std::string> lines = FailureReport(in.failedCommands);
  for (const std::string& failure : in.printerRetries) {
    lines.push_back("printer failed, tried again: " + failure);
  }
  lines.insert(lines.end(), ending.messages.begin(), ending.messages.end());
  ending.messages = std::move(lines);
  // The success box has left the target current and named what to type there.
  if (ending.status == kExitNormal) {
    ending.output = {in.dos.DosBoxStartLine(AsciiUpper(in.state.runName))};
  }
  return ending;
}

}  // namespace krx::install
