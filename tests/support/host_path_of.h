// For tests and fuzz targets that check the host side of the DOS world: the host path an entry or
// a resolved path stands for. The programs never need it: they hand entries back to the world.
#pragma once

#include <filesystem>

#include "dos/dos_world.h"
#include "dos/drive.h"

namespace krx::dos {

// Empty on the virtual drive Z:.
inline std::filesystem::path HostPathOf(const DirEntry& entry) {
  return entry.place->drive->HostPath(*entry.place);
}
inline std::filesystem::path HostPathOf(const Resolved& resolved) {
  return resolved.place->drive->HostPath(*resolved.place);
}

}  // namespace krx::dos
