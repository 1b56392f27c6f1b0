// The cell writer, clearing, the cursor, teletype output, keys, ticks and tones.
#include "console/console.h"

#include <gtest/gtest.h>

#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"

namespace krx {
namespace {

using test::RowText;

class ConsoleTest : public ::testing::Test {
 protected:
  // Every test starts from an initialised 80 x 25 console on a fresh memory backend.
  ConsoleTest() { InitConsole(con); }
  MemoryBackend backend;
  Console con{backend};
};

TEST_F(ConsoleTest, InitConsoleDescribesTheDisplayAndShadowDefaults) {
  EXPECT_EQ(con.settings.displayInfo.columns, 80);
  EXPECT_EQ(con.settings.displayInfo.rows, 25);
  EXPECT_EQ(con.settings.displayInfo.screenMemory, ScreenMemory::ColourText);
  EXPECT_EQ(con.settings.boxParams.shadowDirection, 0);
  EXPECT_EQ(con.settings.boxParams.shadowWidth, 2);
  EXPECT_EQ(con.settings.boxParams.shadowHeight, 1);

  MemoryBackend mono;
  // A monochrome backend makes InitConsole choose monochrome screen memory and video mode 7.
  mono.SetMonochrome(true);
  Console monoCon{mono};
  InitConsole(monoCon);
  EXPECT_EQ(monoCon.settings.displayInfo.screenMemory, ScreenMemory::Monochrome);
  EXPECT_EQ(monoCon.settings.displayInfo.videoMode, 7);
}

TEST_F(ConsoleTest, PrintAtWritesCharactersAndAttributesWithoutMovingTheCursor) {
  // The third argument is visibility; PrintAt must leave row 5, column 6 and visibility exactly as
  // they were set here.
  SetCursor(con, 5, 6, 1);
  PrintAt(con, "AB", 3, 10, 31);
  EXPECT_EQ(RowText(con.screen, 3, 10, 11), "AB");
  EXPECT_EQ(con.screen.at(3, 10).attr, 31);
  EXPECT_EQ(con.screen.at(3, 12), (Cell{' ', 7}));
  EXPECT_EQ(con.screen.cursor, (CursorState{5, 6, true}));
}

TEST_F(ConsoleTest, PrintAtWithAttributeZeroKeepsTheCellsColours) {
  PrintAt(con, "    ", 2, 1, 31);
  // The first call set attribute 31 on these cells, and attribute 0 keeps it while only the
  // characters change.
  PrintAt(con, "OK", 2, 2, 0);
  EXPECT_EQ(RowText(con.screen, 2, 1, 4), " OK ");
  EXPECT_EQ(con.screen.at(2, 2).attr, 31);
  EXPECT_EQ(con.screen.at(2, 3).attr, 31);
}

TEST_F(ConsoleTest, PrintAtRunsOnIntoTheNextRowAndDropsWhatFallsOffTheScreen) {
  // Of 30 characters starting at column 60, 21 fit in columns 60 to 80 and the other 9 run on to
  // row 5, columns 1 to 9.
  PrintAt(con, std::string(30, 'x'), 4, 60, 15);
  EXPECT_EQ(RowText(con.screen, 4, 60, 80), std::string(21, 'x'));
  EXPECT_EQ(RowText(con.screen, 5, 1, 9), std::string(9, 'x'));
  EXPECT_EQ(con.screen.at(5, 10).ch, ' ');

  // At row 25 only "END" fits; the rest is dropped and does not wrap round to row 1.
  PrintAt(con, "END!!", 25, 78, 7);
  EXPECT_EQ(RowText(con.screen, 25, 78, 80), "END");
  EXPECT_EQ(RowText(con.screen, 1, 1, 2), "  ");
}

TEST_F(ConsoleTest, PrintAtShowsControlBytesAsGlyphsAndEmptyTextChangesNothing) {
  // Byte 0x11 is stored as character 17, not acted on as a control.
  PrintAt(con, std::string(1, '\x11'), 1, 1, 7);
  EXPECT_EQ(con.screen.at(1, 1).ch, 17);
  const Screen before = con.screen;
  PrintAt(con, "", 1, 1, 112);
  EXPECT_EQ(before.cells, con.screen.cells);
}

TEST_F(ConsoleTest, ClearScreenBlanksInGreyAndHomesTheCursorKeepingItsVisibility) {
  PrintAt(con, "text", 10, 10, 31);
  // The visibility set here to 0 is what ClearScreen must keep.
  SetCursor(con, 10, 10, 0);
  ClearScreen(con);
  for (const Cell& cell : con.screen.cells) ASSERT_EQ(cell, (Cell{' ', 7}));
  EXPECT_EQ(con.screen.cursor, (CursorState{1, 1, false}));
}

TEST_F(ConsoleTest, SetCursorAppliesOnlyWhatIsGiven) {
  SetCursor(con, 7, 9, 1);
  SetCursor(con, std::nullopt, std::nullopt, 0);
  EXPECT_EQ(con.screen.cursor, (CursorState{7, 9, false}));
  // Leaving out the third argument keeps visibility, so the cursor stays hidden.
  SetCursor(con, 3, std::nullopt);
  EXPECT_EQ(con.screen.cursor, (CursorState{3, 9, false}));
}

TEST_F(ConsoleTest, PrintTextEndingInTheLastCellDoesNotScroll) {
  PrintAt(con, "top", 1, 1, 7);
  SetCursor(con, 25, 70);
  // The 11 characters exactly fill columns 70 to 80; the cursor stays at column 80, and row 1
  // shows no scroll.
  PrintText(con, "HIT ANY KEY", false);
  EXPECT_EQ(RowText(con.screen, 25, 70, 80), "HIT ANY KEY");
  EXPECT_EQ(RowText(con.screen, 1, 1, 3), "top");
  EXPECT_EQ(con.screen.cursor.row, 25);
  EXPECT_EQ(con.screen.cursor.col, 80);
}

TEST_F(ConsoleTest, PrintTextScrollsAtTheBottomAndWritesInGrey) {
  PrintAt(con, "first", 1, 1, 31);
  PrintAt(con, "second", 2, 1, 31);
  SetCursor(con, 25, 1);
  // The true argument ends the line at row 25, which scrolls the screen: the text moves to row 24
  // and row 1 now shows what row 2 held.
  PrintText(con, "last line", true);
  EXPECT_EQ(RowText(con.screen, 1, 1, 6), "second");
  EXPECT_EQ(RowText(con.screen, 24, 1, 9), "last line");
  EXPECT_EQ(con.screen.at(24, 1).attr, 7);
  EXPECT_EQ(RowText(con.screen, 25, 1, 9), std::string(9, ' '));
  EXPECT_EQ(con.screen.cursor.row, 25);
  EXPECT_EQ(con.screen.cursor.col, 1);

  SetCursor(con, 24, 75);
  // Six characters fill columns 75 to 80, and the seventh wraps to row 25, column 1, leaving the
  // cursor at column 2.
  PrintText(con, "1234567", false);
  EXPECT_EQ(RowText(con.screen, 24, 75, 80), "123456");
  EXPECT_EQ(RowText(con.screen, 25, 1, 1), "7");
  EXPECT_EQ(con.screen.cursor.col, 2);
}

TEST_F(ConsoleTest, ReadKeyEventWithNoKeyIsAllZeroAndDoesNotWait) {
  // With no key waiting, the stale text is cleared and the backend's clock does not move.
  const auto before = backend.Now();
  std::string text = "stale";
  ReadKeyEvent(con, text);
  EXPECT_EQ(con.settings.keyEvent.scanCode, 0);
  EXPECT_EQ(con.settings.keyEvent.charCode, 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(backend.Now(), before);
}

struct KeyCase {
  PcKey key;
  int scan;
  int ch;
  std::string text;
};

class ReadKeyEventTest : public ConsoleTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ReadKeyEventTest, ReportsAndRemovesTheKey) {
  const KeyCase& c = GetParam();
  backend.TypeAhead(c.key);
  std::string text;
  ReadKeyEvent(con, text);
  EXPECT_EQ(con.settings.keyEvent.scanCode, c.scan);
  EXPECT_EQ(con.settings.keyEvent.charCode, c.ch);
  EXPECT_EQ(text, c.text);
  EXPECT_TRUE(con.keyboard.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReadKeyEventTest,
    ::testing::Values(KeyCase{CharKey('a'), 30, 'a', "a"}, KeyCase{keys::Enter, 28, 13, "\r"},
                      KeyCase{keys::Home, 71, 0, std::string{'\0', 71}},
                      KeyCase{{scan::Home, '7'}, 71, '7', "7"},  // keypad 7, Num Lock on
                      KeyCase{AltKeypadKey(130), 0, 130, "\x82"},
                      KeyCase{{40, 224}, 40, 0, "\xE0"},  // a typed alpha
                      KeyCase{keys::KeypadEnter, 28, 13, "\r"},
                      KeyCase{keys::F1, 59, 0, std::string{'\0', 59}}));

TEST_F(ConsoleTest, TakeKeyGivesKeyTextsAndNothingWhenNoKeyWaits) {
  // Keys come out in the order they were typed, and nothing comes out when none is left.
  EXPECT_EQ(TakeKey(con), "");
  backend.TypeAhead(keys::F1);
  backend.TypeAhead(CharKey('a'));
  EXPECT_EQ(TakeKey(con), std::string({'\0', 59}));
  EXPECT_EQ(TakeKey(con), "a");
  EXPECT_EQ(TakeKey(con), "");
}

TEST_F(ConsoleTest, WaitCharWaitsForTheNextKeyAndPresentsTheScreenFirst) {
  PrintAt(con, "shown", 1, 1, 7);
  // A scripted key is one that a wait can take; once the script runs out, the next wait throws
  // ScriptExhausted.
  backend.Script(CharKey('y'));
  EXPECT_EQ(WaitChar(con), "y");
  // Shown() is what the backend displayed, so the text is seen before WaitChar returns the key.
  EXPECT_EQ(RowText(backend.Shown(), 1, 1, 5), "shown");
  EXPECT_THROW(WaitChar(con), ScriptExhausted);
}

TEST_F(ConsoleTest, WaitTicksLastsBetweenCountMinusOneAndCountTicks) {
  const double tick_ns = 1e9 / kTicksPerSecond;
  for (int count : {1, 2, 11}) {
    const auto start = backend.Now();
    WaitTicks(con, count);
    const double waited = static_cast<double>((backend.Now() - start).count());
    // For counts 1, 2 and 11 the wait lasts from count - 1 up to count ticks; a count of 0 does
    // not wait, while -2 still takes some time.
    EXPECT_GE(waited, (count - 1) * tick_ns) << count;
    EXPECT_LE(waited, count * tick_ns + 1) << count;
  }
  const auto start = backend.Now();
  WaitTicks(con, 0);
  EXPECT_EQ(backend.Now(), start);
  WaitTicks(con, -2);
  EXPECT_GT(backend.Now(), start);
}

TEST_F(ConsoleTest, WaitTicksKeepsKeysTypedMeanwhile) {
  // A key typed before the wait can still be taken after it.
  backend.TypeAhead(CharKey('k'));
  WaitTicks(con, 2);
  EXPECT_EQ(TakeKey(con), "k");
}

TEST_F(ConsoleTest, ASecondToneWaitsForTheFirstToEnd) {
  const auto start = backend.Now();
  // The first tone returns at once; the second waits out the first's 3 ticks, and the backend
  // counts one bell for each tone.
  Tone(con, 500, 3);
  EXPECT_EQ(backend.Now(), start);
  Tone(con, 900, 3);
  const double waited = static_cast<double>((backend.Now() - start).count());
  EXPECT_NEAR(waited, 3 * 1e9 / kTicksPerSecond, 2);
  EXPECT_EQ(backend.Bells(), 2);
}

}  // namespace
}  // namespace krx
