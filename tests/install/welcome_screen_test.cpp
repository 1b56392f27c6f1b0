// The welcome box: its lines, the blinking key request, and the keys typed ahead that it drops.
#include <gtest/gtest.h>

#include <string>

#include "install/installer.h"
#include "tests/install/installer_fixture.h"
#include "tests/support/memory_backend.h"

namespace krx::test {
namespace {

// A row of the box from its left edge (column 43) to its right edge (column 77), with `text`
// from column `at`.
std::string BoxRow(std::string_view text, int at = 46) {
  // The row is 35 cells: a side bar, 33 blanks and a side bar. The text overwrites from offset
  // at-43, so the default of 46 starts it three cells in and 54 starts it at offset 11.
  std::string row = "\xB3" + std::string(33, ' ') + "\xB3";
  row.replace(at - 43, text.size(), text);
  return row;
}

class WelcomeScreenTest : public InstallerFixture {
 public:
  // Queues count keys 'a', 'b', … as typed ahead, before the screen is shown.
  void TypeAhead(int count) {
    for (int i = 0; i < count; ++i) keys.TypeAhead(CharKey('a' + i));
  }
};

// Blinking is checked as the attribute plus 128 over the 13 cells of " HIT ANY KEY " (columns 54
// to 66): 31+128 gives 159 in colour and 112+128 gives 240 in monochrome.
TEST_F(WelcomeScreenTest, ShowsItsLinesInTheBoxAndBlinksTheKeyRequest) {
  for (bool monochrome : {false, true}) {
    InstallerRig f;
    f.in().HighlightAttr = monochrome ? 112 : 31;
    f.keys.Script(CharKey('x'));
    install::ShowWelcomeScreen(f.in());
    EXPECT_TRUE(f.keys.ScriptDone());

    const int box = f.in().HighlightAttr;
    EXPECT_EQ(f.Row(14, 43, 77), "\xD5" + std::string(33, '\xCD') + "\xB8");
    EXPECT_EQ(f.Row(15, 43, 77), BoxRow("-- Welcome to KRX INSTALL! --"));
    EXPECT_EQ(f.Row(16, 43, 77), BoxRow(""));
    EXPECT_EQ(f.Row(17, 43, 77), BoxRow("This program will setup your"));
    EXPECT_EQ(f.Row(18, 43, 77), BoxRow("disk with all required files,"));
    EXPECT_EQ(f.Row(19, 43, 77), BoxRow("and print User's Guides."));
    EXPECT_EQ(f.Row(20, 43, 77), BoxRow(""));
    EXPECT_EQ(f.Row(21, 43, 77), BoxRow(" HIT ANY KEY ", 54));
    EXPECT_EQ(f.Row(23, 43, 77), "\xD4" + std::string(33, '\xCD') + "\xBE");
    for (int col = 43; col <= 77; ++col) {
      const bool blinking = col >= 54 && col <= 66;
      EXPECT_EQ(f.Attr(21, col), blinking ? box + 128 : box) << monochrome << " " << col;
      EXPECT_EQ(f.Attr(15, col), box) << col;
    }
    EXPECT_EQ(f.Attr(21, 54), monochrome ? 240 : 159);
    EXPECT_FALSE(f.screen().cursor.visible);
  }
}

// With six keys typed ahead the call returns with none left in the buffer.
TEST_F(WelcomeScreenTest, SixKeysTypedAheadEndItAtOnce) {
  TypeAhead(6);
  install::ShowWelcomeScreen(in());
  EXPECT_TRUE(con.keyboard.empty());
}

// Five typed-ahead keys are all dropped and the screen still waits for a key. With no script left,
// the wait throws ScriptExhausted.
TEST_F(WelcomeScreenTest, FiveKeysTypedAheadAreDroppedAndItStillWaits) {
  TypeAhead(5);
  EXPECT_THROW(install::ShowWelcomeScreen(in()), ScriptExhausted);
  EXPECT_TRUE(con.keyboard.empty());
  EXPECT_EQ(Row(21, 54, 66), " HIT ANY KEY ");
}

}  // namespace
}  // namespace krx::test
