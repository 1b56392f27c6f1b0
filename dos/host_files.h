// Small host file-system helpers shared by the drive and the file writers.
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace krx::dos {

// Read-only as the permission bits say for this user (the owner's, group's or others' write
// bit), so that a file reads the same way when the program runs as root.
bool ReadOnlyForUser(const struct stat& info);

// Renames without ever replacing an existing target; 0 or an errno value (EEXIST when the
// target exists).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace krx::dos
