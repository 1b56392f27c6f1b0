// What the viewer makes of its command line: the command text with its "/M" switch, the host
// file named by the arguments, and the field rule of typed answers.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dos/dos_world.h"
#include "dos/read_only_file.h"

namespace krx::view {

inline constexpr std::string_view kMonochromeSwitch = "/M";

struct CommandText {
  std::string fileName;  // upper case; empty when the name must be asked for
  bool monochromeSwitch = false;
  // The name as messages show it: a host path (a name with a slash, but without a drive, a
  // backslash or the switch) as typed, a DOS name upper case.
  std::string shownName;
};

// The command tail as the system passes it: the arguments joined by blanks.
std::string CommandTail(std::span<const std::string> args);

// The command text from the command tail: leading blanks and tabs removed, upper-cased, and cut
// before the first "/M" together with the one character in front of it; and the name so cut as
// messages show it.
CommandText ParseCommandText(std::string_view tail);

struct HostFileArgument {
  std::string typed;                              // the name as typed (UTF-8)
  std::shared_ptr<const dos::ReadOnlyFile> file;  // null when it is there but cannot be read
  bool monochromeSwitch = false;
};

// The host file the arguments name exactly as typed (joined by blanks, less a last argument
// "/M" in either case; relative to the host's current directory), when something other than a
// folder has that name (its file null when it cannot be read, as a FIFO cannot).
std::optional<HostFileArgument> FindHostFileArgument(std::span<const std::string> args,
                                                     const dos::HostSetup& host);

// The first field of a typed line: leading blanks skipped; then the text between double quotes
// (to the end when the closing one is missing), or else the text up to the first comma.
std::string FirstField(std::string_view line);

}  // namespace krx::view
