// The changes a DOS program makes to its drives (new directories, new names, text files, copies)
// and the reading and comparing of the files it finds, all carried out by the drives.
#include <sys/stat.h>

#include <array>
#include <cstring>

#include "dos/detail/world_notes.h"
#include "dos/dos_name.h"
#include "dos/dos_path.h"
#include "dos/dos_world.h"
#include "dos/drive.h"
#include "dos/read_only_file.h"

namespace krx::dos {
namespace {

// CopyFile's stack buffer; each read asks for at most 64 KiB.
constexpr std::size_t kCopyBlockSize = 64 * 1024;

// Every refusal leaves by throwing DosError, with the error code's message as the reason and an
// optional host-side note.
[[noreturn]] void Throw(const std::string& operation, const std::string& dosPath,
                        std::error_code error, std::string hostNote = {}) {
  throw DosError(operation, dosPath, error.message(), std::move(hostNote));
}

// A refusal of an operation on one path, naming it on the host too.
[[noreturn]] void Refuse(const std::string& operation, const Resolved& where,
                         std::error_code error) {
  Throw(operation, where.DosPath(), error, HostPathNote(where));
}

// Where a DOS path leads, on a drive that takes writes, and a writer in the folder that holds it.
struct Changeable {
  Resolved where;
  std::unique_ptr<Writer> beside;
};

// Throws when the path does not resolve, with the reason WhyUnresolved gives, or when the folder
// holding the entry takes no writes, so a refusal comes before any change; MakeDirectory and
// Rename drop the writer.
Changeable ResolveToChange(const DosWorld& world, const std::string& operation,
                           std::string_view dosPath) {
  auto resolved = world.Resolve(dosPath);
  if (!resolved) {
    Unresolved why = WhyUnresolved(world, dosPath);
    Throw(operation, std::string(dosPath), why.reason, std::move(why.hostNote));
  }
  Result<std::unique_ptr<Writer>> writer = world.WriteBeside(*resolved);
  if (!writer.ok()) Refuse(operation, *resolved, writer.error);
  return {std::move(*resolved), std::move(writer.value)};
}

// A new name DOS does not accept is refused, as DOS refuses it: DOS's own rule, with nothing on
// the host side to name.
std::error_code DosNameError(std::string_view name) {
  // An empty error_code means the name is accepted, so callers can test the result with if.
  return AcceptedDosName(name) ? std::error_code() : DriveError::kInvalidName;
}

}  // namespace

void DosWorld::MakeDirectory(std::string_view dosPath) {
  const std::string operation = "make directory";
  const Resolved where = ResolveToChange(*this, operation, dosPath).where;
  // No parts means a drive's root, which is always there, so it is refused with EEXIST.
  if (where.parts.empty()) Refuse(operation, where, ErrnoError(EEXIST));
  if (const std::error_code error = DosNameError(where.parts.back())) {
    Throw(operation, where.DosPath(), error);
  }
  if (const std::error_code error = where.place->drive->MakeFolder(*where.place)) {
    Refuse(operation, where, error);
  }
}

void DosWorld::Rename(std::string_view from, std::string_view to) {
  const std::string operation = "rename";
  const Resolved source = ResolveToChange(*this, operation, from).where;
  const Resolved target = ResolveToChange(*this, operation, to).where;
  const std::string both = source.DosPath() + " to " + target.DosPath();
  // The source's host path shows the user which host folder the drive is.
  const std::string sourceOnHost = HostPathNote(source);
  // A drive's root can be neither moved nor replaced, so either side being a root is EACCES.
  if (source.parts.empty() || target.parts.empty()) {
    Throw(operation, both, ErrnoError(EACCES), sourceOnHost);
  }
  // A rename across drives is refused with EXDEV, the host's refusal for a move between file
  // systems.
  if (source.drive != target.drive) Throw(operation, both, ErrnoError(EXDEV), sourceOnHost);
  if (const std::error_code error = source.place->drive->Rename(*source.place, *target.place)) {
    Throw(operation, both, error, sourceOnHost);
  }
}

void DosWorld::WriteTextFile(std::string_view dosPath, const std::vector<std::string>& lines) {
  const std::string operation = "write";
  const Changeable change = ResolveToChange(*this, operation, dosPath);
  const Resolved& where = change.where;
  // A root is a folder, so writing it as a file is EISDIR.
  if (where.parts.empty()) Refuse(operation, where, ErrnoError(EISDIR));
  std::string text;
  // Each line gets a DOS line end, {"A", "B"} becoming "A\r\nB\r\n"; an empty vector writes an
  // empty file.
  for (const std::string& line : lines) text += line + "\r\n";
  const Result<std::unique_ptr<NewFile>> file =
      change.beside->CreateFile({where.parts.back()}, IfExists::kReplace);
  // Each step runs only if all before it succeeded, so the first failure is the one reported.
  std::error_code error = file.error;
  if (!error) error = file.value->Write(text);
  if (!error) error = file.value->Commit(IfExists::kReplace, Flush::kNow);
  if (error) Refuse(operation, where, error);
}

std::shared_ptr<const ReadOnlyFile> DosWorld::OpenFile(const DirEntry& file) const {
  // Only the value is passed on; the error the drive gave is dropped.
  return file.place->drive->OpenFile(*file.place).value;
}

bool DosWorld::SameFile(const DirEntry& file, const Resolved& other) const {
  const Result<struct stat> first = file.place->drive->Status(*file.place);
  const Result<struct stat> second = other.place->drive->Status(*other.place);
  // Same device and inode means the same host file, so a link to it counts; if either status fails
  // the answer is false.
  return first.ok() && second.ok() && first.value.st_dev == second.value.st_dev &&
         first.value.st_ino == second.value.st_ino;
}

Result<std::unique_ptr<Writer>> DosWorld::WriteBelow(const Resolved& folder) const {
  // Writes inside the folder the entry leads to, a link followed.
  return folder.place->drive->WriteBelow(folder.place->target);
}

Result<std::unique_ptr<Writer>> DosWorld::WriteBeside(const Resolved& entry) const {
  // Writes into the folder holding the entry, where the entry itself is made or replaced.
  return entry.place->drive->WriteBelow(entry.place->folder);
}

std::error_code DosWorld::CopyFile(const DirEntry& from, Writer& into, std::string_view name,
                                   const std::function<void()>& betweenBlocks) const {
  // The name is checked before the source is opened or anything is created.
  if (const std::error_code error = DosNameError(name)) return error;
  const Result<std::shared_ptr<const ReadOnlyFile>> source =
      from.place->drive->OpenFile(*from.place);
  if (!source.ok()) return source.error;
  // A failed status does not stop the copy; only the modification time is then not kept.
  const Result<struct stat> status = from.place->drive->Status(*from.place);
  const Result<std::unique_ptr<NewFile>> made =
      into.CreateFile({std::string(name)}, IfExists::kReplace);
  if (!made.ok()) return made.error;
  NewFile& copy = *made.value;
  if (status.ok()) copy.SetModificationTime(status.value.st_mtim);  // DOS COPY keeps it
  std::array<char, kCopyBlockSize> block;
  // ReadSome may return less than a block, so the offset moves by what it returned and a zero-byte
  // read ends the copy; with full reads a 150 KiB file takes reads of 64, 64 and 22 KiB, then 0.
  for (int64_t offset = 0;;) {
    const Result<size_t> got = source.value->ReadSome(offset, block);
    if (!got.ok()) return got.error;
    if (got.value == 0) break;
    if (copy.Write(std::string_view(block.data(), got.value))) break;
    offset += static_cast<int64_t>(got.value);
    // Called after each block is written, not after the final empty read.
    if (betweenBlocks) betweenBlocks();
  }
  return copy.Commit(IfExists::kReplace, Flush::kNow);
}

std::error_code DosWorld::FlushWrites() {
  // Every drive with a medium is flushed even after a failure; only the first error is returned.
  std::error_code first;
  for (const DriveState& state : drives_) {
    if (!state.medium) continue;
    if (const std::error_code error = state.medium->FlushWrites(); error && !first) first = error;
  }
  return first;
}

}  // namespace krx::dos
