// What the installer's steps give one another beyond installer.h, and what their tests check on
// its own: the package table and the command lines of a package, the pure parts of the location
// dialog, the launcher batch files, and the plain characters of a printed guide.
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "install/installer.h"

namespace krx::install {

// The packages.
struct PackageRow {
  std::string_view archiveFile;    // self-extracting archive in the distribution folder
  std::string_view directoryWord;  // also the package's program: the word followed by ".EXE"
  std::string_view promptLabel;    // what "Do you want to install " names
  int labelColumn;                 // column of the install question
  std::string_view notice;         // shown above the target line; empty for none
  std::string_view batchName;      // launcher batch file's base name; empty for none
  bool setsRunName;                // the completion screen names this package's program
  bool renamesDxccLibrary;         // the package's DXCC.LIB takes the name DXCC.OLD
};

extern const std::array<PackageRow, 4> PackageTable;

// The row of package number 1 to 4.
const PackageRow& PackageFor(int package);

// The archive run: archive, blank, target, backslash, blank, and " -o" when updating.
std::string ArchiveCommandLine(std::string_view archiveFile, std::string_view targetPath,
                               bool update);
// Copies the user's guides from the distribution folder into the target.
std::string GuideCopyCommandLine(std::string_view targetPath);
// A file directly inside the target directory ("C:\LOG-KRX" + "LOG.BAT").
std::string TargetFilePath(std::string_view targetPath, std::string_view fileName);

// The location dialog.
// The DIRECTORY entry as the installer uses it: blanks become "_", a leading "\" is added, a
// trailing "\" is dropped, and "\" alone (the root) becomes the empty text.
std::string NormaliseTargetDir(std::string_view entry);

// The first-level directory below the drive's root that `targetPath` lies in ("C:\HAM" for
// "C:\HAM\LOG"); empty when the target is itself at the first level.
std::string FirstLevelParent(std::string_view targetPath);

// The launcher batch files of the log packages: the lines they hold, and the SAM questions.
// The answers of the SAM questions, as the user gave them.
struct SamSetup {
  bool onCdRom = false;
  std::string cdLetter;       // only its first character counts
  bool apiOnHardDisk = true;  // always true when not on CD-ROM
  std::string apiDir;         // as typed when on the hard disk; a "\" is added when missing
};

// The SAM branch of LauncherStep: asks where the SAM programs are and writes the batch file.
void WriteSamBatch(Installer& in);

// The batch file without SAM: the log program, around it BUCKTSR when BuckMaster is used.
std::vector<std::string> PlainBatchLines(std::string_view batchName, bool buckMaster);
// The batch file that loads the SAM API program, runs the log program and unloads it.
std::vector<std::string> SamBatchLines(const InstallState& state, const SamSetup& sam,
                                       const std::tm& now);

// How a guide line reaches a printer that cannot print the PC's line-drawing characters.
// The plain character printed for a code page 437 byte: horizontal line pieces become "-",
// double horizontal pieces "=", the other line pieces "|", and every other code from 128 up a
// blank. Codes below 128 are printed as they are.
char PlainPrintChar(unsigned char code);

// The line with every byte replaced by its plain character; the length is kept.
std::string PlainPrintLine(std::string_view line);

}  // namespace krx::install
