// The host paths behind entries, for tests.
#include "dos/host_path_of.h"

#include "dos/host_drive.h"

namespace krx::dos {
namespace {

std::filesystem::path PathOf(const std::shared_ptr<const HostPlace>& place) {
  return place ? place->drive->HostPathOf(*place) : std::filesystem::path();
}

}  // namespace

std::filesystem::path HostPathOf(const DirEntry& entry) { return PathOf(entry.place); }
std::filesystem::path HostPathOf(const Resolved& resolved) { return PathOf(resolved.place); }

}  // namespace krx::dos
