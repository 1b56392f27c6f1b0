// COPY: copies files matching a name or wildcard into a folder or onto a file.
#pragma once

#include <span>
#include <string>

#include "dos/dos_world.h"
#include "shell/command_interpreter.h"

namespace krx::shell {

// `args` are the words after COPY: the source (a name or wildcard; hidden files and folders are
// not copied) and the target (a folder, into which the files keep their names, or a file name
// for a single source; the current folder when left out). Each copy is written under a
// temporary name and takes the target's name only once complete. Returns the exit status.
int CopyCommand(dos::DosWorld& world, std::span<const std::string> args, const Output& out,
                const Progress& progress);

}  // namespace krx::shell
