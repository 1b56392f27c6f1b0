// The line-edit field: every key of its table, the limits of the edit position, FieldExitSum,
// the redraw and where the cursor waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/boxes.h"
#include "install/installer.h"
#include "tests/install/installer_fixture.h"
#include "tests/support/memory_backend.h"

namespace krx::test {
namespace {

// The field starts at column 52, so 29 cells (52 to 80) are left on its row before the text runs
// on to the next row; the long-text tests below depend on that split.
constexpr int kRow = 17;
constexpr int kColumn = 52;
constexpr int kBoxAttr = 31;      // the colours the field's row has before editing
constexpr int kNormalAttr = 112;  // the fixture's NormalAttr: the redrawn text

// Each byte is read as unsigned char, so bytes above 127 reach CharKey as values 128 to 255, never
// as negative numbers.
std::vector<PcKey> Typed(std::string_view text) {
  std::vector<PcKey> typed;
  for (unsigned char ch : text) typed.push_back(CharKey(ch));
  return typed;
}

// Joins two key lists. The left list is taken by value and extended, so a caller can write
// Typed("...") + std::vector{keys::Enter}.
std::vector<PcKey> operator+(std::vector<PcKey> a, const std::vector<PcKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FieldRig : public InstallerRig {
 public:
  // The field's row stands in a box, as it does in the installer's dialogs.
  FieldRig() {
    in();
    DrawBox(con, 1, kScreenCols, 1, kScreenRows, 0, kBoxAttr, kBoxAttr, 0);
  }
  // Edits `text` with the keys given; returns what FieldExitSum rose by.
  int Edit(std::string& text, const std::vector<PcKey>& typed, int row = kRow,
           int column = kColumn) {
    // Every key is scripted before EditField runs, because the field reads its own keys until one
    // leaves. FieldExitSum is never reset, so the return value is the difference: Esc on a sum of
    // 1 makes it 9001 and returns 9000.
    for (const PcKey& key : typed) keys.Script(key);
    const int before = in().FieldExitSum;
    install::EditField(in(), row, column, text);
    return in().FieldExitSum - before;
  }
};

class EditFieldTest : public ::testing::Test, public FieldRig {};

struct KeyCase {
  const char* what;
  std::string initial;
  std::vector<PcKey> typed;  // the last key leaves the field
  std::string text;          // the variable afterwards
  int exitCode;
  // Counted from 1. The cursor is expected at column kColumn + position - 1, so position 4 means
  // column 55.
  int position;  // the edit position the cursor stood on when the field was left
  // The cells from the field's column afterwards; the row held dots before, so a dot shows
  // where the writing ended.
  std::string shown;
  // Cells still holding a dot are checked against kBoxAttr instead, whatever this says.
  int shownAttr;  // of the cells written: the box's until the first key that stays in the field
};

// The exit codes seen here: Enter, Tab, Shift+Tab, Down and both keypad Enters give 1; Up gives
// -1; Home, and Backspace or Left at the start, give 0; PgUp gives 500, PgDn 600 and Esc 9000.
TEST_F(EditFieldTest, KeyTable) {
  using namespace keys;
  const std::string f1 = KeyText(F1);
  const KeyCase cases[] = {
      {"Enter at once keeps text and colours", "C:", {Enter}, "C:", 1, 1, "C:.", kBoxAttr},
      {"lower case stays when left at once", "abc", {Enter}, "abc", 1, 1, "abc.", kBoxAttr},
      {"a key that stays upper-cases and redraws",
       "abc",
       {Right, Enter},
       "ABC",
       1,
       2,
       "ABC.",
       kNormalAttr},
      {"trailing blanks are dropped at the start",
       "A   ",
       {End, Enter},
       "A",
       1,
       2,
       "A.",
       kNormalAttr},
      {"End then a letter appends",
       "C:",
       {End, CharKey('D'), Enter},
       "C:D",
       1,
       4,
       "C:D.",
       kNormalAttr},
      {"Del removes under the cursor and pads one blank",
       "ABC",
       {Right, Del, Enter},
       "AC",
       1,
       2,
       "AC  .",
       kNormalAttr},
      {"Del behind the text only pads", "AB", {End, Del, Enter}, "AB", 1, 3, "AB .", kNormalAttr},
      {"Backspace removes before the cursor and pads two blanks",
       "ABC",
       {Right, Right, Backspace, Enter},
       "AC",
       1,
       2,
       "AC   .",
       kNormalAttr},
      {"Del after Backspace pads one blank",
       "ABC",
       {Right, Backspace, Del, Enter},
       "C",
       1,
       1,
       "C    .",
       kNormalAttr},
      {"deleting everything leaves an empty text",
       "AB",
       {Del, Del, Enter},
       "",
       1,
       1,
       "   .",
       kNormalAttr},
      {"typing replaces", "ABC", {CharKey('X'), Enter}, "XBC", 1, 2, "XBC.", kNormalAttr},
      {"Ins then typing inserts",
       "ABC",
       {Ins, CharKey('x'), Enter},
       "XABC",
       1,
       2,
       "XABC.",
       kNormalAttr},
      {"Ins twice replaces again",
       "ABC",
       {Ins, Ins, CharKey('X'), Enter},
       "XBC",
       1,
       2,
       "XBC.",
       kNormalAttr},
      {"Left moves back",
       "ABC",
       {End, Left, CharKey('Z'), Enter},
       "ABZ",
       1,
       4,
       "ABZ.",
       kNormalAttr},
      {"Right stops one place behind the text",
       "AB",
       {Right, Right, Right, Right, Enter},
       "AB",
       1,
       3,
       "AB.",
       kNormalAttr},
      {"F1 is typed as character 0 and its scan code",
       "AB",
       {End, F1, Enter},
       "AB" + f1,
       1,
       4,
       "AB" + f1 + ".",
       kNormalAttr},
      {"Ctrl+A is typed", "", {CtrlKey('A'), Enter}, "\x01", 1, 2, "\x01.", kNormalAttr},
      {"keypad 7 with Num Lock is a digit, not Home",
       "",
       {PcKey{scan::Home, '7'}, Enter},
       "7",
       1,
       2,
       "7.",
       kNormalAttr},
      {"a key typed with Alt and the keypad is ignored",
       "AB",
       {AltKeypadKey('Z'), Enter},
       "AB",
       1,
       1,
       "AB.",
       kBoxAttr},
      {"Backspace at the start leaves", "ABC", {Backspace}, "ABC", 0, 1, "ABC.", kBoxAttr},
      {"Left at the start leaves", "ABC", {Left}, "ABC", 0, 1, "ABC.", kBoxAttr},
      {"Home leaves", "ABC", {Right, Home}, "ABC", 0, 2, "ABC.", kNormalAttr},
      {"Esc leaves", "abc", {Esc}, "abc", 9000, 1, "abc.", kBoxAttr},
      {"Tab leaves", "A", {Tab}, "A", 1, 1, "A.", kBoxAttr},
      {"Shift+Tab leaves", "A", {keys::ShiftTab}, "A", 1, 1, "A.", kBoxAttr},
      {"Down leaves", "A", {Down}, "A", 1, 1, "A.", kBoxAttr},
      {"Up leaves", "A", {Up}, "A", -1, 1, "A.", kBoxAttr},
      {"PgUp leaves", "A", {PgUp}, "A", 500, 1, "A.", kBoxAttr},
      {"PgDn leaves", "A", {PgDn}, "A", 600, 1, "A.", kBoxAttr},
      {"Ctrl with the keypad Enter leaves", "A", {CtrlKeypadEnter}, "A", 1, 1, "A.", kBoxAttr},
      {"the keypad Enter leaves", "A", {KeypadEnter}, "A", 1, 1, "A.", kBoxAttr},
      {"a key that leaves keeps the text, not the pad",
       "ABC",
       {Right, Del, Esc},
       "AC",
       9000,
       2,
       "AC  .",
       kNormalAttr},
  };
  // Each case gets a fresh rig, so keys and FieldExitSum left over from one case cannot reach the
  // next. The 40 dots written first mark every cell the field did not write.
  for (const KeyCase& c : cases) {
    FieldRig f;
    PrintAt(f.con, std::string(40, '.'), kRow, kColumn, 0);
    std::string text = c.initial;
    EXPECT_EQ(f.Edit(text, c.typed), c.exitCode) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_TRUE(f.keys.ScriptDone()) << c.what;
    EXPECT_EQ(f.screen().cursor, (CursorState{kRow, kColumn + c.position - 1, true})) << c.what;
    // The number of cells checked follows the expected text. For example, "AC  ." is 5 cells, so
    // columns 52 to 56 are checked.
    const int last = kColumn + static_cast<int>(c.shown.size()) - 1;
    EXPECT_EQ(f.Row(kRow, kColumn, last), c.shown) << c.what;
    for (int col = kColumn; col <= last; ++col) {
      // A dot means the field never wrote that cell, so it must keep the box's colour. Every other
      // cell must have the case's colour.
      const bool untouched = c.shown[col - kColumn] == '.';
      EXPECT_EQ(f.Attr(kRow, col), untouched ? kBoxAttr : c.shownAttr)
          << c.what << ", column " << col;
    }
  }
}

// Characters 1 to 79 are taken. The 80th key leaves the field with 1 and is not added. That gives
// 29 A's on row 17 and 50 on row 18, and the cursor at position 80: 52 + 79 = 131, which wraps to
// column 51 of row 18.
TEST_F(EditFieldTest, AnEmptyFieldTakesSeventyNineCharactersAndTheEightiethLeaves) {
  std::string text;
  EXPECT_EQ(Edit(text, Typed(std::string(79, 'a') + "b")), 1);
  EXPECT_EQ(text, std::string(79, 'A'));
  EXPECT_TRUE(keys.ScriptDone());
  // The text runs on into the next row, and the cursor follows it there.
  EXPECT_EQ(Row(kRow, kColumn, kScreenCols), std::string(29, 'A'));
  EXPECT_EQ(Row(kRow + 1, 1, 51), std::string(50, 'A') + " ");
  EXPECT_EQ(screen().cursor, (CursorState{kRow + 1, 51, true}));
}

// An 85-character text is longer than typing alone could make it. End moves to its last position,
// and X there leaves with 1 while the text stays all A's.
TEST_F(EditFieldTest, AKeyTypedAtTheLastPositionLeavesWithoutBeingTaken) {
  std::string text(85, 'A');
  EXPECT_EQ(Edit(text, {keys::End, CharKey('X')}), 1);
  EXPECT_EQ(text, std::string(85, 'A'));
}

// Ins makes 'b' push the text to 80 characters, and the redraw upper-cases it. Right past position
// 80 leaves with 0. The cursor waits at position 80, which wraps to row 18, column 51, as in the
// test above.
TEST_F(EditFieldTest, RightPastTheLastPositionOfALongTextLeavesWithExitCodeZero) {
  // Insert mode makes the text 80 characters long; End stops at 80, Right goes past it.
  std::string text(79, 'a');
  EXPECT_EQ(Edit(text, {keys::Ins, CharKey('b'), keys::End, keys::Right}), 0);
  EXPECT_EQ(text, "B" + std::string(79, 'A'));
  EXPECT_TRUE(keys.ScriptDone());
  EXPECT_EQ(screen().cursor, (CursorState{kRow + 1, 51, true}));
}

// The sum goes 1 + 9000 = 9001. After it is set to 5, Up adds -1 and Enter adds 1, which brings it
// back to 5.
TEST_F(EditFieldTest, FieldExitSumCollectsExitCodesAndIsNeverReset) {
  std::string text = "C:";
  in().FieldExitSum = 1;
  Edit(text, {keys::Esc});
  EXPECT_EQ(in().FieldExitSum, 9001);
  in().FieldExitSum = 5;
  Edit(text, {keys::Up});
  Edit(text, {keys::Enter});
  EXPECT_EQ(in().FieldExitSum, 5);
}

// Twenty characters from row 25, column 70: only 11 fit in columns 70 to 80. Position 21 would be
// column 90, but the cursor is expected to stop in the screen's last cell.
TEST_F(EditFieldTest, TheCursorStaysOnTheScreenBelowTheLastRow) {
  std::string text;
  EXPECT_EQ(Edit(text, Typed("abcdefghijklmnopqrst") + std::vector{keys::Enter}, kScreenRows, 70),
            1);
  EXPECT_EQ(text, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(Row(kScreenRows, 70, kScreenCols), "ABCDEFGHIJK");
  EXPECT_EQ(screen().cursor, (CursorState{kScreenRows, kScreenCols, true}));
}

}  // namespace
}  // namespace krx::test
