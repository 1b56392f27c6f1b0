// The changes a DOS program makes to its drives (new directories, new names, text files, copies)
// and the reading and comparing of the files it finds.
#include <sys/stat.h>

#include <array>
#include <cstring>

#include "dos/atomic_file.h"
#include "dos/dos_name.h"
#include "dos/dos_path.h"
#include "dos/dos_world.h"
#include "dos/host_drive.h"
#include "dos/host_note.h"
#include "dos/read_only_file.h"
#include "dos/tree_writer.h"

namespace krx::dos {
namespace {

constexpr std::size_t kCopyBlockSize = 64 * 1024;

[[noreturn]] void Throw(const std::string& operation, const std::string& dosPath,
                        std::error_code error, std::string hostNote) {
  throw DosError(operation, dosPath, error.message(), std::move(hostNote));
}

// A refusal of an operation on one path, naming it on the host too.
[[noreturn]] void Refuse(const std::string& operation, const Resolved& where,
                         std::error_code error) {
  Throw(operation, where.DosPath(), error, HostPathNote(where));
}

// Where a DOS path leads, on a drive that can be changed.
Resolved Changeable(const DosWorld& world, const std::string& operation, std::string_view dosPath) {
  auto resolved = world.Resolve(dosPath);
  if (!resolved) {
    Unresolved why = WhyUnresolved(world, dosPath);
    Throw(operation, std::string(dosPath), why.reason, std::move(why.hostNote));
  }
  if (!resolved->Writable()) Refuse(operation, *resolved, ErrnoError(EROFS));
  return *resolved;
}

// A new name DOS does not accept is refused, as DOS refuses it.
void RequireDosName(const std::string& operation, const Resolved& where) {
  if (!AcceptedDosName(where.parts.back())) {
    Refuse(operation, where, DriveError::kInvalidName);
  }
}

// The folder that holds a place, opened for writing into it.
HostResult<HostFolder> FolderToWrite(const HostPlace& place) {
  return place.drive->OpenFolder(place.folder, true);
}

}  // namespace

void DosWorld::MakeDirectory(std::string_view dosPath) {
  const std::string operation = "make directory";
  const Resolved where = Changeable(*this, operation, dosPath);
  if (where.parts.empty()) Refuse(operation, where, ErrnoError(EEXIST));
  RequireDosName(operation, where);
  const HostResult<HostFolder> folder = FolderToWrite(*where.place);
  const std::error_code error =
      folder.ok() ? folder.value.MakeChild(where.place->name) : folder.error;
  if (error) Refuse(operation, where, error);
}

void DosWorld::Rename(std::string_view from, std::string_view to) {
  const std::string operation = "rename";
  const Resolved source = Changeable(*this, operation, from);
  const Resolved target = Changeable(*this, operation, to);
  const std::string both = source.DosPath() + " to " + target.DosPath();
  // The source's host path shows the user which host folder the drive is.
  const std::string sourceOnHost = HostPathNote(source);
  if (source.parts.empty() || target.parts.empty()) {
    Throw(operation, both, ErrnoError(EACCES), sourceOnHost);
  }
  if (source.drive != target.drive) Throw(operation, both, ErrnoError(EXDEV), sourceOnHost);
  const HostResult<HostFolder> sourceFolder = FolderToWrite(*source.place);
  const HostResult<HostFolder> targetFolder = FolderToWrite(*target.place);
  std::error_code error = sourceFolder.ok() ? targetFolder.error : sourceFolder.error;
  if (!error) error = sourceFolder.value.Status(source.place->name).error;
  if (!error) {
    error = sourceFolder.value.Rename(source.place->name, targetFolder.value, target.place->name,
                                      false);
  }
  if (error) Throw(operation, both, error, sourceOnHost);
}

void DosWorld::WriteTextFile(std::string_view dosPath, const std::vector<std::string>& lines) {
  const std::string operation = "write";
  const Resolved where = Changeable(*this, operation, dosPath);
  if (where.parts.empty()) Refuse(operation, where, ErrnoError(EISDIR));
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  AtomicFile file(FolderToWrite(*where.place), where.place->name);
  if (file.Write(text) || file.Commit(IfExists::kReplace)) Refuse(operation, where, file.error());
}

std::shared_ptr<const ReadOnlyFile> DosWorld::OpenFile(const DirEntry& file) const {
  if (!file.place) return nullptr;
  return file.place->drive->OpenFile(*file.place).value;
}

bool DosWorld::SameFile(const DirEntry& file, const Resolved& other) const {
  if (!file.place || !other.place) return false;
  const HostResult<struct stat> first = file.place->drive->Status(*file.place);
  const HostResult<struct stat> second = other.place->drive->Status(*other.place);
  return first.ok() && second.ok() && first.value.st_dev == second.value.st_dev &&
         first.value.st_ino == second.value.st_ino;
}

void DosWorld::CopyFile(const DirEntry& from, const Resolved& target,
                        const std::function<void()>& betweenBlocks) {
  const std::string operation = "copy onto";
  if (!target.Writable()) Refuse(operation, target, ErrnoError(EROFS));
  if (target.parts.empty()) Refuse(operation, target, ErrnoError(EISDIR));
  RequireDosName(operation, target);
  if (!from.place) Refuse(operation, target, ErrnoError(ENOENT));
  const HostResult<std::shared_ptr<const ReadOnlyFile>> source =
      from.place->drive->OpenFile(*from.place);
  if (!source.ok()) Refuse(operation, target, source.error);
  const HostResult<struct stat> status = from.place->drive->Status(*from.place);
  HostResult<HostFolder> folder = FolderToWrite(*target.place);
  if (folder.ok()) pendingSync_.Add(folder.value);
  AtomicFile copy(std::move(folder), target.place->name);
  if (status.ok()) copy.SetModificationTime(status.value.st_mtim);  // DOS COPY keeps it
  std::array<char, kCopyBlockSize> block;
  for (int64_t offset = 0;;) {
    const HostResult<size_t> got = source.value->ReadSome(offset, block);
    if (!got.ok()) Refuse(operation, target, got.error);
    if (got.value == 0) break;
    if (copy.Write(std::string_view(block.data(), got.value))) break;
    offset += static_cast<int64_t>(got.value);
    if (betweenBlocks) betweenBlocks();
  }
  if (const std::error_code error = copy.Commit(IfExists::kReplace, Flush::kWithCommand)) {
    Refuse(operation, target, error);
  }
}

std::unique_ptr<TreeWriter> DosWorld::WriteBelow(const Resolved& folder) {
  const std::string operation = "unpack into";
  if (!folder.Writable()) Refuse(operation, folder, ErrnoError(EROFS));
  const HostPlace& place = *folder.place;
  HostResult<HostFolder> opened = place.drive->OpenFolder(place.target, true);
  if (!opened.ok()) Refuse(operation, folder, opened.error);
  return std::make_unique<TreeWriter>(place.drive, place.target, std::move(opened.value),
                                      pendingSync_);
}

std::error_code DosWorld::FlushWrites() { return pendingSync_.Flush(); }

}  // namespace krx::dos
