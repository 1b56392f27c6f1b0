// The four packages of the suite, in the order the installer offers them, and the command lines
// and file names that installing one package uses.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace krx::install {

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

}  // namespace krx::install
