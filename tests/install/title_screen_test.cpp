// The title screen after its eleven slide steps: the credits box at the top with its shadow,
// the logo and credits inside it, the emblem below, blank backdrop everywhere else.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "install/installer.h"
#include "tests/install/installer_fixture.h"
#include "tests/support/memory_backend.h"

namespace krx::test {
namespace {

constexpr uint8_t kSolidBlock = 219;
constexpr int kFrameAttr = 15;
constexpr int kShadowAttr = 8;

// Where the box and its shadow stand once the slide is over.
constexpr int kBoxTop = 2, kBoxBottom = 11, kBoxLeft = 15, kBoxRight = 66;

struct EmblemLine {
  int row, column, length;
};
constexpr EmblemLine kEmblem[] = {{15, 11, 9}, {16, 6, 33}, {17, 4, 35}, {18, 6, 30},
                                  {19, 6, 25}, {20, 6, 29}, {21, 4, 35}, {22, 9, 19}};

bool InBox(int row, int col) {
  return row >= kBoxTop && row <= kBoxBottom && col >= kBoxLeft && col <= kBoxRight;
}
bool InShadow(int row, int col) {
  return (row == kBoxBottom + 1 && col >= kBoxLeft + 2 && col <= kBoxRight + 2) ||
         (row >= kBoxTop + 1 && row <= kBoxBottom + 1 && col >= kBoxRight + 1 &&
          col <= kBoxRight + 2);
}
bool InEmblem(int row, int col) {
  for (const EmblemLine& line : kEmblem) {
    if (line.row == row && col >= line.column && col < line.column + line.length) return true;
  }
  return false;
}

bool IsDoubleLine(uint8_t ch) { return (ch >= 185 && ch <= 188) || (ch >= 200 && ch <= 206); }
bool IsLineCharacter(uint8_t ch) { return ch >= 179 && ch <= 218; }

// First and last columns of a row's non-blank cells within first..last; {0, 0} when blank.
std::pair<int, int> InkSpan(const Screen& screen, int row, int first, int last) {
  std::pair<int, int> span{0, 0};
  for (int col = first; col <= last; ++col) {
    if (screen.at(row, col).ch == ' ') continue;
    if (span.first == 0) span.first = col;
    span.second = col;
  }
  return span;
}

// Shows the title screen in colour or monochrome, from a cursor the slide must leave where it is.
class TitleRig : public InstallerRig {
 public:
  void Show(bool monochrome) {
    keys.SetMonochrome(monochrome);
    in().NormalAttr = monochrome ? 7 : 112;
    in().HighlightAttr = monochrome ? 112 : 31;
    SetCursor(con, 5, 5, 1);
    install::ShowTitleScreen(in());
  }
};

class TitleScreenTest : public ::testing::Test, public TitleRig {};

TEST_F(TitleScreenTest, AfterTheSlideTheBoxStandsAtTheTopWithItsShadow) {
  for (bool monochrome : {false, true}) {
    TitleRig f;
    f.Show(monochrome);
    const int normal = f.in().NormalAttr;
    const int highlight = f.in().HighlightAttr;
    const Screen& s = f.screen();
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        const Cell cell = s.at(row, col);
        const bool frame = InBox(row, col) && (row == kBoxTop || row == kBoxBottom ||
                                               col == kBoxLeft || col == kBoxRight);
        if (frame) {
          EXPECT_EQ(cell, (Cell{kSolidBlock, kFrameAttr})) << row << "," << col;
        } else if (InBox(row, col)) {
          EXPECT_EQ(cell.attr, highlight) << row << "," << col;
        } else if (InShadow(row, col)) {
          EXPECT_EQ(cell, (Cell{' ', kShadowAttr})) << row << "," << col;
        } else if (InEmblem(row, col)) {
          EXPECT_EQ(cell.attr, normal) << row << "," << col;
        } else {
          EXPECT_EQ(cell, (Cell{' ', static_cast<uint8_t>(normal)})) << row << "," << col;
        }
      }
    }
    EXPECT_FALSE(s.cursor.visible);
    EXPECT_EQ(s.cursor.row, 5);
  }
}

TEST_F(TitleScreenTest, TheBoxHoldsTheLogoAndTheCreditsInTheirPlaces) {
  Show(false);
  const Screen& s = screen();
  // The logo: rows 15 to 18 before the slide, eleven rows higher after it.
  for (int row = 4; row <= 7; ++row) {
    EXPECT_EQ(InkSpan(s, row, 16, 38), std::make_pair(24, 34)) << row;
    for (int col = 24; col <= 34; ++col) {
      const uint8_t ch = s.at(row, col).ch;
      EXPECT_TRUE(ch == ' ' || IsDoubleLine(ch)) << row << "," << col;
    }
  }
  EXPECT_EQ(InkSpan(s, 8, 16, 31), std::make_pair(30, 30));
  EXPECT_TRUE(IsDoubleLine(s.at(8, 30).ch));
  EXPECT_EQ(Row(8, 32, 60), " SOFTWARE  -  INSTALL ROUTINE");
  // The credits block beside the logo and the long line under it.
  for (int row = 4; row <= 6; ++row) {
    const auto span = InkSpan(s, row, 39, 65);
    EXPECT_EQ(span.first, 40) << row;
    EXPECT_LE(span.second, 60) << row;
  }
  EXPECT_EQ(InkSpan(s, 7, 35, 65), std::make_pair(0, 0));
  EXPECT_EQ(InkSpan(s, 10, 16, 65), std::make_pair(18, 64));
  for (int row : {3, 9}) EXPECT_EQ(InkSpan(s, row, 16, 65), std::make_pair(0, 0)) << row;
}

TEST_F(TitleScreenTest, TheEmblemFillsItsLinesWithLineCharacters) {
  Show(false);
  for (const EmblemLine& line : kEmblem) {
    EXPECT_EQ(InkSpan(screen(), line.row, 1, kScreenCols),
              std::make_pair(line.column, line.column + line.length - 1))
        << line.row;
    int lineCharacters = 0;
    for (int col = line.column; col < line.column + line.length; ++col) {
      lineCharacters += IsLineCharacter(screen().at(line.row, col).ch);
    }
    EXPECT_GE(lineCharacters, 2) << line.row;
  }
}

TEST_F(TitleScreenTest, TheRiseIsPacedByTheClockAndLeavesTypedKeysAlone) {
  keys.TypeAhead(CharKey('q'));
  const Nanos start = keys.Now();
  Show(false);
  const double ticks = static_cast<double>((keys.Now() - start).count()) * kTicksPerSecond / 1e9;
  EXPECT_GE(ticks, 11.0 - 1e-6);  // eleven waits, each lasting between one and two ticks
  EXPECT_LE(ticks, 22.0);
  EXPECT_EQ(TakeKey(con), "q");
}

TEST_F(TitleScreenTest, ShowingItAgainStartsFromAClearedScreen) {
  Show(false);
  PrintAt(con, "left over", 24, 1, 31);
  install::ShowTitleScreen(in());
  EXPECT_EQ(Row(24), std::string(kScreenCols, ' '));
  EXPECT_EQ(Attr(24, 1), 112);
  EXPECT_EQ(Row(8, 32, 60), " SOFTWARE  -  INSTALL ROUTINE");
}

}  // namespace
}  // namespace krx::test
