// The four packages of the suite, in the order the installer offers them.
#pragma once

#include <array>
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

}  // namespace krx::install
