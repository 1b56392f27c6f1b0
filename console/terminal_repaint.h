// The last screen drawn again on the terminal's normal screen after the program ends.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/screen.h"
#include "console/terminal_attrs.h"

namespace krx {

// The terminal's own strings for painting cells (empty when it lacks one).
struct PaintCodes {
  std::string reset;
  std::string bold;
  std::string blink;
  std::string underline;
  std::string reverse;
  std::function<std::string(int)> foreground;  // terminal colour number to its string
  std::function<std::string(int)> background;
  // The terminal goes to the next line by itself after a character in its last column (an
  // 80-column terminal with automatic margins and no deferred wrap).
  bool wrapsAfterColumn80 = false;
};

// The rows kept when the screen is drawn again, 1-based and inclusive.
struct RowSpan {
  int first;
  int last;
  bool operator==(const RowSpan&) const = default;
};

// Leaves out blank grey-on-black rows at the top and bottom, but keeps rows down to the cursor so
// that what is printed next comes below it; nullopt when the whole screen is blank.
std::optional<RowSpan> RowsToKeep(const Screen& screen);

// The bytes that draw the kept rows from the terminal's cursor downwards, each row ended by a
// new line and without its trailing blank grey-on-black cells.
std::string RepaintText(const Screen& screen, ColourDepth depth, const PaintCodes& codes);

// Paint codes from the terminal description in use (call while it is still loaded).
PaintCodes PaintCodesOfTerminal(int terminalColumns);

// A terminfo string (a capability, or one with its parameters filled in) as the bytes that go to
// the terminal: its padding is carried out as tputs does it, never printed.
std::string TerminalBytes(const char* terminfoString);

}  // namespace krx
