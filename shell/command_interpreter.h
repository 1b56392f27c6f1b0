// The command interpreter: carries out one command line in the DOS world, showing its lines for
// the screen and giving back every failure it met as a value.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_world.h"

namespace krx::shell {

// Receives the interpreter's output one line at a time (CP437, without the line end).
using Output = std::function<void(std::string_view line)>;

// Called between blocks of a command's work (each block of a file copied or unpacked), so that
// the caller can answer the user meanwhile; it ends the command by throwing, and the file being
// written is then dropped. May be empty.
using Progress = std::function<void()>;

// One thing a command could not do. Texts are CP437.
struct Failure {
  std::string command;     // the command's name as typed ("COPY", "LOGKRX.EXE")
  std::string concerned;   // the file, entry or path concerned; empty when none is
  std::string reason;      // why, in words
  std::string hostReason;  // what the host's system or the archive library said, where it had a
                           // say and the screen line leaves it out; empty otherwise
  std::string shown;       // the line the screen showed for it
};

// What a command line came to: every failure it met, in the order it met them.
struct Outcome {
  std::vector<Failure> failures;
  // The exit status: 0 when the command did everything it was to do.
  int Status() const { return failures.empty() ? 0 : 1; }
};

// Carries out one command line: COPY, or a program (a self-extracting archive) in the current
// directory. Words are split on blanks and nothing else is interpreted.
Outcome RunLine(dos::DosWorld& world, std::string_view line, const Output& out,
                const Progress& progress = {});

}  // namespace krx::shell
