// The DOS world: drives, current directories, path resolution, directory search, the DOS
// environment, and what messages say of the host side.
#include "dos/dos_world.h"

#include <time.h>

#include <algorithm>
#include <cstring>

#include "base/ascii_upper.h"
#include "dos/detail/drives.h"
#include "dos/detail/host_setup.h"
#include "dos/detail/world_notes.h"
#include "dos/dos_name.h"
#include "dos/dos_path.h"
#include "dos/drive.h"
#include "dos/wildcard.h"

namespace krx::dos {
namespace {

// Maps a letter of either case to 0..25; any other character, 0 included, names no drive.
std::optional<size_t> DriveIndex(char letter) {
  letter = AsciiUpper(letter);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return static_cast<size_t>(letter - 'A');
}

std::string DrivePrefix(char letter) { return std::string{letter, ':'}; }

// By name, ignoring case; names that differ only in case in the host's byte order.
void SortByName(std::vector<DirEntry>& entries) {
  // Compares the DOS upper-cased names first, so "b.txt" sorts after "A.TXT"; only names equal but
  // for case fall back to their bytes, which puts "A.TXT" before "a.txt".
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    const std::string upperA = UpperCaseDos(a.name), upperB = UpperCaseDos(b.name);
    return upperA != upperB ? upperA < upperB : a.name < b.name;
  });
}

}  // namespace

// A path applied to its drive: the letter given or the current one, that drive's object, and the
// parts left once "." and ".." are applied to the root or to the drive's current directory.
struct DosWorld::Target {
  char drive;
  const Drive* medium;
  std::vector<std::string> parts;  // normalised, below the root
  bool trailingSeparator;
};

namespace {

// Builds "cannot <operation> <path>: <reason>" and adds the host note in parentheses when there is
// one, e.g. "cannot change drive to Q:: invalid drive (Q: is not mounted; KRX_DRIVE_Q=<folder>
// mounts it)".
std::string RefusalLine(std::string_view operation, std::string_view dosPath,
                        std::string_view reason, std::string_view hostNote) {
  std::string line =
      "cannot " + std::string(operation) + " " + std::string(dosPath) + ": " + std::string(reason);
  if (!hostNote.empty()) line += " (" + std::string(hostNote) + ")";
  return line;
}

}  // namespace

DosError::DosError(std::string operation, std::string dosPath, std::string reason,
                   std::string hostNote)
    : std::runtime_error(RefusalLine(operation, dosPath, reason, hostNote)),
      operation_(std::move(operation)),
      dosPath_(std::move(dosPath)),
      reason_(std::move(reason)),
      hostNote_(std::move(hostNote)) {}

// The same line with another spelling of the path; operation, reason and note stay as they were
// thrown.
std::string DosError::Describe(std::string_view shownPath) const {
  return RefusalLine(operation_, shownPath, reason_, hostNote_);
}

namespace {

class DriveErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "drive"; }
  std::string message(int value) const override {
    switch (static_cast<DriveError>(value)) {
      case DriveError::kInvalidPath:
        return "invalid path";
      case DriveError::kInvalidDrive:
        return "invalid drive";
      case DriveError::kLeadsOutside:
        return "the path leads outside the drive";
      case DriveError::kInvalidName:
        return "invalid character in a DOS name";
    }
    // A value outside the enumeration still gets a message, with its number.
    return "drive error " + std::to_string(value);
  }
};

}  // namespace

std::error_code make_error_code(DriveError error) {
  // A single category object, so every code made here shares one category and compares equal by
  // value.
  static const DriveErrorCategory category;
  return {static_cast<int>(error), category};
}

std::string Resolved::DosPath() const { return DrivePrefix(drive) + JoinDirectory(parts); }

// The start place is chosen before any drive object is made, since ChooseStart may mount A: on the
// current directory. A mount with a refusal keeps its Mount, for messages, but gets no drive
// object, so that letter is not valid. Z: gets its command drive after the host drives are made.
DosWorld::DosWorld(const HostSetup& setup) : env_(DosEnvironmentFromHost(setup.environment)) {
  MountTable mounts = MountsFromSetup(setup);
  const StartPlace start = ChooseStart(mounts, setup.currentDirectory);
  for (size_t i = 0; i < mounts.size(); ++i) {
    if (!mounts[i]) continue;
    drives_[i].mount = std::make_shared<const Mount>(std::move(*mounts[i]));
    if (!drives_[i].mount->refusal.empty()) continue;
    drives_[i].medium =
        std::make_shared<HostDrive>(drives_[i].mount->root, drives_[i].mount->createWhenUsed);
  }
  drives_[kCommandDriveLetter - 'A'].medium = std::make_shared<CommandDrive>();
  current_ = start.drive;
  drives_[start.drive - 'A'].cwd = start.directory;
}

bool DosWorld::DriveValid(char letter) const {
  const auto index = DriveIndex(letter);
  // Valid only with a drive object whose Trouble is empty; a mounted drive that reports trouble is
  // still not valid.
  return index && drives_[*index].medium && drives_[*index].medium->Trouble().empty();
}

std::string DosWorld::DriveTrouble(char letter) const {
  const auto index = DriveIndex(letter);
  if (!index) return "no drive " + DrivePrefix(letter);
  const DriveState& state = drives_[*index];
  const char upper = static_cast<char>('A' + *index);
  // Checks in order: a refused mount setting, then no drive object, then the drive's own trouble,
  // worded by where its folder came from.
  if (state.mount && !state.mount->refusal.empty()) {
    return DrivePrefix(upper) + " cannot be used: " + state.mount->refusal;
  }
  if (!state.medium) {
    return DrivePrefix(upper) + " is not mounted; " + MountVariable(upper) + "=<folder> mounts it";
  }
  const std::string trouble = state.medium->Trouble();
  if (trouble.empty()) return {};
  // A mount is present here: the constructor makes a drive object without one only for Z:, and
  // CommandDrive's Trouble is always empty, which returned above.
  const MountOrigin& origin = state.mount->origin;
  switch (origin.kind) {
    case MountOrigin::Kind::kVariable:
      return origin.variable + " folder " + trouble;
    case MountOrigin::Kind::kDosBoxConfig:
      return "line " + std::to_string(origin.line) + " of " + origin.configFile.string() +
             " mounts " + DrivePrefix(upper) + " on " + trouble;
    default:
      return DrivePrefix(upper) + " folder " + trouble;
  }
}

// One line per drive that has a mount or a drive object, in letter order; letters with neither are
// left out, and a drive object without a mount is the built-in command drive.
std::vector<std::string> DosWorld::DriveOrigins() const {
  std::vector<std::string> lines;
  for (size_t i = 0; i < drives_.size(); ++i) {
    const DriveState& state = drives_[i];
    const std::string drive = DrivePrefix(static_cast<char>('A' + i));
    if (state.mount && !state.mount->refusal.empty()) {
      lines.push_back(drive + " cannot be used: " + state.mount->refusal);
    } else if (state.mount) {
      lines.push_back(drive + " " + state.mount->root.string() + " (" +
                      DescribeOrigin(state.mount->origin) + ")");
    } else if (state.medium) {
      lines.push_back(drive + " " + std::string(kCommandFileName) + " only (built in)");
    }
  }
  return lines;
}

char DosWorld::CurrentDrive() const { return current_; }

void DosWorld::ChangeDrive(char letter) {
  if (!DriveValid(letter)) {
    throw DosError("change drive to", DrivePrefix(letter),
                   make_error_code(DriveError::kInvalidDrive).message(), DriveTrouble(letter));
  }
  current_ = static_cast<char>('A' + *DriveIndex(letter));
}

std::string DosWorld::CurrentDirectory(char letter) const {
  // Letter 0 stands for the current drive; a character that names no drive gives the root, "\".
  const auto index = DriveIndex(letter == 0 ? current_ : letter);
  return JoinDirectory(index ? drives_[*index].cwd : std::vector<std::string>{});
}

std::string DosWorld::CurrentPath() const { return DrivePrefix(current_) + CurrentDirectory(); }

std::optional<DosWorld::Target> DosWorld::Parse(std::string_view dosPath) const {
  const auto parsed = ParseDosPath(dosPath);
  if (!parsed) return std::nullopt;
  // A path without a drive prefix uses the current drive; a relative path is applied to its own
  // drive's current directory, so "D:X" uses D:'s directory, not the current drive's.
  const char letter = parsed->drive != 0 ? parsed->drive : current_;
  const DriveState& state = drives_[*DriveIndex(letter)];
  if (!state.medium) return std::nullopt;
  return Target{
      letter, state.medium.get(),
      ApplyParts(parsed->absolute ? std::vector<std::string>{} : state.cwd, parsed->parts),
      parsed->trailingSeparator};
}

void DosWorld::ChangeDirectory(std::string_view dosPath) {
  const auto target = Parse(dosPath);
  // Any failure, a file in the way included, is reported as ENOENT; on success the parts Locate
  // found are stored upper-cased, not the text as typed.
  const auto where = target ? target->medium->Locate(target->parts) : std::nullopt;
  if (!where || where->kind != EntryKind::kDirectory) {
    throw DosError("change directory to", std::string(dosPath), std::strerror(ENOENT),
                   HostNote(*this, dosPath));
  }
  std::vector<std::string>& cwd = drives_[target->drive - 'A'].cwd;
  cwd.clear();
  for (const std::string& part : where->parts) cwd.push_back(UpperCaseDos(part));
}

std::optional<Resolved> DosWorld::Resolve(std::string_view dosPath) const {
  const auto target = Parse(dosPath);
  const auto where = target ? target->medium->Locate(target->parts) : std::nullopt;
  if (!where) return std::nullopt;
  return Resolved{target->drive, where->parts, where->kind, where->place};
}

std::vector<DirEntry> DosWorld::Find(std::string_view pattern, uint8_t attrMask) const {
  auto target = Parse(pattern);
  // The pattern's last part is the wildcard and the rest is the folder listed, so "C:\" or "KIT\",
  // which have no last name, find nothing.
  if (!target || target->parts.empty() || target->trailingSeparator) return {};
  const std::string name = std::move(target->parts.back());
  target->parts.pop_back();
  std::vector<DirEntry> found;
  // Hidden, system and directory entries are found only when the mask holds their bit; other
  // attributes never exclude an entry. With mask kHidden, a hidden file passes and a directory
  // does not.
  const uint8_t optional = kHidden | kSystem | kDirectory;
  for (DirEntry& entry : target->medium->List(target->parts)) {
    if ((entry.attr & optional & ~attrMask) == 0 && MatchesWildcard(name, entry.name)) {
      found.push_back(std::move(entry));
    }
  }
  SortByName(found);
  return found;
}

std::string DosWorld::GetEnv(std::string_view name) const {
  const auto it = env_.find(UpperCaseDos(name));
  return it == env_.end() ? std::string() : it->second;
}

void DosWorld::SetEnv(std::string_view name, std::string_view value) {
  if (value.empty()) {
    env_.erase(UpperCaseDos(name));
  } else {
    env_[UpperCaseDos(name)] = std::string(value);
  }
}

// Judges from the path alone: a malformed path, then a drive that is not valid with its trouble as
// the note, and any other failure is reported as kLeadsOutside.
Unresolved WhyUnresolved(const DosWorld& world, std::string_view dosPath) {
  const auto parsed = ParseDosPath(dosPath);
  if (!parsed) return {DriveError::kInvalidPath, {}};
  const char drive = parsed->drive != 0 ? parsed->drive : world.CurrentDrive();
  if (!world.DriveValid(drive)) return {DriveError::kInvalidDrive, world.DriveTrouble(drive)};
  return {DriveError::kLeadsOutside, {}};
}

std::string HostPathNote(const Resolved& where) {
  // A place on Z: has an empty host path and so gives no note.
  const std::filesystem::path path = where.place->drive->HostPath(*where.place);
  return path.empty() ? std::string() : "host path " + path.string();
}

std::string HostNote(const DosWorld& world, std::string_view dosPath) {
  if (const auto resolved = world.Resolve(dosPath)) return HostPathNote(*resolved);
  const Unresolved why = WhyUnresolved(world, dosPath);
  // Without a host note, the reason's own message stands in, e.g. "invalid path".
  return why.hostNote.empty() ? why.reason.message() : why.hostNote;
}

std::string DrivesSection(const DosWorld& world) {
  std::string text = "Drives, as a run started here has them:\n";
  for (const std::string& line : world.DriveOrigins()) text += "  " + line + "\n";
  return text +
         "Without KRX_DRIVE_C, C: is the folder that the [autoexec] section of the user's\n"
         "DOSBox configuration mounts as C:, from the first of these files that does so:\n"
         "  ~/.dosbox/dosbox-<version>.conf (the newest version)\n"
         "  ${XDG_CONFIG_HOME:-~/.config}/dosbox/dosbox-staging.conf\n"
         "  ~/.var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf\n"
         "and otherwise ${XDG_DATA_HOME:-~/.local/share}/krx/drive_c, made when first\n"
         "needed. A configuration that cannot be read, or that mounts C: on a folder that\n"
         "is missing or not given from the root, or on a disk image (imgmount), leaves C:\n"
         "unusable, and says why.\n";
}

bool FileExists(const DosWorld& world, std::string_view name) {
  if (name.empty()) return false;
  // Hidden and system files count and directories do not; with a wildcard name, any matching file
  // makes it true.
  for (const DirEntry& entry : world.Find(name, kHidden | kSystem)) {
    if ((entry.attr & kDirectory) == 0) return true;
  }
  return false;
}

bool DirectoryExists(const DosWorld& world, std::string_view path) {
  if (path.empty()) return false;
  // Roots are answered by the drive's validity, since Find needs a last part to match: "\" asks
  // about the current drive, and a three-character path with a colon second, such as "C:\", about
  // its own drive.
  if (path == "\\") return world.DriveValid(world.CurrentDrive());
  if (path.size() == 3 && path[1] == ':') return world.DriveValid(path[0]);
  for (const DirEntry& entry : world.Find(path, kHidden | kSystem | kDirectory)) {
    if ((entry.attr & kDirectory) != 0) return true;
  }
  return false;
}

std::tm DosWorld::LocalTime() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // To the nearest second, as a clock that shows whole seconds reads: 19:07:58.987 is 19:07:59.
  const std::time_t seconds = now.tv_sec + (now.tv_nsec >= 500'000'000 ? 1 : 0);
  std::tm local{};
  // localtime_r fills `local` in the host's time zone without touching shared state.
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace krx::dos
