// Running a program named on the command line: self-extracting archives are unpacked.
#pragma once

#include <span>
#include <string>

#include "dos/dos_world.h"
#include "shell/command_interpreter.h"

namespace krx::shell {

// `words` are the whole command: the program's name (looked up as given, then with .COM and
// .EXE when it has no extension; a drive and path may lead it) and its arguments. A program
// that holds an archive unpacks it into the folder its first argument names (the current folder
// when there is none); "-o" in any case anywhere among the arguments replaces existing files.
// Anything else: "Bad command or file name". Returns the exit status.
int RunProgram(dos::DosWorld& world, std::span<const std::string> words, const Output& out,
               const Progress& progress);

}  // namespace krx::shell
