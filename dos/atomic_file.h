// A file written under a temporary name in its final folder and renamed into place only when
// complete, so a failure never leaves a half-written file or destroys the old one.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/unique_fd.h"
#include "dos/host_error.h"
#include "dos/host_folder.h"

namespace krx::dos {

// Every temporary file's name starts with this, so a leftover is easy to recognise.
inline constexpr std::string_view kTemporaryPrefix = ".krx-tmp-";

enum class IfExists { kReplace, kKeep };

class AtomicFile {
 public:
  // Opens a temporary file in `folder` that takes the name `name` on Commit; a folder that
  // could not be opened makes a file that has failed with the folder's error. Check error().
  AtomicFile(const HostResult<HostFolder>& folder, std::string name);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~AtomicFile();

  // The first failure; once there is one, every later call fails with it.
  std::error_code error() const { return error_; }

  std::error_code Write(std::string_view bytes);
  // The permission bits the file gets; otherwise those of the file it replaces, or the usual
  // ones for a new file (0666 less the umask).
  void SetMode(mode_t mode) { mode_ = mode; }

  // Flushes the file to disk and gives it its name. With IfExists::kKeep an existing file of
  // that name is never replaced (EEXIST); a read-only one is never replaced either (EACCES), as
  // DOS refuses to overwrite one. On failure the temporary file is removed.
  std::error_code Commit(IfExists ifExists);

 private:
  std::error_code Fail(std::error_code error);
  void Discard();

  HostFolder folder_;
  std::string name_;
  std::string temporary_;  // empty once removed or committed
  UniqueFd file_;
  std::error_code error_;
  std::optional<mode_t> mode_;
};

}  // namespace krx::dos
