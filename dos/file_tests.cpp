// The installer's two quiet tests: does a file, does a directory exist.
#include "dos/dos_world.h"

namespace krx::dos {

bool FileExists(const DosWorld& world, std::string_view name) {
  if (name.empty()) return false;
  for (const DirEntry& entry : world.Find(name, kHidden | kSystem)) {
    if ((entry.attr & kDirectory) == 0) return true;
  }
  return false;
}

bool DirectoryExists(const DosWorld& world, std::string_view path) {
  if (path.empty()) return false;
  if (path == "\\") return world.DriveValid(world.CurrentDrive());
  if (path.size() == 3 && path[1] == ':') return world.DriveValid(path[0]);
  for (const DirEntry& entry : world.Find(path, kHidden | kSystem | kDirectory)) {
    if ((entry.attr & kDirectory) != 0) return true;
  }
  return false;
}

}  // namespace krx::dos
