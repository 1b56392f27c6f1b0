// F, N and F3 as the user sees them: the prompt, the page that follows, and the match mark.
#include <gtest/gtest.h>

#include "tests/support/memory_backend.h"
#include "tests/view/fixture_files.h"
#include "tests/view/viewer_fixture.h"
#include "view/search.h"
#include "view/status_overlay.h"

namespace krx::view {
namespace {

using test::kStillRunning;
using test::NumberedLines;

class ViewerFindTest : public test::ViewerFixture {
 protected:
  ViewerFindTest() {
    // Line 40 is the first to hold the word; line 45 holds it again.
    std::string file = NumberedLines(39);
    file += "first Hello here, hello twice\r\n";
    for (int i = 41; i <= 44; ++i) file += "Line " + std::to_string(i) + "\r\n";
    file += "  hello world\r\n";
    for (int i = 46; i <= 100; ++i) file += "Line " + std::to_string(i) + "\r\n";
    WriteFile("A.TXT", file);
  }

  void Find(std::string_view typed) {
    Keys({CharKey('F')});
    backend.ScriptText(typed);
    Keys({keys::Enter});
  }

  std::string Text(int row) const {
    std::string text = Row(row).substr(0, 60);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

TEST_F(ViewerFindTest, PromptAtRow23WithTheCursorInItsField) {
  Keys({keys::PgDn, CharKey('f')});
  backend.ScriptText("ab");
  EXPECT_EQ(Run({"A.TXT"}), kStillRunning);
  // The field starts in column 48, one blank after the prompt.
  EXPECT_EQ(Row(23).substr(23, 35), " Enter pattern to FIND: ab" + std::string(9, ' '));
  for (int col = 24; col <= 58; ++col) EXPECT_EQ(Attr(23, col), 112) << col;
  EXPECT_EQ(Attr(23, 59), 23);  // typed text keeps the attribute of the cells it lands in
  EXPECT_EQ(con.screen.cursor, (CursorState{23, 50, true}));
}

TEST_F(ViewerFindTest, AMatchStartsThePageAndIsMarkedInUpperCase) {
  Find("hello");
  EXPECT_EQ(Run({"A.TXT"}), kStillRunning);
  EXPECT_EQ(Row(1).substr(0, 29), "first HELLO here, hello twice");
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(Attr(1, col), col >= 7 && col <= 11 ? 112 : 23);
  EXPECT_EQ(Text(2), "Line 41");
  EXPECT_EQ(Row(25), kStatusText);
  EXPECT_FALSE(con.screen.cursor.visible);
}

std::vector<PcKey> FindKeys(std::string_view typed) {
  std::vector<PcKey> keys = {CharKey('F')};
  for (unsigned char ch : typed) keys.push_back(CharKey(ch));
  keys.push_back(keys::Enter);
  return keys;
}

std::vector<PcKey> Join(std::vector<PcKey> first, const std::vector<PcKey>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct FindCase {
  std::string name;
  std::vector<PcKey> keys;
  std::string row1;  // with the mark, if any, in upper case
  int markColumn;    // 0: nothing drawn in black on grey
  int markLength;
};

TEST_F(ViewerFindTest, FindAndFindNext) {
  const std::vector<FindCase> cases = {
      {"N finds the next line, not the same one", Join(FindKeys("hello"), {CharKey('N')}),
       "  HELLO world", 3, 5},
      {"F3 as N", Join(FindKeys("hello"), {keys::F3}), "  HELLO world", 3, 5},
      {"N without a later match: no change", Join(FindKeys("hello"), {CharKey('n'), CharKey('n')}),
       "  hello world", 0, 0},
      {"not found: no change", Join({keys::PgDn}, FindKeys("nowhere")), "Line 25", 0, 0},
      {"empty text: the first line", Join({keys::PgDn}, FindKeys("")), "Line 1", 0, 0},
      {"N before any F: like Down", {keys::PgDn, CharKey('N')}, "Line 26", 0, 0},
      {"comma ends the text", FindKeys("here, there"), "first Hello HERE, hello twice", 13, 4},
      {"quotes keep the comma", FindKeys("\"here, hello\""), "first Hello HERE, HELLO twice", 13,
       11},
      {"trailing blank meets the fill", FindKeys("world "), "  hello WORLD", 9, 6},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    backend = MemoryBackend();
    con = Console(backend);
    for (PcKey key : c.keys) backend.Script(key);
    EXPECT_EQ(Run({"A.TXT"}), kStillRunning);
    EXPECT_EQ(Text(1), c.row1);
    for (int col = 1; col <= 60; ++col) {
      const bool marked = col >= c.markColumn && col < c.markColumn + c.markLength;
      EXPECT_EQ(Attr(1, col), marked ? 112 : 23) << col;
    }
    EXPECT_EQ(Row(25), kStatusText);
    EXPECT_FALSE(con.screen.cursor.visible);  // hidden again once the status line is redrawn
  }
}

}  // namespace
}  // namespace krx::view
