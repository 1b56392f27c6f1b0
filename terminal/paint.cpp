// Painting the grid on a terminal: attribute bytes as terminal styles, and the final screen drawn
// with the terminal description's own strings.
#include "terminal/paint.h"

#include <algorithm>
#include <array>
#include <utility>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include "base/cp437.h"

namespace krx {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) against the terminal's
// (black, red, green, yellow, blue, magenta, cyan, white); the mapping is its own inverse.
constexpr std::array<int, 8> kOtherOrder{0, 4, 2, 6, 1, 5, 3, 7};

// Attribute bytes are read as bits 0-2 foreground, bit 3 bright, bits 4-6 background and bit 7
// blink.
constexpr uint8_t kBright = 0x08;
constexpr uint8_t kBlink = 0x80;
constexpr int kGrey = 7;
constexpr int kBlue = 1;

// A cell is blank only in kTextAttr, and it is judged by its glyph, so any byte drawn as a space
// counts.
bool IsBlank(const Cell& cell) { return cell.attr == kTextAttr && Cp437Glyph(cell.ch) == U' '; }

// Columns up to the last cell that is not a blank grey-on-black one; 0 for a blank row.
int UsedColumns(const Screen& screen, int row) {
  // Scanning from the right lets RepaintText stop writing at the last visible cell of a row.
  for (int col = kScreenCols; col >= 1; --col) {
    if (!IsBlank(screen.at(row, col))) return col;
  }
  return 0;
}

std::string StyleText(uint8_t attr, ColourDepth depth, const PaintCodes& codes) {
  const TerminalStyle style = StyleOfAttr(attr, depth);
  // Each style starts with the reset, so attributes from the cell before never carry over; a
  // capability the terminal lacks is empty and adds nothing.
  std::string text = codes.reset;
  if (style.bold) text += codes.bold;
  if (style.blink) text += codes.blink;
  if (style.underline) text += codes.underline;
  if (style.reverse) text += codes.reverse;
  if (style.fg >= 0 && codes.foreground) text += codes.foreground(style.fg);
  if (style.bg >= 0 && codes.background) text += codes.background(style.bg);
  return text;
}

// tputs calls a plain function with no user data, so the output string is reached through this
// pointer, which is set only during one TerminalBytes call.
std::string* tputsSink = nullptr;

int AppendToSink(int ch) {
  tputsSink->push_back(static_cast<char>(ch));
  return ch;
}

// A capability's bytes; empty when the terminal lacks it.
std::string Capability(const char* name) { return TerminalBytes(tigetstr(name)); }

std::function<std::string(int)> ColourCapability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives null for a missing capability and -1 for a name that is not a string
  // capability; either way StyleText then writes no colour.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return [format = std::string(value)](int colour) {
    return TerminalBytes(tiparm(format.c_str(), colour));
  };
}

// A row that shows one colour and nothing on it: blanks, all in one attribute.
bool BlankRow(const Screen& screen, int row) {
  // The first cell's attribute is the one every cell must match, so a row filled with one coloured
  // background is blank here, unlike under IsBlank.
  const uint8_t attr = screen.at(row, 1).attr;
  for (int col = 1; col <= kScreenCols; ++col) {
    const Cell& cell = screen.at(row, col);
    if (cell.attr != attr || Cp437Glyph(cell.ch) != U' ') return false;
  }
  return true;
}

}  // namespace

TerminalStyle StyleOfAttr(uint8_t attr, ColourDepth depth) {
  TerminalStyle style;
  // Example: attr 0x1E gives fg 6 and bg 1 with bright set; with sixteen colours that becomes fg
  // kOtherOrder[6]+8 = 11 and bg 4.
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
  // Eight colours cannot show a bright foreground, so bold stands in for it.
  style.bold = bright && depth == ColourDepth::Eight;
  return style;
}

uint8_t AttrOfStyle(const TerminalStyle& style) {
  // This reverses StyleOfAttr through the same self-inverse table, and a missing colour becomes
  // grey on black. Example: fg 11 gives 11&7 = 3, then PC colour 6, with bright set.
  int fg = style.fg < 0 ? kGrey : kOtherOrder[style.fg & 7];
  int bg = style.bg < 0 ? 0 : kOtherOrder[style.bg & 7];
  bool bright = style.bold || (style.fg >= 8);
  if (style.reverse) std::swap(fg, bg);
  // Underline without a colour maps back to blue on black, the pair that monochrome shows as
  // underline.
  if (style.underline && style.fg < 0) fg = kBlue;
  return static_cast<uint8_t>(fg | (bright ? kBright : 0) | (bg << 4) | (style.blink ? kBlink : 0));
}

std::optional<RowSpan> RowsToKeep(const Screen& screen) {
  int first = 0;
  int last = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (BlankRow(screen, row)) continue;
    if (first == 0) first = row;
    last = row;
  }
  if (first == 0) return std::nullopt;
  // The span runs down to the cursor's row, and blank rows inside it are kept. Example: with only
  // rows 3 and 7 used and the cursor on row 10, rows 3 to 10 are kept.
  return RowSpan{first, std::max(last, screen.cursor.row)};
}

std::string RepaintText(const Screen& screen, ColourDepth depth, const PaintCodes& codes) {
  const auto rows = RowsToKeep(screen);
  if (!rows) return {};
  std::string text;
  for (int row = rows->first; row <= rows->last; ++row) {
    const int used = UsedColumns(screen, row);
    std::optional<uint8_t> attr;
    for (int col = 1; col <= used; ++col) {
      const Cell& cell = screen.at(row, col);
      if (cell.attr != attr) text += StyleText(cell.attr, depth, codes);
      attr = cell.attr;
      AppendUtf8(text, Cp437Glyph(cell.ch));
    }
    // The reset is written only when a cell was written, so a blank row gets just its line break.
    if (attr) text += codes.reset;
    // An 80-column terminal with automatic margins and no xenl has already wrapped after column
    // 80, so a further CRLF would leave an empty line.
    if (!(used == kScreenCols && codes.wrapsAfterColumn80)) text += "\r\n";
  }
  return text;
}

std::string TerminalBytes(const char* terminfoString) {
  if (terminfoString == nullptr || terminfoString == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  tputsSink = &text;
  tputs(terminfoString, 1, AppendToSink);
  tputsSink = nullptr;
  return text;
}

PaintCodes PaintCodesOfTerminal(int terminalColumns) {
  PaintCodes codes;
  codes.reset = Capability("sgr0");
  codes.bold = Capability("bold");
  codes.blink = Capability("blink");
  codes.underline = Capability("smul");
  codes.reverse = Capability("rev");
  codes.foreground = ColourCapability("setaf");
  codes.background = ColourCapability("setab");
  codes.wrapsAfterColumn80 =
      terminalColumns == kScreenCols && tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  return codes;
}

}  // namespace krx
