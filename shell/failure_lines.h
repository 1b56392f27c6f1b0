// Which lines of the command interpreter's output report a failure.
#pragma once

#include <string_view>

namespace krx::shell {

// True when the line says that something the command was to do failed (a refused or unwritable
// entry, a damaged archive, a copy that failed, a bad command or path), as opposed to its
// progress and count lines.
bool ReportsFailure(std::string_view line);

}  // namespace krx::shell
