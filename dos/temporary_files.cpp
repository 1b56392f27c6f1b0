// A fixed table of live temporary files, usable from a signal handler.
#include "dos/temporary_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

namespace krx::dos {
namespace {

enum SlotState : int { kFree, kFilling, kLive };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

// A handful is plenty: a file is written at a time, and a signal handler cannot allocate.
std::array<Slot, 16> slots;

}  // namespace

bool RegisterTemporaryFile(const std::filesystem::path& path) {
  if (path.native().size() >= PATH_MAX) return false;
  for (Slot& slot : slots) {
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slot.path, path.c_str(), path.native().size() + 1);
    slot.state.store(kLive);
    return true;
  }
  return false;
}

void UnregisterTemporaryFile(const std::filesystem::path& path) {
  for (Slot& slot : slots) {
    if (slot.state.load() == kLive && path.native() == slot.path) {
      slot.state.store(kFree);
      return;
    }
  }
}

void RemoveLiveTemporaryFiles() {
  for (Slot& slot : slots) {
    int expected = kLive;
    if (slot.state.compare_exchange_strong(expected, kFilling)) {
      unlink(slot.path);
      slot.state.store(kFree);
    }
  }
}

}  // namespace krx::dos
