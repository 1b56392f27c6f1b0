// COPY: copies files matching a name or wildcard into a folder or onto a file.
#include "shell/copy_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/unique_fd.h"
#include "dos/atomic_file.h"
#include "shell/dos_path_text.h"
#include "shell/shell_texts.h"

namespace krx::shell {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::string_view kCurrentFolder = ".";

bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat first {
  }, second{};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Copies the bytes of `from` to a new file `to`; empty on success, else why it failed.
std::string CopyBytes(const fs::path& from, const fs::path& to) {
  const UniqueFd source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!source.valid()) return std::strerror(errno);
  dos::AtomicFile copy(to);
  std::array<char, kBlockSize> block;
  for (;;) {
    const ssize_t got = read(source.get(), block.data(), block.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    if (!copy.Write(std::string_view(block.data(), static_cast<std::size_t>(got)))) break;
  }
  if (!copy.ok() || !copy.Commit(dos::IfExists::kReplace)) return copy.ErrorText();
  return {};
}

int Finish(const Output& out, int copied, bool trouble) {
  out(std::string(kCountIndent) + std::to_string(copied) + std::string(kFilesCopied));
  return trouble ? 1 : 0;
}

}  // namespace

int CopyCommand(dos::DosWorld& world, std::span<const std::string> args, const Output& out) {
  if (args.empty()) {
    out(kRequiredParameterMissing);
    return 1;
  }
  if (args.size() > 2) {
    out(std::string(kTooManyParameters) + args[2]);
    return 1;
  }
  const std::string& source = args[0];
  const std::string target = args.size() == 2 ? args[1] : std::string(kCurrentFolder);

  const std::vector<dos::DirEntry> sources = world.Find(source, 0);
  if (sources.empty()) {
    out(std::string(kFileNotFound) + source);
    return Finish(out, 0, true);
  }
  const auto where = world.Resolve(WithoutTrailingSeparators(target));
  if (!where) {
    out(std::string(kPathNotFound) + target);
    return Finish(out, 0, true);
  }
  if (where->hostPath.empty()) {
    out(std::string(kAccessDenied) + target);
    return Finish(out, 0, true);
  }
  std::error_code ignored;
  const bool intoFolder = fs::is_directory(where->hostPath, ignored);
  if (!intoFolder && IsPathSeparator(target.back())) {
    out(std::string(kPathNotFound) + target);
    return Finish(out, 0, true);
  }
  if (!intoFolder && sources.size() > 1) {
    out(std::string(kSeveralOntoOne) + target);
    return Finish(out, 0, true);
  }

  int copied = 0;
  bool trouble = false;
  for (const dos::DirEntry& file : sources) {
    const std::string shown = std::string(FolderPrefix(source)) + file.name;
    out(shown);
    const auto destination =
        intoFolder ? world.Resolve(JoinDosPath(where->DosPath(), file.name)) : where;
    if (!destination) {
      out(std::string(kPathNotFound) + JoinDosPath(target, file.name));
      trouble = true;
      continue;
    }
    if (SameFile(file.hostPath, destination->hostPath)) {
      out(kCopiedOntoItself);
      trouble = true;
      continue;
    }
    if (const std::string failure = CopyBytes(file.hostPath, destination->hostPath);
        !failure.empty()) {
      out(std::string(kCannotCopy) + shown + " - " + failure);
      trouble = true;
      continue;
    }
    ++copied;
  }
  return Finish(out, copied, trouble);
}

}  // namespace krx::shell
