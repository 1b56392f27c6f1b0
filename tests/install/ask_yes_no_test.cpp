// The yes-or-no question: its layout, the keys it takes and ignores, and long prompts.
#include <gtest/gtest.h>

#include <string>

#include "console/boxes.h"
#include "install/installer.h"
#include "tests/install/installer_fixture.h"
#include "tests/support/memory_backend.h"

namespace krx::test {
namespace {

constexpr int kBoxAttr = 31;

// An installer whose screen is one box, as the question's row stands in one.
class QuestionRig : public InstallerRig {
 public:
  QuestionRig() {
    in();
    DrawBox(con, 1, kScreenCols, 1, kScreenRows, 0, kBoxAttr, kBoxAttr, 0);
  }
  int Ask(int row, int column, std::string_view prompt, std::string_view typed) {
    keys.ScriptText(typed);
    int result = 1;  // neither answer, so a result left unwritten shows
    install::AskYesNo(in(), row, column, prompt, result);
    return result;
  }
};

class AskYesNoTest : public ::testing::Test, public QuestionRig {};

TEST_F(AskYesNoTest, ShowsThePromptAndWaitsForTheAnswerTwoCellsBehindIt) {
  // The cell between the "?" and the answer is left as it was.
  PrintAt(con, "#", 21, 71, 0);
  EXPECT_EQ(Ask(21, 46, "MAKE NEW DIRECTORY", "y"), -1);
  EXPECT_EQ(Row(21, 46, 72), "MAKE NEW DIRECTORY (Y/N)?#Y");
  for (int col = 46; col <= 72; ++col) EXPECT_EQ(Attr(21, col), kBoxAttr) << col;
  EXPECT_EQ(screen().cursor, (CursorState{21, 72, true}));
}

TEST_F(AskYesNoTest, TakesOnlyYOrNInEitherCase) {
  struct Case {
    std::string typed;  // only its last character is an answer
    int result;
    char shown;
  };
  const Case cases[] = {
      {"y", -1, 'Y'},
      {"Y", -1, 'Y'},
      {"n", 0, 'N'},
      {"N", 0, 'N'},
      // Digits, blank, Enter, Esc, other letters, Ctrl+Y: ignored.
      {"1 " + KeyText(keys::Enter) + KeyText(keys::Esc) + "qx" + KeyText(CtrlKey('Y')) + "n", 0,
       'N'},
  };
  for (const Case& c : cases) {
    QuestionRig q;
    EXPECT_EQ(q.Ask(10, 5, "INSTALL", c.typed), c.result) << c.typed;
    EXPECT_TRUE(q.keys.ScriptDone()) << c.typed;
    EXPECT_EQ(q.Row(10, 5, 20), std::string("INSTALL (Y/N)? ") + c.shown) << c.typed;
  }
}

TEST_F(AskYesNoTest, AnAnswerPastTheRightEdgeFollowsTheWrappedPromptOntoTheNextRow) {
  const std::string prompt(30, 'P');  // 46 + 30 + 8 = column 84
  EXPECT_EQ(Ask(21, 46, prompt, "y"), -1);
  EXPECT_EQ(Row(21, 46, 80), std::string(30, 'P') + " (Y/N");
  EXPECT_EQ(Row(22, 1, 4), ")? Y");
  EXPECT_EQ(screen().cursor, (CursorState{22, 4, true}));
}

TEST_F(AskYesNoTest, AnAnswerPastTheLastCellIsShownInIt) {
  EXPECT_EQ(Ask(25, 60, std::string(20, 'P'), "n"), 0);
  EXPECT_EQ(Row(25, 60, 79), std::string(20, 'P'));
  EXPECT_EQ(screen().at(25, 80).ch, 'N');
  EXPECT_EQ(screen().cursor, (CursorState{25, 80, true}));
}

}  // namespace
}  // namespace krx::test
