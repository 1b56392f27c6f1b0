// The final screen drawn again on the terminal's normal screen after the program ends.
#include "console/terminal_repaint.h"

#include <gtest/gtest.h>

namespace krx {
namespace {

// Readable stand-ins for the terminal's strings.
PaintCodes TestCodes() {
  // The foreground and background codes take the colour number, so "<f15>" stands for foreground
  // colour 15 and an expected string reads as a sequence of these tags.
  PaintCodes codes;
  codes.reset = "<0>";
  codes.bold = "<b>";
  codes.blink = "<k>";
  codes.underline = "<u>";
  codes.reverse = "<r>";
  codes.foreground = [](int colour) { return "<f" + std::to_string(colour) + ">"; };
  codes.background = [](int colour) { return "<g" + std::to_string(colour) + ">"; };
  return codes;
}

// Writes the text left to right from `col` on one row, every cell with the same attribute; casting
// through uint8_t keeps bytes above 0x7F, such as 0xB3, as values 128 to 255.
void Put(Screen& screen, int row, int col, std::string_view text, uint8_t attr) {
  for (char ch : text) screen.at(row, col++) = Cell{static_cast<uint8_t>(ch), attr};
}

// Even with the cursor on row 12, an all-blank screen keeps no rows, so the cursor alone never
// makes output.
TEST(TerminalRepaint, BlankScreenPrintsNothing) {
  Screen screen;
  screen.cursor.row = 12;
  EXPECT_EQ(RowsToKeep(screen), std::nullopt);
  EXPECT_EQ(RepaintText(screen, ColourDepth::Sixteen, TestCodes()), "");
}

// The kept span starts at the first row with text and ends at the lower of the last text row and
// the cursor row: text on 3 and 10 with the cursor on 20 gives {3, 20}, while a cursor on row 1
// above text on 24 still gives {24, 24}.
TEST(TerminalRepaint, KeepsRowsFromFirstTextDownToTextOrCursor) {
  const struct {
    int textRow1;
    int textRow2;
    int cursorRow;
    RowSpan rows;
  } cases[] = {
      {24, 24, 1, {24, 24}},  // cursor above the text
      {3, 10, 5, {3, 10}},    // cursor between
      {3, 10, 20, {3, 20}},   // cursor below: rows down to it are kept
      {1, 25, 25, {1, 25}},
  };
  for (const auto& c : cases) {
    Screen screen;
    Put(screen, c.textRow1, 5, "x", kTextAttr);
    Put(screen, c.textRow2, 5, "y", kTextAttr);
    screen.cursor.row = c.cursorRow;
    EXPECT_EQ(RowsToKeep(screen), c.rows) << c.textRow1 << " " << c.cursorRow;
  }
}

// Spaces drawn in attribute 0x1F are kept as content, so row 7 survives although it holds no
// visible character.
TEST(TerminalRepaint, ColouredBlanksCountAsText) {
  Screen screen;
  Put(screen, 7, 1, "  ", 0x1F);
  EXPECT_EQ(RowsToKeep(screen), (RowSpan{7, 7}));
}

// "Hi" at column 3 keeps its two leading blanks, each row opens with a reset and its style and
// closes with a reset, 0x1F becomes foreground 15 on background 4, byte 0xB3 comes out as U+2502,
// and the empty cursor row 4 is only a line break.
TEST(TerminalRepaint, RowsAreTrimmedAndStyled) {
  Screen screen;
  Put(screen, 2, 3, "Hi", kTextAttr);
  Put(screen, 3, 1,
      "\xB3"
      "A",
      0x1F);
  screen.cursor.row = 4;
  EXPECT_EQ(RepaintText(screen, ColourDepth::Sixteen, TestCodes()),
            "<0><f7><g0>  Hi<0>\r\n"
            "<0><f15><g4>\u2502A<0>\r\n"
            "\r\n");
}

// One style prefix covers the run "ab", and a reset plus new codes appear only where 0x70 turns
// into 0x8F; on eight colours 0x8F becomes bold, blink and colour 7, and on monochrome 0x70
// becomes reverse alone.
TEST(TerminalRepaint, StyleChangesOnlyWhereTheAttributeChanges) {
  Screen screen;
  Put(screen, 1, 1, "ab", 0x70);
  Put(screen, 1, 3, "c", 0x8F);
  screen.cursor.row = 1;
  EXPECT_EQ(RepaintText(screen, ColourDepth::Eight, TestCodes()),
            "<0><f0><g7>ab<0><b><k><f7><g0>c<0>\r\n");
  EXPECT_EQ(RepaintText(screen, ColourDepth::Monochrome, TestCodes()), "<0><r>ab<0><b><k>c<0>\r\n");
}

// An 80-character row on a terminal that wraps after column 80 gets one CRLF fewer, since that
// terminal already moves down itself; the remaining CRLF ends the blank cursor row 2.
TEST(TerminalRepaint, FullRowOnATerminalThatWrapsByItself) {
  Screen screen;
  Put(screen, 1, 1, std::string(80, '='), kTextAttr);
  screen.cursor.row = 2;
  PaintCodes codes = TestCodes();
  codes.wrapsAfterColumn80 = true;
  EXPECT_EQ(RepaintText(screen, ColourDepth::Sixteen, codes),
            "<0><f7><g0>" + std::string(80, '=') + "<0>\r\n");
  codes.wrapsAfterColumn80 = false;
  EXPECT_EQ(RepaintText(screen, ColourDepth::Sixteen, codes),
            "<0><f7><g0>" + std::string(80, '=') + "<0>\r\n\r\n");
}

}  // namespace
}  // namespace krx
