// For tests and fuzz targets that check the host side of the DOS world: the host path an entry or
// a resolved path stands for. The programs never need it: they hand entries back to the world.
#pragma once

#include <filesystem>

#include "dos/dos_world.h"

namespace krx::dos {

// Empty on the virtual drive Z:.
std::filesystem::path HostPathOf(const DirEntry& entry);
std::filesystem::path HostPathOf(const Resolved& resolved);

}  // namespace krx::dos
