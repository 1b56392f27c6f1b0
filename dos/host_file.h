// Host files named by host paths rather than DOS paths: a file a user typed as a host path, as the
// viewer accepts one.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "dos/dos_world.h"
#include "dos/read_only_file.h"

namespace krx::dos {

// Opens a host file for reading; null when it cannot be opened.
std::shared_ptr<const ReadOnlyFile> OpenHostFile(const std::filesystem::path& path);

// The host file a name typed by the user (UTF-8, relative to the host's current directory) names
// exactly as typed: nullopt when no regular file has that name; otherwise the file opened, or
// null when it is there but cannot be opened.
std::optional<std::shared_ptr<const ReadOnlyFile>> FindTypedHostFile(const HostSetup& host,
                                                                     std::string_view typed);

}  // namespace krx::dos
