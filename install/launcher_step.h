// The launcher batch files of the log packages: the lines they hold, and the SAM questions.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "install/installer.h"

namespace krx::install {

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

}  // namespace krx::install
