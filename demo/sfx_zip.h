// Self-extracting archives for the demo: a DOS program followed by ZIP data.
#pragma once

#include <string>
#include <vector>

namespace krx::demo {

struct PackedFile {
  std::string name;  // as stored in the archive
  std::string bytes;
};

// A DOS stub that tells whoever runs the archive under DOS to use the installer, followed by a
// ZIP archive of the files (deflated, dated `mtime`).
std::string SelfExtractingZip(const std::vector<PackedFile>& files, long mtime);

}  // namespace krx::demo
