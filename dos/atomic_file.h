// A file written under a temporary name in its final folder and renamed into place only when
// complete, so a failure never leaves a half-written file or destroys the old one.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <memory>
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

// When a new file's data reaches the disk: before it takes its name, or with the one flush the
// command ends with (DosWorld::FlushWrites). A file that replaces another is always flushed first.
enum class Flush { kNow, kWithCommand };

class AtomicFile {
 public:
  // Opens a temporary file in `folder` that takes the name `name` on Commit. Check error().
  AtomicFile(std::shared_ptr<const HostFolder> folder, std::string name);
  // The same in a folder that was to be opened: one that could not be makes a file that has
  // failed with the folder's error.
  AtomicFile(HostResult<HostFolder> folder, std::string name);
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
  // The modification time the file gets; otherwise the time it was written.
  void SetModificationTime(timespec time) { modified_ = time; }

  // Flushes the file to disk as `flush` says and gives it its name. With IfExists::kKeep an
  // existing file of that name is never replaced (EEXIST); a read-only one is never replaced
  // either (EACCES), as DOS refuses to overwrite one. On failure the temporary file is removed.
  std::error_code Commit(IfExists ifExists, Flush flush = Flush::kNow);

 private:
  void Open();
  std::error_code Fail(std::error_code error);
  void Discard();

  std::shared_ptr<const HostFolder> folder_;
  std::string name_;
  std::string temporary_;  // empty once removed or committed
  UniqueFd file_;
  std::error_code error_;
  std::optional<mode_t> mode_;
  std::optional<timespec> modified_;
};

}  // namespace krx::dos
