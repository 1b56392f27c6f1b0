// A file written under a temporary name in its final folder and renamed into place only when
// complete, so a failure never leaves a half-written file or destroys the old one.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace krx::dos {

enum class IfExists { kReplace, kKeep };

class AtomicFile {
 public:
  // Opens a temporary file in the folder of `target` (a host path). Check ok().
  explicit AtomicFile(std::filesystem::path target);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~AtomicFile();

  // False once anything failed; error() then holds the errno of the first failure.
  bool ok() const { return error_ == 0; }
  int error() const { return error_; }
  std::string ErrorText() const;

  bool Write(std::string_view bytes);
  // The permission bits the file gets; otherwise those of the file it replaces, or the usual
  // ones for a new file (0666 less the umask).
  void SetMode(mode_t mode) { mode_ = mode; }

  // Flushes the file to disk and gives it the target's name. With IfExists::kKeep an existing
  // target is never replaced (EEXIST); a read-only target is never replaced either (EACCES),
  // as DOS refuses to overwrite one. False on failure; the temporary file is then removed.
  bool Commit(IfExists ifExists);

 private:
  bool Fail(int error);
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  int error_ = 0;
  std::optional<mode_t> mode_;
};

}  // namespace krx::dos
