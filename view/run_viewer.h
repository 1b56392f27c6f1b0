// VIEW-KRX from its arguments to its exit status: start-up, the command loop and the way out.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "dos/dos_world.h"

namespace krx::view {

inline constexpr std::string_view kNamePrompt = "Enter the file to view: ";
inline constexpr std::string_view kNotFoundSuffix = " FILE NOT FOUND!";
inline constexpr std::string_view kUnreadableSuffix = " CANNOT BE READ!";

inline constexpr int kExitOk = 0;
inline constexpr int kExitNoFile = 1;  // not found, or found but not readable

// Views the file the arguments name (a host file as typed, or else a DOS name found through the
// DOS world made from `host`), asking for the name when there is none. Gives the exit status.
int RunViewer(Console& con, std::span<const std::string> args, const dos::HostSetup& host);

// Leaves a cleared screen with `message` on row 25 in black on grey and the cursor shown below
// it, as the program's last screen.
void ExitViewer(Console& con, std::string_view message);

}  // namespace krx::view
