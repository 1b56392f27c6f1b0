// The line input of the name prompt and the find prompt.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace krx::view {

inline constexpr size_t kMaxInputChars = 254;

// Writes `prompt` at the cursor, reads one line with echo at the cursor (both keeping the
// cells' attributes) until Enter, moves the cursor to column 1 of the next row and returns the
// line's first field. Backspace removes the last character; Esc clears the line.
std::string InputLine(Console& con, std::string_view prompt);

}  // namespace krx::view
