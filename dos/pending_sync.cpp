// Flushing each file system a command wrote new files to, once.
#include "dos/pending_sync.h"

namespace krx::dos {

void PendingSync::Add(const HostFolder& folder) {
  const HostResult<struct stat> status = folder.Status(".");
  if (!status.ok() || folders_.contains(status.value.st_dev)) return;
  HostResult<HostFolder> copy = folder.Duplicate();
  if (copy.ok()) folders_.emplace(status.value.st_dev, std::move(copy.value));
}

std::error_code PendingSync::Flush() {
  std::error_code first;
  for (const auto& [device, folder] : folders_) {
    if (const std::error_code error = folder.SyncFileSystem(); error && !first) first = error;
  }
  folders_.clear();
  return first;
}

}  // namespace krx::dos
