// New files written without a flush of their own, and the one flush per file system that a
// command ends with: data reaches the disk once per command rather than once per file.
#pragma once

#include <sys/types.h>

#include <map>

#include "dos/host_error.h"
#include "dos/host_folder.h"

namespace krx::dos {

class PendingSync {
 public:
  // Notes that `folder`'s file system holds new data still to be flushed.
  void Add(const HostFolder& folder);
  // Flushes every file system noted since the last flush; the first failure, if any.
  std::error_code Flush();

 private:
  std::map<dev_t, HostFolder> folders_;  // one folder on each file system
};

}  // namespace krx::dos
