// The temporary files this process has open, so that a fatal signal or an early exit can remove
// them.
#pragma once

#include <filesystem>
#include <string_view>

namespace krx::dos {

// Every temporary file's name starts with this, so a leftover is easy to recognise.
inline constexpr std::string_view kTemporaryPrefix = ".krx-tmp-";

// Records a live temporary file; false when the table is full (the file is still removed by its
// owner, just not by RemoveLiveTemporaryFiles).
bool RegisterTemporaryFile(const std::filesystem::path& path);
void UnregisterTemporaryFile(const std::filesystem::path& path);

// Unlinks every live temporary file. Async-signal-safe: it may be called from a signal handler
// or at exit, any number of times.
void RemoveLiveTemporaryFiles();

}  // namespace krx::dos
