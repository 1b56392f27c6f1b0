// Painting on a terminal: PC attributes as terminal styles on colour and monochrome terminals, and
// read back; the final screen drawn again on the terminal's normal screen after the program ends.
#include "terminal/paint.h"

#include <gtest/gtest.h>

namespace krx {
namespace {

TEST(TerminalAttrs, ColourTerminals) {
  const struct {
    uint8_t attr;
    ColourDepth depth;
    TerminalStyle style;
  } cases[] = {
      // fg, bg, bold, blink, underline, reverse; terminal colours 1 red, 3 yellow, 4 blue, 6 cyan
      {7, ColourDepth::Sixteen, {7, 0, false, false, false, false}},
      {8, ColourDepth::Sixteen, {8, 0, false, false, false, false}},
      {15, ColourDepth::Sixteen, {15, 0, false, false, false, false}},
      {23, ColourDepth::Sixteen, {7, 4, false, false, false, false}},
      {31, ColourDepth::Sixteen, {15, 4, false, false, false, false}},
      {112, ColourDepth::Sixteen, {0, 7, false, false, false, false}},
      {159, ColourDepth::Sixteen, {15, 4, false, true, false, false}},
      {0x36, ColourDepth::Sixteen, {3, 6, false, false, false, false}},  // brown on cyan
      {0x4C, ColourDepth::Sixteen, {9, 1, false, false, false, false}},  // light red on red
      {15, ColourDepth::Eight, {7, 0, true, false, false, false}},
      {31, ColourDepth::Eight, {7, 4, true, false, false, false}},
      {0x19, ColourDepth::Eight, {4, 4, true, false, false, false}},
      {0xF0, ColourDepth::Eight, {0, 7, false, true, false, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StyleOfAttr(c.attr, c.depth), c.style) << int(c.attr);
  }
}

TEST(TerminalAttrs, Monochrome) {
  const struct {
    uint8_t attr;
    TerminalStyle style;
  } cases[] = {
      {7, {-1, -1, false, false, false, false}},  {15, {-1, -1, true, false, false, false}},
      {112, {-1, -1, false, false, false, true}}, {120, {-1, -1, true, false, false, true}},
      {240, {-1, -1, false, true, false, true}},  {1, {-1, -1, false, false, true, false}},
      {9, {-1, -1, true, false, true, false}},    {135, {-1, -1, false, true, false, false}},
      {31, {-1, -1, true, false, false, false}},  // colour attributes show as plain text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StyleOfAttr(c.attr, ColourDepth::Monochrome), c.style) << int(c.attr);
  }
}

// What a terminal shows reads back as the attribute drawn, for every attribute in colour.
TEST(TerminalAttrs, ColourStylesReadBackAsTheirAttribute) {
  for (int attr = 0; attr < 256; ++attr) {
    for (ColourDepth depth : {ColourDepth::Eight, ColourDepth::Sixteen}) {
      EXPECT_EQ(AttrOfStyle(StyleOfAttr(static_cast<uint8_t>(attr), depth)), attr) << attr;
    }
  }
}

TEST(TerminalAttrs, MonochromeStylesReadBackAsTheMonochromeAttributes) {
  for (int attr : {7, 15, 112, 120, 240, 1, 9, 135}) {
    EXPECT_EQ(AttrOfStyle(StyleOfAttr(static_cast<uint8_t>(attr), ColourDepth::Monochrome)), attr)
        << attr;
  }
}

// Readable stand-ins for the terminal's strings.
PaintCodes TestCodes() {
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

void Put(Screen& screen, int row, int col, std::string_view text, uint8_t attr) {
  for (char ch : text) screen.at(row, col++) = Cell{static_cast<uint8_t>(ch), attr};
}

TEST(TerminalRepaint, BlankScreenPrintsNothing) {
  Screen screen;
  screen.cursor.row = 12;
  EXPECT_EQ(RowsToKeep(screen), std::nullopt);
  EXPECT_EQ(RepaintText(screen, ColourDepth::Sixteen, TestCodes()), "");
}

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

// The installer's screens stand on black-on-grey blanks: rows of those alone are left out too.
TEST(TerminalRepaint, BlankRowsOfAnyOneColourAreLeftOutAtTopAndBottom) {
  const struct {
    uint8_t background;
    int cursorRow;
    std::optional<RowSpan> rows;
  } cases[] = {
      {0x70, 20, RowSpan{3, 22}},
      {0x70, 25, RowSpan{3, 25}},  // the cursor's row is kept, blank or not
      {0x1F, 1, RowSpan{3, 22}},
  };
  for (const auto& c : cases) {
    Screen screen;
    for (int row = 1; row <= kScreenRows; ++row)
      Put(screen, row, 1, std::string(80, ' '), c.background);
    Put(screen, 3, 15, "\xDB\xDB", 0x0F);
    Put(screen, 10, 1, std::string(80, ' '), kTextAttr);  // a blank row between is kept
    Put(screen, 22, 47, "  ", 0x08);  // a shadow's blanks are not the background
    screen.cursor.row = c.cursorRow;
    EXPECT_EQ(RowsToKeep(screen), c.rows) << int(c.background) << " " << c.cursorRow;
  }
  Screen allGrey;
  for (int row = 1; row <= kScreenRows; ++row) Put(allGrey, row, 1, std::string(80, ' '), 0x70);
  EXPECT_EQ(RowsToKeep(allGrey), std::nullopt);
}

TEST(TerminalRepaint, ColouredBlanksCountAsText) {
  Screen screen;
  Put(screen, 7, 1, "  ", 0x1F);
  EXPECT_EQ(RowsToKeep(screen), (RowSpan{7, 7}));
}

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

TEST(TerminalRepaint, StyleChangesOnlyWhereTheAttributeChanges) {
  Screen screen;
  Put(screen, 1, 1, "ab", 0x70);
  Put(screen, 1, 3, "c", 0x8F);
  screen.cursor.row = 1;
  EXPECT_EQ(RepaintText(screen, ColourDepth::Eight, TestCodes()),
            "<0><f0><g7>ab<0><b><k><f7><g0>c<0>\r\n");
  EXPECT_EQ(RepaintText(screen, ColourDepth::Monochrome, TestCodes()), "<0><r>ab<0><b><k>c<0>\r\n");
}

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
