// The command interpreter: carries out one command line in the DOS world.
#pragma once

#include <functional>
#include <string_view>

#include "dos/dos_world.h"

namespace krx::shell {

// Receives the interpreter's output one line at a time (CP437, without the line end).
using Output = std::function<void(std::string_view line)>;

// Called between blocks of a command's work (each block of a file copied or unpacked), so that
// the caller can answer the user meanwhile; it ends the command by throwing, and the file being
// written is then dropped. May be empty.
using Progress = std::function<void()>;

// Carries out one command line: COPY, or a program (a self-extracting archive) in the current
// directory. Words are split on blanks and nothing else is interpreted. Returns the command's
// exit status (0 for success).
int RunLine(dos::DosWorld& world, std::string_view line, const Output& out,
            const Progress& progress = {});

}  // namespace krx::shell
