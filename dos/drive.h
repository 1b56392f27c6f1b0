// One drive's medium, whatever it is made of (a host folder, or the virtual Z:): the whole of what
// the DOS world reads from a drive and writes to it. The world and the commands call these members
// and never ask what kind of drive they have; a drive that takes no writes refuses them itself.
#pragma once

#include <time.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_world.h"
#include "dos/read_only_file.h"
#include "dos/result.h"

namespace krx::dos {

// Every temporary file's name starts with this, so a leftover is easy to recognise.
inline constexpr std::string_view kTemporaryPrefix = ".krx-tmp-";

// Where an entry lies on its drive, as only the drive reads it: entries and resolved paths carry it
// up to the layers above, which hand it back to open, write or compare the entry.
struct Place {
  std::shared_ptr<const Drive> drive;  // kept alive by its entries
  // The folder that holds the entry: names below the drive's root as the medium spells them, no
  // link among them.
  std::vector<std::string> folder;
  // The entry's own name on the medium (a link's own when it is one); empty for the root.
  std::string name;
  // The entry itself without links: `folder` and `name`, or where its link leads in the drive.
  std::vector<std::string> target;
};

// Where name parts below a drive's root lead.
struct Location {
  std::vector<std::string> parts;  // existing names as the medium spells them, the rest as given
  EntryKind kind = EntryKind::kMissing;
  std::shared_ptr<const Place> place;
};

enum class IfExists { kReplace, kKeep };

// How a new file takes its name: at once, its data flushed to the disk first; or together with
// the other files of its writer (Writer::PlaceWaiting), all their data flushed at once first.
// Either way a file never stands under its name before its data is on the disk, so that after a
// power loss it is whole, or not there, or still its old version.
enum class Flush { kNow, kWithOthers };

// A file being written under a temporary name, which takes its own name only once complete, so a
// failure never leaves a half-written file or destroys the old one. Dropped uncommitted, it
// leaves no trace.
class NewFile {
 public:
  virtual ~NewFile() = default;
  // Appends bytes; the first failure, which every later call gives again.
  virtual std::error_code Write(std::string_view bytes) = 0;
  // The modification time the file gets; otherwise the time it was written.
  virtual void SetModificationTime(timespec time) = 0;
  // Flushes the file as `flush` says and gives it its name, or with Flush::kWithOthers leaves it
  // waiting for its name in the writer. With IfExists::kKeep an existing file of that name is
  // never replaced (EEXIST); a read-only one is never replaced either (EACCES), as DOS refuses to
  // overwrite one.
  virtual std::error_code Commit(IfExists ifExists, Flush flush) = 0;
};

// Writing files and folders below one folder of a drive during one command: names below it are
// matched without case as DOS does, no link below it is ever followed, and each file appears whole
// or not at all. The order in which a command's writes reach the disk lives here.
class Writer {
 public:
  virtual ~Writer() = default;
  // Makes the folder the CP437 `parts` name below the writer's folder, with every missing level
  // above it (no parts: the writer's folder itself, made when the drive's folder is still to be
  // made). Fails with DriveError::kLeadsOutside when a link on the way leads out of the drive,
  // with ELOOP for any other link on the way, and otherwise with the system's error.
  virtual std::error_code MakeFolder(const std::vector<std::string>& parts) = 0;
  // A file to be written at `parts` below the writer's folder, its folders made as needed; the
  // caller writes it and commits it with the same `ifExists`. Fails as MakeFolder does, and with
  // EISDIR when a folder has the file's name, EEXIST when a file has it and it is to be kept, or
  // DriveError::kLeadsOutside when a link out of the drive has it.
  virtual Result<std::unique_ptr<NewFile>> CreateFile(const std::vector<std::string>& parts,
                                                      IfExists ifExists) = 0;
  // True when so many files (or bytes) wait for their names that they had best be placed now.
  virtual bool ManyWaiting() const = 0;
  // Gives every file committed with Flush::kWithOthers its name: their data reaches the disk
  // first, with one flush for them all, and only then is each renamed into place (the renames
  // reach the disk with DosWorld::FlushWrites). The outcome of each, in the order they were
  // committed; one that failed is gone and its old version, if any, kept. A writer dropped with
  // files waiting places them all the same, unreported.
  virtual std::vector<std::error_code> PlaceWaiting() = 0;
};

class Drive {
 public:
  virtual ~Drive() = default;

  // Why the medium cannot be used now, for messages (its host folder and the system's reason);
  // empty when it can (a host folder is there, or could be made).
  virtual std::string Trouble() const = 0;
  // Matches the parts (no "." or "..") case-insensitively; nullopt when they would lead off
  // the medium.
  virtual std::optional<Location> Locate(const std::vector<std::string>& parts) const = 0;
  // The entries of a folder, without "." and ".."; empty when the parts name no folder.
  virtual std::vector<DirEntry> List(const std::vector<std::string>& folder) const = 0;
  // Opens the file at a place for reading (a link inside the drive followed).
  virtual Result<std::shared_ptr<const ReadOnlyFile>> OpenFile(const Place& place) const = 0;
  // The status of what is at a place (a link inside the drive followed).
  virtual Result<struct stat> Status(const Place& place) const = 0;
  // Where a place lies on the host, for messages that the DOS screen cannot give; empty when it
  // lies nowhere there.
  virtual std::filesystem::path HostPath(const Place& place) const = 0;

  // Makes the folder at a place.
  virtual std::error_code MakeFolder(const Place& place) const = 0;
  // Gives the entry at `from` the name at `to` on this drive; never replaces (EEXIST).
  virtual std::error_code Rename(const Place& from, const Place& to) const = 0;
  // A writer below the folder `folder` (names as the medium spells them below its root); nothing
  // is opened or made until the writer is first used.
  virtual Result<std::unique_ptr<Writer>> WriteBelow(std::vector<std::string> folder) const = 0;
  // Everything the command wrote, the renames into place included, reaches the disk here; the
  // first failure.
  virtual std::error_code FlushWrites() const = 0;
};

}  // namespace krx::dos
