// The moves as the user sees them: the line each key sequence brings to the top of the page.
#include <gtest/gtest.h>

#include "dos/read_only_file.h"
#include "tests/support/memory_backend.h"
#include "tests/view/fixture_files.h"
#include "tests/view/viewer_fixture.h"
#include "view/moves.h"
#include "view/status_overlay.h"

namespace krx::view {
namespace {

using test::kStillRunning;
using test::NumberedLines;

class ViewerMovesTest : public test::ViewerFixture {
 protected:
  // Keeps columns 1 to 60, left of where a name tag may begin, and cuts trailing blanks; an
  // all-blank row gives "" because find_last_not_of returns npos and npos + 1 wraps to 0.
  std::string Text(int row) const {
    std::string text = Row(row).substr(0, 60);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

std::vector<PcKey> Repeat(PcKey key, int times) { return std::vector<PcKey>(times, key); }

// Takes `keys` by value, so the copy with `more` appended is returned and the caller's vector is
// left as it was.
std::vector<PcKey> Then(std::vector<PcKey> keys, const std::vector<PcKey>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// row1 and row24 are the trimmed texts expected at the top and the bottom of the page; an empty
// string means a blank row.
struct MoveCase {
  std::string name;
  std::string file;
  std::vector<PcKey> keys;
  std::string row1;
  std::string row24;
};

TEST_F(ViewerMovesTest, EachKeyStartsThePageWhereTheScansSay) {
  const std::string lines = NumberedLines(100);
  const std::string noFinalEnd = NumberedLines(100, "\r\n", false);
  const std::string lfOnly = NumberedLines(100, "\n");
  const std::string lfOnlyRow1 = lfOnly.substr(0, 60);
  const std::string emptyLine9 = NumberedLines(8) + "\r\n" + NumberedLines(30);
  const std::vector<MoveCase> cases = {
      {"home", lines, {keys::PgDn, keys::PgDn, keys::Home}, "Line 1", "Line 24"},
      {"home on the first page", lines, {keys::Home}, "Line 1", "Line 24"},
      {"pgup from line 30", lines, Then(Repeat(keys::Down, 29), {keys::PgUp}), "Line 6", "Line 29"},
      {"pgup from line 20", lines, Then(Repeat(keys::Down, 19), {keys::PgUp}), "Line 1", "Line 24"},
      {"pgup on the first page", lines, {keys::PgUp}, "Line 1", "Line 24"},
      {"pgup after pgdn", lines, {keys::PgDn, keys::PgDn, keys::PgUp}, "Line 25", "Line 48"},
      {"up from line 10", lines, Then(Repeat(keys::Down, 9), {keys::Up}), "Line 9", "Line 32"},
      {"up onto an empty line", emptyLine9, Then(Repeat(keys::Down, 9), {keys::Up}), "", "Line 23"},
      {"up on the first line", lines, {keys::Up}, "Line 1", "Line 24"},
      {"down from line 10", lines, Repeat(keys::Down, 10), "Line 11", "Line 34"},
      {"end: the last 23 lines", lines, {keys::End}, "Line 78", ""},
      {"pgdn after end", lines, {keys::End, keys::PgDn}, "Line 78", ""},
      {"down after end to the last line", lines, Then({keys::End}, Repeat(keys::Down, 22)),
       "Line 100", ""},
      {"down on the last line alone", lines, Then({keys::End}, Repeat(keys::Down, 25)), "Line 100",
       ""},
      {"end without the final CR LF", noFinalEnd, {keys::End}, "Line 77", "Line 100"},
      {"end in ten lines", NumberedLines(10), {keys::End}, "Line 1", ""},
      {"pgdn on a short last page", lines, Repeat(keys::PgDn, 5), "Line 97", ""},
      {"lf only: pgdn", lfOnly, {keys::PgDn}, lfOnlyRow1, ""},
      {"lf only: end, pgup, up, down",
       lfOnly,
       {keys::End, keys::PgUp, keys::Up, keys::Down},
       lfOnlyRow1,
       ""},
  };
  // Backend and console are replaced for each case, so no key or cell of one case reaches the
  // next.
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    backend = MemoryBackend();
    con = Console(backend);
    WriteFile("A.TXT", c.file);
    for (PcKey key : c.keys) backend.Script(key);
    // kStillRunning means every scripted key was used up and the viewer was still waiting for
    // another.
    ASSERT_EQ(Run({"A.TXT"}), kStillRunning);
    EXPECT_EQ(Text(1), c.row1);
    EXPECT_EQ(Text(24), c.row24);
  }
}

// PgUp and End show the working notice before they read, and it is on the terminal at once.
TEST_F(ViewerMovesTest, SlowMovesShowTheWorkingNotice) {
  WriteFile("A.TXT", NumberedLines(100));
  for (void (*move)(Viewer&) : {MovePageUp, MoveToEnd}) {
    backend = MemoryBackend();
    con = Console(backend);
    Viewer viewer(con);
    // Each channel opens the file on its own. fileLength and a topPos of 500 are set by hand, with
    // no page drawn first.
    ASSERT_TRUE(viewer.text.Open(dos::OpenHostFile(PathOf("A.TXT"))));
    ASSERT_TRUE(viewer.bytes.Open(dos::OpenHostFile(PathOf("A.TXT"))));
    viewer.state.fileLength = viewer.text.Length();
    viewer.state.topPos = 500;
    move(viewer);
    // The notice stands in columns 69 to 80 of row 1, where the name tag stands, and is still
    // there after the move returns.
    EXPECT_EQ(Row(1), std::string(68, ' ') + " Working... ");
    for (int col = 69; col <= 80; ++col) EXPECT_EQ(Attr(1, col), 112);
    // The backend shows what the screen holds, so the notice was sent out and not only written to
    // the cells.
    EXPECT_EQ(backend.Shown().cells, con.screen.cells);
  }
}

}  // namespace
}  // namespace krx::view
