// The command lines and file names that installing one package uses.
#pragma once

#include <string>
#include <string_view>

namespace krx::install {

// The archive run: archive, blank, target, backslash, blank, and " -o" when updating.
std::string ArchiveCommandLine(std::string_view archiveFile, std::string_view targetPath,
                               bool update);
// Copies the user's guides from the distribution folder into the target.
std::string GuideCopyCommandLine(std::string_view targetPath);
// A file directly inside the target directory ("C:\LOG-KRX" + "LOG.BAT").
std::string TargetFilePath(std::string_view targetPath, std::string_view fileName);

}  // namespace krx::install
