// Where DOS paths lie on the host, for messages.
#include "dos/host_note.h"

#include "dos/dos_path.h"
#include "dos/host_drive.h"

namespace krx::dos {

Unresolved WhyUnresolved(const DosWorld& world, std::string_view dosPath) {
  const auto parsed = ParseDosPath(dosPath);
  if (!parsed) return {DriveError::kInvalidPath, {}};
  // A drive of 0 means the path named none, so the current drive stands in.
  const char drive = parsed->drive != 0 ? parsed->drive : world.CurrentDrive();
  if (!world.DriveValid(drive)) return {DriveError::kInvalidDrive, world.DriveTrouble(drive)};
  // A path that parses and names a valid drive but still does not resolve is taken to lead outside
  // its drive.
  return {DriveError::kLeadsOutside, {}};
}

std::string HostPathNote(const Resolved& where) {
  if (!where.place) return {};
  return "host path " + where.place->drive->HostPathOf(*where.place).string();
}

std::string HostNote(const DosWorld& world, std::string_view dosPath) {
  if (const auto resolved = world.Resolve(dosPath)) return HostPathNote(*resolved);
  const Unresolved why = WhyUnresolved(world, dosPath);
  // The drive's own trouble text, when there is one, is preferred over the generic message of the
  // error.
  return why.hostNote.empty() ? why.reason.message() : why.hostNote;
}

}  // namespace krx::dos
