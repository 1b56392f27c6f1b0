// Framed boxes, their shadows, and the window slide.
#include "console/boxes.h"

#include <gtest/gtest.h>

#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"

namespace krx {
namespace {

using test::RowText;

// A console whose every cell shows 'a' + row in attribute 7, so moves and shades are visible.
struct Board {
  Board() {
    InitConsole(con);
    // Row r holds the letter 'a' + r - 1, so row 1 shows 'a', row 23 'w' and row 25 'y'; every
    // cell has attribute 7.
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) con.screen.at(row, col) = Cell{uint8_t('a' + row - 1), 7};
    }
  }
  // The board uses only attribute 7, so counting cells with attribute 8 counts exactly the cells
  // that a shadow has darkened.
  int CountAttr(int attr) const {
    int n = 0;
    for (const Cell& cell : con.screen.cells) n += cell.attr == attr;
    return n;
  }
  MemoryBackend backend;
  Console con{backend};
};

class BoxTest : public ::testing::Test, public Board {};

TEST_F(BoxTest, StyleZeroOverTheWholeScreenClearsItInTheGivenAttribute) {
  // The arguments are left, right, top and bottom, then style, frame, fill and shadow attributes;
  // style 0 draws no frame, so the whole rectangle is blanked in the fill attribute.
  DrawBox(con, 1, 80, 1, 25, 0, 112, 112, 0);
  for (const Cell& cell : con.screen.cells) ASSERT_EQ(cell, (Cell{' ', 112}));
}

TEST_F(BoxTest, FrameCharactersOfEveryStyle) {
  struct Case {
    int style;
    std::array<uint8_t, 8> frame;
  };
  // Each frame lists top-left, top-right, bottom-left and bottom-right corners, then top, left,
  // bottom and right sides; style 219 and style 8 use their own number as the character on every
  // side.
  const Case cases[] = {
      {1, {218, 191, 192, 217, 196, 179, 196, 179}},
      {2, {201, 187, 200, 188, 205, 186, 205, 186}},
      {3, {213, 184, 212, 190, 205, 179, 205, 179}},
      {4, {214, 183, 211, 189, 196, 186, 196, 186}},
      {5, {219, 219, 219, 219, 223, 221, 220, 222}},
      {6, {220, 220, 223, 223, 220, 221, 223, 222}},
      {7, {219, 219, 219, 219, 223, 219, 220, 219}},
      {219, {219, 219, 219, 219, 219, 219, 219, 219}},
      {8, {8, 8, 8, 8, 8, 8, 8, 8}},
  };
  for (const Case& c : cases) {
    // Every case draws over the same cells, so each check sees only the frame that was just drawn.
    DrawBox(con, 10, 14, 5, 8, c.style, 31, 23, 0);
    const auto& f = c.frame;
    EXPECT_EQ(RowText(con.screen, 5, 10, 14),
              std::string({char(f[0]), char(f[4]), char(f[4]), char(f[4]), char(f[1])}))
        << c.style;
    EXPECT_EQ(RowText(con.screen, 6, 10, 14), std::string({char(f[5]), ' ', ' ', ' ', char(f[7])}))
        << c.style;
    EXPECT_EQ(RowText(con.screen, 8, 10, 14),
              std::string({char(f[2]), char(f[6]), char(f[6]), char(f[6]), char(f[3])}))
        << c.style;
    EXPECT_EQ(con.screen.at(5, 10).attr, 31);
    EXPECT_EQ(con.screen.at(6, 11).attr, 23);
  }
}

TEST_F(BoxTest, FillAttributeZeroLeavesTheInteriorAlone) {
  PrintAt(con, "keep", 6, 11, 15);
  // The frame is still drawn, but with fill attribute 0 both the printed text and the board's 'g'
  // on row 7 keep their characters and attributes.
  DrawBox(con, 10, 20, 5, 8, 1, 31, 0, 0);
  EXPECT_EQ(RowText(con.screen, 6, 11, 14), "keep");
  EXPECT_EQ(con.screen.at(6, 11).attr, 15);
  EXPECT_EQ(con.screen.at(7, 11), (Cell{'g', 7}));
}

TEST_F(BoxTest, DegenerateRectangles) {
  DrawBox(con, 10, 14, 5, 5, 2, 31, 31, 0);  // one row
  DrawBox(con, 20, 21, 5, 7, 2, 31, 31, 0);  // two columns: corners and sides only
  DrawBox(con, 30, 30, 5, 7, 2, 31, 31, 0);  // one column: the left side only
  // Rows 5 to 7, columns 9 to 31: the one-row box draws only its top edge, and the one-column box
  // draws its left corners and left side.
  EXPECT_EQ(test::Picture(con.screen, 5, 7, 9, 31),
            "e╔═══╗eeeee╔╗eeeeeeee╔e\n"
            "fffffffffff║║ffffffff║f\n"
            "ggggggggggg╚╝gggggggg╚g\n");
}

TEST_F(BoxTest, TheUsualShadowDarkensOnlyAttributes) {
  DrawBox(con, 15, 66, 13, 22, 219, 15, 31, 8);
  // Rows 12..24, columns 13..70: the frame (F), the fill (B), the shadow (#) two columns right
  // and one row down, and the untouched board (.).
  EXPECT_EQ(
      test::AttrPicture(con.screen, 12, 24, 13, 70, {{7, '.'}, {8, '#'}, {15, 'F'}, {31, 'B'}}),
      "..........................................................\n"
      "..FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF....\n"
      "..FBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBF##..\n"
      "..FBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBF##..\n"
      "..FBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBF##..\n"
      "..FBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBF##..\n"
      "..FBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBF##..\n"
      "..FBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBF##..\n"
      "..FBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBF##..\n"
      "..FBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBF##..\n"
      "..FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF##..\n"
      "....####################################################..\n"
      "..........................................................\n");
  // The bottom band covers row 23, columns 17 to 68 (52 cells); the right band covers columns 67
  // and 68 on rows 14 to 22 (18 cells).
  EXPECT_EQ(CountAttr(8), 52 + 2 * 9);                       // nothing else is shaded
  EXPECT_EQ(RowText(con.screen, 23), std::string(80, 'w'));  // characters kept
}

TEST_F(BoxTest, ShadowNeedsRoomBeforeTheLastColumnAndRow) {
  struct Case {
    int right, bottom;
    bool shadow;
  };
  // The shadow is drawn two columns right and one row down; a box ending at column 78 would shade
  // up to column 80, and one ending at row 24 would shade row 25, and neither case gets any shadow
  // at all.
  for (const Case& c : {Case{77, 23, true}, Case{78, 23, false}, Case{77, 24, false}}) {
    Board fresh;
    DrawBox(fresh.con, 60, c.right, 10, c.bottom, 3, 31, 31, 8);
    EXPECT_EQ(fresh.CountAttr(8) > 0, c.shadow) << c.right << "," << c.bottom;
  }
}

TEST_F(BoxTest, AOneRowBoxGetsOnlyTheBandBelow) {
  DrawBox(con, 10, 20, 5, 5, 3, 31, 31, 8);
  // With a single row there is no right band, only row 6 shifted two columns: columns 12 to 22,
  // which is 11 cells.
  EXPECT_EQ(CountAttr(8), 11);
  for (int col = 12; col <= 22; ++col) EXPECT_EQ(con.screen.at(6, col).attr, 8);
}

TEST_F(BoxTest, OtherShadowDirections) {
  con.settings.boxParams.shadowDirection = 3;  // upper left
  DrawBox(con, 10, 20, 5, 8, 3, 31, 31, 8);
  for (int col = 8; col <= 18; ++col) EXPECT_EQ(con.screen.at(4, col).attr, 8) << col;
  for (int row = 4; row <= 7; ++row) {
    EXPECT_EQ(con.screen.at(row, 8).attr, 8);
    EXPECT_EQ(con.screen.at(row, 9).attr, 8);
  }
  // The top band is row 4, columns 8 to 18; the left band is columns 8 and 9 on rows 4 to 7; they
  // share row 4, columns 8 and 9.
  EXPECT_EQ(CountAttr(8), 11 + 2 * 4 - 2);  // the bands overlap in two cells

  Board fresh;
  fresh.con.settings.boxParams.shadowDirection = 2;  // upper right, no room above row 1
  DrawBox(fresh.con, 10, 20, 1, 8, 3, 31, 31, 8);
  EXPECT_EQ(fresh.CountAttr(8), 0);

  Board none;
  none.con.settings.boxParams.shadowDirection = 4;
  DrawBox(none.con, 10, 20, 5, 8, 3, 31, 31, 8);
  EXPECT_EQ(none.CountAttr(8), 0);
}

TEST_F(BoxTest, DrawBoxRecordsItsValues) {
  // The values are kept in boxParams, which later calls such as SlideWindowUp read, as SetSlide
  // shows.
  DrawBox(con, 43, 77, 14, 23, 3, 31, 23, 0);
  const BoxParams& box = con.settings.boxParams;
  EXPECT_EQ(box.leftColumn, 43);
  EXPECT_EQ(box.rightColumn, 77);
  EXPECT_EQ(box.topRow, 14);
  EXPECT_EQ(box.bottomRow, 23);
  EXPECT_EQ(box.style, 3);
  EXPECT_EQ(box.frameAttr, 31);
  EXPECT_EQ(box.fillAttr, 23);
  EXPECT_EQ(box.shadowAttr, 0);
}

class SlideTest : public BoxTest {
 protected:
  // SetSlide fills in the boxParams fields that SlideWindowUp reads: the rectangle, the amount,
  // fill character 0 and fill attribute 112.
  void SetSlide(int top, int bottom, int left, int right, int amount) {
    BoxParams& box = con.settings.boxParams;
    box.topRow = static_cast<int16_t>(top);
    box.bottomRow = static_cast<int16_t>(bottom);
    box.leftColumn = static_cast<int16_t>(left);
    box.rightColumn = static_cast<int16_t>(right);
    box.slideAmount = static_cast<int16_t>(amount);
    box.slideFillChar = 0;
    box.fillAttr = 112;
  }
};

TEST_F(SlideTest, OneStepMovesTheRectangleUpAndBlanksItsLastRow) {
  // Rows 3 to 23 move up one row, so row 2 takes row 3's 'c' and row 22 takes row 23's 'w'; cells
  // outside columns 14 to 68, and row 1, are left alone.
  SetSlide(3, 23, 14, 68, 1);
  SlideWindowUp(con);
  EXPECT_EQ(RowText(con.screen, 2, 14, 68), std::string(55, 'c'));
  EXPECT_EQ(RowText(con.screen, 22, 14, 68), std::string(55, 'w'));
  EXPECT_EQ(RowText(con.screen, 23, 14, 68), std::string(55, ' '));
  EXPECT_EQ(con.screen.at(23, 14).attr, 112);
  EXPECT_EQ(con.screen.at(2, 13), (Cell{'b', 7}));
  EXPECT_EQ(con.screen.at(2, 69), (Cell{'b', 7}));
  EXPECT_EQ(con.screen.at(1, 14), (Cell{'a', 7}));
}

TEST_F(SlideTest, AmountZeroBlanksEverythingAboveTheBottom) {
  // An amount of 0 blanks the columns from row 1 down to the bottom row; row 11, below the
  // rectangle, keeps its 'k'.
  SetSlide(3, 10, 5, 6, 0);
  SlideWindowUp(con);
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(RowText(con.screen, row, 5, 6), "  ");
  EXPECT_EQ(RowText(con.screen, 11, 5, 6), "kk");
}

TEST_F(SlideTest, ASlidePastTheTopCopiesOnlyWhatFits) {
  // Rows 2 and 3 would land above row 1 and are dropped.
  SetSlide(2, 10, 1, 3, 3);
  SlideWindowUp(con);
  // Rows 4..10 go to rows 1..7; rows 8..10 become fill.
  EXPECT_EQ(RowText(con.screen, 1, 1, 3), "ddd");
  EXPECT_EQ(RowText(con.screen, 7, 1, 3), "jjj");
  EXPECT_EQ(RowText(con.screen, 8, 1, 3), "   ");
  EXPECT_EQ(RowText(con.screen, 10, 1, 3), "   ");
}

}  // namespace
}  // namespace krx
