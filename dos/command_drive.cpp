// The virtual drive Z:.
#include "dos/detail/drives.h"
#include "dos/dos_name.h"

namespace krx::dos {
namespace {

// Every change on this drive fails with EROFS.
std::error_code Refused() { return ErrnoError(EROFS); }

}  // namespace

// The empty path is the root folder; a single part that matches the command file's name under DOS
// rules becomes that file, in its own spelling; anything else is missing. A location is returned
// in every case.
std::optional<Location> CommandDrive::Locate(const std::vector<std::string>& parts) const {
  auto place = std::make_shared<Place>(Place{shared_from_this(), {}, {}, parts});
  Location where{parts, EntryKind::kMissing, nullptr};
  if (parts.empty()) {
    where.kind = EntryKind::kDirectory;
  } else if (parts.size() == 1 && SameDosName(parts.front(), kCommandFileName)) {
    where.parts.front() = std::string(kCommandFileName);
    where.kind = EntryKind::kFile;
  }
  // For a path such as {"A", "B"}, the place's folder is {"A"} and its name is "B".
  if (!parts.empty()) {
    place->folder.assign(where.parts.begin(), where.parts.end() - 1);
    place->name = where.parts.back();
    place->target = where.parts;
  }
  where.place = std::move(place);
  return where;
}

// Only the root has an entry: the command file, read-only and of size 0.
std::vector<DirEntry> CommandDrive::List(const std::vector<std::string>& folder) const {
  if (!folder.empty()) return {};
  const std::string name(kCommandFileName);
  return {DirEntry{name, kReadOnly, 0,
                   std::make_shared<Place>(Place{shared_from_this(), {}, name, {name}})}};
}

// The listed file can be neither opened nor given a status: both fail with ENOENT.
Result<std::shared_ptr<const ReadOnlyFile>> CommandDrive::OpenFile(const Place&) const {
  return {nullptr, ErrnoError(ENOENT)};
}

Result<struct stat> CommandDrive::Status(const Place&) const { return {{}, ErrnoError(ENOENT)}; }

std::error_code CommandDrive::MakeFolder(const Place&) const { return Refused(); }

std::error_code CommandDrive::Rename(const Place&, const Place&) const { return Refused(); }

Result<std::unique_ptr<Writer>> CommandDrive::WriteBelow(std::vector<std::string>) const {
  return {nullptr, Refused()};
}

}  // namespace krx::dos
