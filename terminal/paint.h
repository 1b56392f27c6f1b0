// How the grid is painted on a terminal: an attribute byte as colours and video attributes (and
// back), and the last screen drawn again on the terminal's normal screen after the program ends.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/console.h"

namespace krx {

// What the terminal can show: no colours (the monochrome adapter's rules), the 8 basic colours
// (bright foreground by bold) or at least 16 (bright foreground as a colour of its own).
enum class ColourDepth { Monochrome, Eight, Sixteen };

// Colours are terminal colour numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white, 8-15 their bright forms); -1 is the terminal's own default colour.
struct TerminalStyle {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  bool operator==(const TerminalStyle&) const = default;
};

// Colour: bits 0-2 the foreground, 4-6 the background, bit 3 bright foreground, bit 7 blink.
// Monochrome: black on grey is reverse video, foreground blue on black underlined, bit 3 bold,
// bit 7 blink, everything else normal.
TerminalStyle StyleOfAttr(uint8_t attr, ColourDepth depth);

// The attribute that StyleOfAttr turns into `style`, read back from a terminal: default colours
// count as grey on black, bold as bright, reverse swaps the colours, underline on default colours
// is foreground blue.
uint8_t AttrOfStyle(const TerminalStyle& style);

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

// Leaves out the blank rows at the top and bottom, those that show only blanks in one attribute
// (the screen's background, whatever its colour), so that what the program drew takes no more
// lines than it needs; but keeps rows down to the cursor so that what is printed next comes
// below it. nullopt when every row is blank.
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
