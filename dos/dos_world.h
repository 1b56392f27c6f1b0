// The DOS world on the host: drives mounted on host folders, DOS paths, the current drive and
// directories, directory search, file operations and the DOS environment.
//
// dos/ is the one owner of host files: the layers above get entries, resolved paths and file
// objects, never a host path, and no DOS path can name a host file outside the mounted folders.
//
// Failures (see dos/result.h): the changes a program cannot go on without throw DosError; the
// writes a command makes (CopyFile, WriteBelow) give their failure back as a value; questions
// (Resolve, Find, OpenFile, ...) answer with an empty result.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dos/result.h"

namespace krx::dos {

// A file-system operation the system refused: what was tried, on which DOS path, and why; and,
// for a message the DOS screen cannot give, what the host side says: the host path, or the host
// folder or setting behind a drive that cannot be used (empty when there is nothing to add).
class DosError : public std::runtime_error {
 public:
  DosError(std::string operation, std::string dosPath, std::string reason,
           std::string hostNote = {});
  const std::string& operation() const { return operation_; }
  const std::string& dosPath() const { return dosPath_; }
  const std::string& reason() const { return reason_; }
  const std::string& hostNote() const { return hostNote_; }
  // The whole refusal in one line, the DOS path given as `shownPath` (what() has it as it is).
  std::string Describe(std::string_view shownPath) const;

 private:
  std::string operation_, dosPath_, reason_, hostNote_;
};

// Directory entry attributes.
enum Attr : uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolume = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
};

enum class EntryKind { kMissing, kFile, kDirectory };

// Where an entry lies on its drive; only the drive reads it (see dos/drive.h).
struct Place;

struct DirEntry {
  std::string name;  // CP437, as the host names it (case kept)
  uint8_t attr = 0;
  uint64_t size = 0;
  std::shared_ptr<const Place> place;
};

// Where a DOS path leads.
struct Resolved {
  char drive = 'C';                // 'A'..'Z'
  std::vector<std::string> parts;  // CP437 parts below the drive root, matched case-insensitively
                                   // against existing names; a part not found is kept as given
  EntryKind kind = EntryKind::kMissing;  // what is there now (a link inside the drive followed)
  std::shared_ptr<const Place> place;
  std::string DosPath() const;  // "C:\HAM\LOG"
};

// Host environment the world is made from (injected for tests).
struct HostSetup {
  std::map<std::string, std::string> environment;  // the host's variables
  std::filesystem::path currentDirectory;          // the host's current directory
};
HostSetup HostSetupFromProcess();

class Drive;
class ReadOnlyFile;
class Writer;
struct Mount;

class DosWorld {
 public:
  explicit DosWorld(const HostSetup& setup);

  // Drives.
  bool DriveValid(char letter) const;
  // Why a drive cannot be used, for messages: not mounted (and the variable that mounts it), or
  // its host folder, the setting that names it and the system's reason; empty when it is valid.
  std::string DriveTrouble(char letter) const;
  // One line per drive, saying where it is on the host and what mounted it, e.g. "C: /home/u/dos
  // (DOSBox configuration /home/u/.dosbox/dosbox-0.74-3.conf, line 12)"; for --help.
  std::vector<std::string> DriveOrigins() const;
  // The shell command that starts the user's DOSBox in the current drive and directory and runs
  // `command` there: C: mounted on the same folder (unless the user's DOSBox configuration is
  // what mounts it here), the drive and directory changed to, each part quoted for the shell.
  std::string DosBoxStartLine(std::string_view command) const;
  char CurrentDrive() const;
  void ChangeDrive(char letter);  // throws DosError
  // "\" or "\KIT\SUB" for a drive (0: current drive): the current directory, upper case as stored.
  std::string CurrentDirectory(char letter = 0) const;
  // "A:\" or "C:\KIT": the current drive and directory as the system reports them.
  std::string CurrentPath() const;
  void ChangeDirectory(std::string_view dosPath);  // throws DosError

  // Path resolution; nullopt when the drive is not valid or the path is malformed or would
  // lead outside the drive's folder (a link out of it).
  std::optional<Resolved> Resolve(std::string_view dosPath) const;

  // Entries matching a name or wildcard pattern (`*`, `?` in the last part, `*.*` every name),
  // sorted by name. Ordinary and read-only files are always included; hidden, system and
  // directory entries only when their bit is in `attrMask`. Never throws: an error is no match.
  std::vector<DirEntry> Find(std::string_view pattern, uint8_t attrMask) const;
  // Every entry of a folder (hidden ones and directories included), sorted by name; empty when
  // the path names no folder.
  std::vector<DirEntry> ListDirectory(std::string_view dosFolder) const;

  // Opens a file Find or ListDirectory gave for reading; null when it cannot be opened (a
  // folder, a file without read permission, one gone since, or the virtual COMMAND.COM).
  std::shared_ptr<const ReadOnlyFile> OpenFile(const DirEntry& file) const;
  // True when the entry and the resolved path are one host file (under any names).
  bool SameFile(const DirEntry& file, const Resolved& other) const;

  // Makes one directory, under a name DOS accepts. Throws DosError.
  void MakeDirectory(std::string_view dosPath);
  void Rename(std::string_view from, std::string_view to);  // never replaces; throws DosError
  // Writes a text file of CR LF lines through a temporary name in the same folder, then renames
  // it into place (replacing an old file only once the new one is complete). Throws DosError.
  void WriteTextFile(std::string_view dosPath, const std::vector<std::string>& lines);
  // A writer below the existing folder `folder`, or beside the entry `entry` (in the folder that
  // holds it), from the drive it is on; a drive that takes no writes refuses (EROFS).
  Result<std::unique_ptr<Writer>> WriteBelow(const Resolved& folder) const;
  Result<std::unique_ptr<Writer>> WriteBeside(const Resolved& entry) const;
  // Copies a file through `into` as `name` (a file name DOS accepts; an old file there is replaced
  // only once the copy is complete), keeping its time. `betweenBlocks` is called after each block;
  // what it throws ends the copy, leaving no trace of it.
  std::error_code CopyFile(const DirEntry& from, Writer& into, std::string_view name,
                           const std::function<void()>& betweenBlocks = {}) const;
  // New files from copying and unpacking reach the disk here, once per command rather than once
  // per file (a file that replaces another is flushed before it does). The first failure.
  std::error_code FlushWrites();

  // DOS environment (names upper case).
  std::string GetEnv(std::string_view name) const;  // empty when not set
  void SetEnv(std::string_view name, std::string_view value);

  // The current local date and time, to the nearest second.
  std::tm LocalTime() const;

 private:
  struct DriveState {
    std::shared_ptr<const Drive> medium;  // null: not mounted, or it cannot be used
    std::shared_ptr<const Mount> mount;   // where its host folder comes from; null for Z:
    std::vector<std::string> cwd;         // below the root, upper case
  };
  struct Target;  // a DOS path taken apart against the current drive and directories
  std::optional<Target> Parse(std::string_view dosPath) const;

  std::array<DriveState, 26> drives_;
  char current_ = 'C';
  std::map<std::string, std::string> env_;
};

// For messages: where a DOS path leads on the host ("host path /srv/c/LOG-KRX"), or why it leads
// nowhere (a malformed path, a drive that cannot be used, a link out of the drive); empty on the
// virtual drive Z:.
std::string HostNote(const DosWorld& world, std::string_view dosPath);

// The drives as --help lists them: a heading, an indented DriveOrigins line each, and how C: is
// found.
std::string DrivesSection(const DosWorld& world);

// True when at least one file (not a directory) matches the name or pattern; never fails.
bool FileExists(const DosWorld& world, std::string_view name);
// As the installer tests directories: "\" and "X:\" forms, and a trailing backslash is false.
bool DirectoryExists(const DosWorld& world, std::string_view path);

}  // namespace krx::dos
