// The virtual drive Z:.
#include "dos/command_drive.h"

#include "dos/dos_name.h"

namespace krx::dos {

std::optional<Location> CommandDrive::Locate(const std::vector<std::string>& parts) const {
  Location where{parts, EntryKind::kMissing, nullptr};
  if (parts.empty()) {
    where.kind = EntryKind::kDirectory;
  } else if (parts.size() == 1 && SameDosName(parts.front(), kCommandFileName)) {
    where.parts.front() = std::string(kCommandFileName);
    where.kind = EntryKind::kFile;
  }
  return where;
}

std::vector<DirEntry> CommandDrive::List(const std::vector<std::string>& folder) const {
  if (!folder.empty()) return {};
  return {DirEntry{std::string(kCommandFileName), kReadOnly, 0, nullptr}};
}

}  // namespace krx::dos
