// Unpacking a self-extracting program's archive into a target folder, entry by entry.
#include "shell/archive_extract.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/unique_fd.h"
#include "dos/atomic_file.h"
#include "shell/dos_path_text.h"
#include "shell/entry_name.h"
#include "shell/shell_texts.h"

namespace krx::shell {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlockSize = 64 * 1024;

struct Extraction {
  const dos::DosWorld& world;
  archive* reader;
  const dos::Resolved& target;
  UniqueFd targetFolder;
  bool replace;
  const Output& out;
  int unpacked = 0;
  bool trouble = false;
};

enum class Next { kGoOn, kStop };

void Report(Extraction& x, std::string_view what, std::string_view name, std::string_view why) {
  x.out(std::string(what) + std::string(name) + " - " + std::string(why));
  x.trouble = true;
}

std::string ArchiveError(archive* reader) {
  const char* text = archive_error_string(reader);
  return text ? Utf8ToCp437(text) : std::string(kUnreadableData);
}

// The host names below the target folder that the entry's parts lead to (existing names matched
// without case, as DOS does); nullopt when they would lead anywhere else.
std::optional<std::vector<std::string>> HostPartsBelow(const Extraction& x,
                                                       const std::vector<std::string>& parts) {
  const auto where = x.world.Resolve(JoinDosPath(x.target.DosPath(), JoinParts(parts)));
  if (!where) return std::nullopt;
  std::vector<std::string> hostParts;
  for (const fs::path& part : where->hostPath.lexically_relative(x.target.hostPath)) {
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    hostParts.push_back(part.native());
  }
  if (hostParts.size() != parts.size()) return std::nullopt;
  return hostParts;
}

bool IsLink(int folder, const std::string& name) {
  struct stat info {};
  return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// Opens the folder `parts` below the open folder `root` one level at a time, making the levels
// that are missing and never following a symbolic link, so nothing can lead out of `root`.
// Sets `error` (an errno value; ELOOP for a link in the way) when a level cannot be opened or
// made.
UniqueFd OpenFolderBelow(int root, std::span<const std::string> parts, int& error) {
  UniqueFd folder(fcntl(root, F_DUPFD_CLOEXEC, 0));
  for (const std::string& part : parts) {
    if (!folder.valid()) break;
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int next = openat(folder.get(), part.c_str(), flags);
    if (next < 0 && errno == ENOENT &&
        (mkdirat(folder.get(), part.c_str(), 0777) == 0 || errno == EEXIST)) {
      next = openat(folder.get(), part.c_str(), flags);
    }
    if (next < 0) {
      const int failure = errno;
      // errno is saved before IsLink, whose own call could change it; a link in the way is
      // reported as ELOOP whatever the failed open left in errno.
      error = IsLink(folder.get(), part) ? ELOOP : failure;
      return UniqueFd();
    }
    folder = UniqueFd(next);
  }
  // Only a failed duplicate of root leaves `folder` invalid here, since the loop breaks at once,
  // so errno still holds that failure.
  if (!folder.valid()) error = errno;
  return folder;
}

// A host path that leads to the open folder itself, whatever happens to the names on the way
// to it, so that the file written there cannot be redirected elsewhere.
fs::path PathThrough(int folder) { return fs::path("/proc/self/fd") / std::to_string(folder); }

// ELOOP marks a link in the path and is told as a refusal rather than as a system error text.
void ReportFolderError(Extraction& x, std::string_view what, std::string_view name, int error) {
  if (error == ELOOP) {
    Report(x, kRefused, name, kLinkInTheWay);
  } else {
    Report(x, what, name, std::strerror(error));
  }
}

// A folder entry only needs its levels opened or made; the descriptor returned is closed at once.
void MakeFolder(Extraction& x, const std::vector<std::string>& hostParts, std::string_view name) {
  int error = 0;
  if (!OpenFolderBelow(x.targetFolder.get(), hostParts, error).valid()) {
    ReportFolderError(x, kCannotMakeFolder, name, error);
  }
}

// A kept file is only told: unlike Report, it does not mark the run as troubled.
void ReportKept(Extraction& x, std::string_view name) {
  x.out("  " + std::string(name) + std::string(kNotReplaced));
}

Next UnpackFile(Extraction& x, const std::vector<std::string>& hostParts, std::string_view name) {
  int error = 0;
  // The last host part is the file's own name; the parts before it are the folders to open or
  // make.
  const std::span<const std::string> folderParts(hostParts.begin(), hostParts.size() - 1);
  const UniqueFd folder = OpenFolderBelow(x.targetFolder.get(), folderParts, error);
  if (!folder.valid()) {
    ReportFolderError(x, kCannotWrite, name, error);
    return Next::kGoOn;
  }
  const std::string& fileName = hostParts.back();
  struct stat existing {};
  // The existing name is looked at without following a link: a folder there blocks the file, and
  // any other existing entry is kept unless `replace` is set.
  if (fstatat(folder.get(), fileName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      Report(x, kRefused, name, kFolderInTheWay);
      return Next::kGoOn;
    }
    if (!x.replace) {
      ReportKept(x, name);
      return Next::kGoOn;
    }
  }

  // The path goes through the folder's open descriptor, so the file lands in the folder checked
  // above even if names along the way change meanwhile.
  dos::AtomicFile file(PathThrough(folder.get()) / fileName);
  std::array<char, kBlockSize> block;
  for (;;) {
    const la_ssize_t got = archive_read_data(x.reader, block.data(), block.size());
    // A read of zero bytes means the entry's data is complete.
    if (got == 0) break;
    if (got < 0) {
      Report(x, kArchiveDamaged, name, ArchiveError(x.reader));
      // ARCHIVE_FATAL means the reader can go no further, so the entry loop stops; a lesser error
      // skips only this entry.
      return got == ARCHIVE_FATAL ? Next::kStop : Next::kGoOn;
    }
    // A failed write ends the loop; the file's own state then carries the error into the check
    // below.
    if (!file.Write(std::string_view(block.data(), static_cast<std::size_t>(got)))) break;
  }
  // With `replace` off, Commit is asked to keep an existing file, so one that appeared after the
  // fstatat check is kept as well; that shows as EEXIST and is told as kept rather than failed.
  if (file.ok() && file.Commit(x.replace ? dos::IfExists::kReplace : dos::IfExists::kKeep)) {
    ++x.unpacked;
    x.out(std::string(kUnpacked) + std::string(name));
  } else if (file.error() == EEXIST && !x.replace) {
    ReportKept(x, name);
  } else {
    Report(x, kCannotWrite, name, file.ErrorText());
  }
  return Next::kGoOn;
}

// Checks run in order: unreadable name, name rules, link, special type, then where the name
// resolves; no folder is touched until all have passed.
Next UnpackEntry(Extraction& x, archive_entry* entry) {
  const char* utf8Name = archive_entry_pathname(entry);
  if (!utf8Name) {
    Report(x, kRefused, "", kUnreadableName);
    return Next::kGoOn;
  }
  // The name is turned into code page 437 first, so it is checked and reported in the same form
  // DOS names take.
  const std::string rawName = Utf8ToCp437(utf8Name);
  const EntryPath path = CheckEntryName(rawName);
  if (!path.refusal.empty()) {
    Report(x, kRefused, rawName, path.refusal);
    return Next::kGoOn;
  }
  const std::string name = JoinParts(path.parts);
  const mode_t type = archive_entry_filetype(entry);
  // Hard links are refused along with symbolic links.
  if (archive_entry_hardlink(entry) || type == AE_IFLNK) {
    Report(x, kRefused, name, kLinkEntry);
    return Next::kGoOn;
  }
  if (type != AE_IFREG && type != AE_IFDIR) {
    Report(x, kRefused, name, kSpecialEntry);
    return Next::kGoOn;
  }
  const auto hostParts = HostPartsBelow(x, path.parts);
  if (!hostParts) {
    Report(x, kRefused, name, kOutsideTarget);
    return Next::kGoOn;
  }
  if (type == AE_IFDIR) {
    MakeFolder(x, *hostParts, name);
    return Next::kGoOn;
  }
  return UnpackFile(x, *hostParts, name);
}

}  // namespace

// Returns 1 when the target folder cannot be opened, when any entry was refused or failed, when
// the archive is damaged or when its end is missing; otherwise 0.
int ExtractArchive(const dos::DosWorld& world, SfxArchive& archive, const dos::Resolved& target,
                   bool replace, const Output& out) {
  Extraction x{world, archive.reader.get(), target, UniqueFd(), replace, out};
  // Every later open is made relative to this descriptor, so all writes stay below the folder
  // opened here.
  x.targetFolder = UniqueFd(open(target.hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!x.targetFolder.valid()) {
    out(std::string(kPathNotFound) + target.DosPath());
    return 1;
  }
  bool damaged = false;
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(x.reader, &entry);
    if (status == ARCHIVE_EOF) break;
    // Statuses below ARCHIVE_WARN end the loop as damage; a warning lets the entry be unpacked.
    if (status < ARCHIVE_WARN) {
      out(std::string(kArchiveDamaged) + ArchiveError(x.reader));
      damaged = true;
      break;
    }
    if (UnpackEntry(x, entry) == Next::kStop) break;
  }
  // A missing end is told only when no damage was told already, but it fails the run either way.
  if (archive.endMissing && !damaged) out(std::string(kArchiveDamaged) + std::string(kEndMissing));
  // The count line is printed however the loop ended.
  out(std::string(kCountIndent) + std::to_string(x.unpacked) + std::string(kFilesUnpacked));
  return x.trouble || damaged || archive.endMissing ? 1 : 0;
}

}  // namespace krx::shell
