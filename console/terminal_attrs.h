// How a PC attribute byte looks on a terminal: colours and video attributes, and back.
#pragma once

#include <cstdint>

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

}  // namespace krx
