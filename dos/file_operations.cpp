// The changes a DOS program makes to its drives: new directories, new names, text files.
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "dos/atomic_file.h"
#include "dos/dos_name.h"
#include "dos/dos_path.h"
#include "dos/dos_world.h"
#include "dos/host_files.h"

namespace krx::dos {
namespace {

// Why a DOS path did not resolve.
std::string UnresolvedReason(const DosWorld& world, std::string_view dosPath) {
  const auto parsed = ParseDosPath(dosPath);
  if (!parsed) return "invalid path";
  if (!world.DriveValid(parsed->drive != 0 ? parsed->drive : world.CurrentDrive())) {
    return "invalid drive";
  }
  return "the path leads outside the drive";
}

// Where a DOS path leads, on a drive that can be changed.
Resolved Changeable(const DosWorld& world, const std::string& operation, std::string_view dosPath) {
  auto resolved = world.Resolve(dosPath);
  if (!resolved) throw DosError(operation, std::string(dosPath), UnresolvedReason(world, dosPath));
  if (resolved->hostPath.empty())
    throw DosError(operation, resolved->DosPath(), std::strerror(EROFS));
  return *resolved;
}

}  // namespace

void DosWorld::MakeDirectory(std::string_view dosPath) {
  const std::string operation = "make directory";
  const Resolved where = Changeable(*this, operation, dosPath);
  if (where.parts.empty()) throw DosError(operation, where.DosPath(), std::strerror(EEXIST));
  if (!AcceptedDosName(where.parts.back())) {
    throw DosError(operation, where.DosPath(), "invalid character in a DOS name");
  }
  if (mkdir(where.hostPath.c_str(), 0777) != 0) {
    throw DosError(operation, where.DosPath(), std::strerror(errno));
  }
}

void DosWorld::Rename(std::string_view from, std::string_view to) {
  const std::string operation = "rename";
  const Resolved source = Changeable(*this, operation, from);
  const Resolved target = Changeable(*this, operation, to);
  const std::string both = source.DosPath() + " to " + target.DosPath();
  if (source.parts.empty() || target.parts.empty()) {
    throw DosError(operation, both, std::strerror(EACCES));
  }
  if (source.drive != target.drive) throw DosError(operation, both, std::strerror(EXDEV));
  struct stat info {};
  if (lstat(source.hostPath.c_str(), &info) != 0)
    throw DosError(operation, both, std::strerror(errno));
  if (const int error = RenameNoReplace(source.hostPath, target.hostPath); error != 0) {
    throw DosError(operation, both, std::strerror(error));
  }
}

void DosWorld::WriteTextFile(std::string_view dosPath, const std::vector<std::string>& lines) {
  const std::string operation = "write";
  const Resolved where = Changeable(*this, operation, dosPath);
  if (where.parts.empty()) throw DosError(operation, where.DosPath(), std::strerror(EISDIR));
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  AtomicFile file(where.hostPath);
  if (!file.Write(text) || !file.Commit(IfExists::kReplace)) {
    throw DosError(operation, where.DosPath(), file.ErrorText());
  }
}

}  // namespace krx::dos
