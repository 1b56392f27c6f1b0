// PC attribute bytes as terminal colours and video attributes.
#include "console/terminal_attrs.h"

#include <array>
#include <utility>

namespace krx {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) against the terminal's
// (black, red, green, yellow, blue, magenta, cyan, white); the mapping is its own inverse.
constexpr std::array<int, 8> kOtherOrder{0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint8_t kBright = 0x08;
constexpr uint8_t kBlink = 0x80;
constexpr int kGrey = 7;
constexpr int kBlue = 1;

}  // namespace

TerminalStyle StyleOfAttr(uint8_t attr, ColourDepth depth) {
  TerminalStyle style;
  style.blink = (attr & kBlink) != 0;
  const bool bright = (attr & kBright) != 0;
  const int fg = attr & 7;
  const int bg = (attr >> 4) & 7;
  if (depth == ColourDepth::Monochrome) {
    style.bold = bright;
    style.reverse = fg == 0 && bg == kGrey;
    style.underline = fg == kBlue && bg == 0;
    return style;
  }
  style.fg = kOtherOrder[fg];
  style.bg = kOtherOrder[bg];
  if (bright && depth == ColourDepth::Sixteen) style.fg += 8;
  style.bold = bright && depth == ColourDepth::Eight;
  return style;
}

uint8_t AttrOfStyle(const TerminalStyle& style) {
  int fg = style.fg < 0 ? kGrey : kOtherOrder[style.fg & 7];
  int bg = style.bg < 0 ? 0 : kOtherOrder[style.bg & 7];
  bool bright = style.bold || (style.fg >= 8);
  if (style.reverse) std::swap(fg, bg);
  if (style.underline && style.fg < 0) fg = kBlue;
  return static_cast<uint8_t>(fg | (bright ? kBright : 0) | (bg << 4) | (style.blink ? kBlink : 0));
}

}  // namespace krx
