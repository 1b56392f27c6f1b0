// VIEW-KRX's screens on the in-memory console: start-up, first page, status line, name tag,
// help box, the last screen, and the keys of the command loop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/without_privilege.h"
#include "tests/view/fixture_files.h"
#include "tests/view/viewer_fixture.h"
#include "view/status_overlay.h"

namespace krx::view {
namespace {

using test::kStillRunning;
using test::NumberedLines;

class ViewerScreenTest : public test::ViewerFixture {
 protected:
  // The text of a row left of the name tag, without trailing blanks.
  std::string Text(int row) const {
    std::string text = Row(row).substr(0, 60);
    // An all-blank row trims to "" because find_last_not_of gives npos and npos + 1 wraps to 0.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // Rows 1 to 24 are blank in attribute 7, as the viewer leaves them when it ends or shows a
  // message.
  void ExpectBlankScreen() const {
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(Row(row), std::string(80, ' '));
      EXPECT_TRUE(RowAttrIs(row, 7));
    }
  }
};

TEST_F(ViewerScreenTest, FirstPageShowsTextTagAndStatusLine) {
  WriteFile("README.TXT", NumberedLines(100));
  EXPECT_EQ(Run({"readme.txt"}), kStillRunning);  // found without regard to case
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(Text(row), "Line " + std::to_string(row));
  // The tag " README.TXT " is right-aligned in columns 69 to 80 in attribute 112; the text left of
  // it keeps the page attribute 23.
  EXPECT_EQ(Row(1).substr(68), " README.TXT ");
  EXPECT_TRUE(RowAttrIs(1, 112, 69, 80));
  EXPECT_TRUE(RowAttrIs(1, 23, 1, 68));
  for (int row = 2; row <= 24; ++row) EXPECT_TRUE(RowAttrIs(row, 23));
  EXPECT_EQ(Row(25), kStatusText);
  EXPECT_EQ(Row(25).substr(0, 9), " View-KRX");
  // The key list fills columns 43 to 80.
  EXPECT_EQ(Row(25).substr(42), "<Home><End><PgUp><PgDn><\x18\x19> <H> <Esc> ");
  EXPECT_TRUE(RowAttrIs(25, 112));
  EXPECT_FALSE(con.screen.cursor.visible);
  EXPECT_EQ(backend.Shown().cells, con.screen.cells);  // shown before waiting for the key
}

TEST_F(ViewerScreenTest, NextPageRemovesTheTagAndKeepsTheStatusLine) {
  WriteFile("README.TXT", NumberedLines(100));
  Keys({keys::PgDn});
  Run({"README.TXT"});
  EXPECT_EQ(RowTrimmed(1), "Line 25");
  // After PgDn the whole of row 1 is in page attribute 23 again, so no tag is left.
  EXPECT_TRUE(RowAttrIs(1, 23));
  EXPECT_EQ(Row(25), kStatusText);
}

TEST_F(ViewerScreenTest, HostPathsAreViewedAsTyped) {
  WriteFile("docs/manual.txt", "manual\r\n");
  // The name is found as typed, lower-case letters and all; "/m" as the last argument is not part
  // of the name and still selects monochrome.
  EXPECT_EQ(Run({"docs/manual.txt", "/m"}), kStillRunning);
  EXPECT_EQ(Text(1), "manual");
  // The 17-character tag " docs/manual.txt " ends at column 80, so it starts at column 64.
  EXPECT_EQ(Row(1).substr(63), " docs/manual.txt ");
  EXPECT_TRUE(RowAttrIs(2, 7));  // the switch after a host path still selects monochrome
}

TEST_F(ViewerScreenTest, ALongNameTagShowsTheNameEnd) {
  // With a 95-character name, the tag keeps its last 78 characters, which fill all 80 columns with
  // a blank on each side.
  const std::string name = std::string(70, 'd') + "/" + std::string(20, 'n') + ".txt";
  WriteFile(name, "x\r\n");
  Run({name});
  EXPECT_EQ(Row(1), " " + name.substr(name.size() - 78) + " ");
  EXPECT_TRUE(RowAttrIs(1, 112));
}

// status is what Run returns; row25 and prompt choose which of the three checks applies to a case.
struct StartCase {
  std::vector<std::string> args;
  int status;
  std::string row25;  // the not-found message, or empty
  bool prompt;        // the name is asked for
  int textAttr;       // of the page, when it is shown
};

TEST_F(ViewerScreenTest, CommandTextStartUpCases) {
  // The command text is cut before "/M" together with the character in front of it: "README.TXT/M"
  // names "README.TX", and "X/M" leaves no name, so the name is asked for. A switch at the front,
  // as in "/M README.TXT", cuts nothing and stays part of the name.
  const std::vector<StartCase> cases = {
      {{"README.TXT", "/M"}, kStillRunning, "", false, 7},
      {{"readme.txt", "/m"}, kStillRunning, "", false, 7},
      {{"README.TXT"}, kStillRunning, "", false, 23},
      {{"/M"}, kStillRunning, "", true, 0},
      {{"X/M"}, kStillRunning, "", true, 0},
      {{}, kStillRunning, "", true, 0},
      {{"README.TXT/M"}, 1, "README.TX FILE NOT FOUND!", false, 0},
      {{"/M", "README.TXT"}, 1, "/M README.TXT FILE NOT FOUND!", false, 0},
      {{"nosuch.txt"}, 1, "NOSUCH.TXT FILE NOT FOUND!", false, 0},
      {{"docs/Notes.txt"}, 1, "docs/Notes.txt FILE NOT FOUND!", false, 0},  // a host path
      {{"SUB"}, 1, "SUB FILE NOT FOUND!", false, 0},  // a directory is no file
      {{"READ*.TXT"}, kStillRunning, "", false, 23},  // a pattern views the first match
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    backend = MemoryBackend();
    con = Console(backend);
    // Written anew for each case; "SUB/X" makes SUB a directory.
    WriteFile("README.TXT", "Hello\r\n");
    WriteFile("SUB/X", "");
    EXPECT_EQ(Run(c.args), c.status);
    if (!c.row25.empty()) {
      ExpectBlankScreen();
      EXPECT_EQ(RowTrimmed(25), c.row25);
      // Only the message's own columns are in attribute 112 and the rest of row 25 is in 7; the
      // cursor shows at row 25, column 1.
      EXPECT_TRUE(RowAttrIs(25, 112, 1, static_cast<int>(c.row25.size())));
      EXPECT_TRUE(RowAttrIs(25, 7, static_cast<int>(c.row25.size()) + 1, 80));
      EXPECT_EQ(con.screen.cursor, (CursorState{25, 1, true}));
    } else if (c.prompt) {
      EXPECT_EQ(Row(1).substr(0, 24), "Enter the file to view: ");
      // The cursor waits just after the 24-character prompt.
      EXPECT_EQ(con.screen.cursor, (CursorState{1, 25, true}));
    } else {
      EXPECT_EQ(Text(1), "Hello");
      EXPECT_TRUE(RowAttrIs(2, c.textAttr));
    }
  }
}

TEST_F(ViewerScreenTest, AFileThatCannotBeReadEndsLikeAMissingOne) {
  WriteFile("SECRET.TXT", "hidden\r\n");
  std::filesystem::permissions(PathOf("SECRET.TXT"), std::filesystem::perms::none);
  // A process with superuser rights would read the file despite its cleared permissions, so the
  // run is made inside WithoutPrivilege.
  krx::test::WithoutPrivilege([&] {
    EXPECT_EQ(Run({"secret.txt"}), 1);
    ExpectBlankScreen();
    // The name typed in lower case is shown upper case; the 26-character message is in attribute
    // 112.
    EXPECT_EQ(RowTrimmed(25), "SECRET.TXT CANNOT BE READ!");
    EXPECT_TRUE(RowAttrIs(25, 112, 1, 26));
  });
}

// A FIFO, a socket or a device is there, but is no file to page through: it is refused at once,
// without waiting for a writer.
TEST_F(ViewerScreenTest, AFileThatIsNoRegularFileCannotBeRead) {
  // PIPE is a FIFO with no writer and /dev/null is a device; each must give status 1 without the
  // run hanging.
  ASSERT_EQ(mkfifo(PathOf("PIPE").c_str(), 0600), 0);
  for (const std::string name : {"PIPE", "/dev/null"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run({name}), 1);
    ExpectBlankScreen();
    EXPECT_EQ(RowTrimmed(25), name + " CANNOT BE READ!");
  }
}

TEST_F(ViewerScreenTest, MonochromeDisplayUsesGreyOnBlack) {
  // The backend reports a monochrome display, so even without a switch the page is grey on black
  // (7).
  backend.SetMonochrome(true);
  WriteFile("A.TXT", "x\r\n");
  Run({"A.TXT"});
  EXPECT_TRUE(RowAttrIs(2, 7));
  EXPECT_TRUE(RowAttrIs(25, 112));
}

TEST_F(ViewerScreenTest, NamePromptTakesTheFirstField) {
  struct PromptCase {
    std::string typed;
    int status;
    std::string shown;  // row 1 of the page, or the not-found line
  };
  // The answer goes through FirstField: leading blanks are skipped, then it is cut at a comma, or
  // the quoted text is taken. "my file.txt" still finds "MY FILE.TXT", while a name that is not
  // found keeps its lower case in the message.
  const std::vector<PromptCase> cases = {
      {"  my file.txt", kStillRunning, "my file"},
      {"a.txt,b.txt", kStillRunning, "a"},
      {"\"my file.txt\",x", kStillRunning, "my file"},
      {"b.txt", 1, "b.txt FILE NOT FOUND!"},  // the typed name keeps its case
      // As on the command line, a host path as typed (no DOS path reaches this one), a FIFO
      // refused at once.
      {PathOf("docs/Guide.txt").string(), kStillRunning, "guide"},
      {"PIPE", 1, "PIPE CANNOT BE READ!"},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.typed);
    backend = MemoryBackend();
    con = Console(backend);
    WriteFile("MY FILE.TXT", "my file\r\n");
    WriteFile("A.TXT", "a\r\n");
    WriteFile("docs/Guide.txt", "guide\r\n");
    // mkfifo fails on a path that already exists, and the FIFO outlives each case.
    if (!std::filesystem::exists(PathOf("PIPE"))) {
      ASSERT_EQ(mkfifo(PathOf("PIPE").c_str(), 0600), 0);
    }
    backend.ScriptText(c.typed);
    backend.Script(keys::Enter);
    EXPECT_EQ(Run({}), c.status);
    // Left of where a long name's tag may begin.
    std::string firstLine = Text(1).substr(0, 20);
    firstLine.erase(firstLine.find_last_not_of(' ') + 1);
    // A failed case is judged by its message in row 25, any other by the start of row 1.
    EXPECT_EQ(c.status == 1 ? RowTrimmed(25) : firstLine, c.shown);
  }
}

TEST_F(ViewerScreenTest, NamePromptEchoesAndEdits) {
  WriteFile("A.TXT", "a\r\n");
  backend.ScriptText("xyz");
  // After three letters and two Backspaces only "x" is left, with blanks after it and the cursor
  // at column 26, just past it.
  Keys({keys::Backspace, keys::Backspace});
  Run({});
  EXPECT_EQ(Row(1).substr(0, 27), "Enter the file to view: x  ");
  EXPECT_TRUE(RowAttrIs(1, 7));
  EXPECT_EQ(con.screen.cursor, (CursorState{1, 26, true}));

  backend = MemoryBackend();
  con = Console(backend);
  backend.ScriptText("xyz");
  Keys({keys::Esc, keys::Up});  // Esc clears the line; keys without a character do nothing
  backend.ScriptText("a.txt");
  Keys({keys::Enter});
  Run({});
  EXPECT_EQ(Text(1), "a");
  // The tag " a.txt " runs from column 74 to 80, and the name keeps the case it was typed in.
  EXPECT_EQ(Row(1).substr(73), " a.txt ");
}

TEST_F(ViewerScreenTest, NamePromptTakes254CharactersAtMost) {
  // Of 260 letters, 254 are kept: 24 + 254 = 278 cells, so rows 1 to 3 hold 240 of them and row 4
  // holds the last 38, with the cursor at column 39.
  backend.ScriptText(std::string(260, 'n'));
  Run({});
  // The prompt fills cells 0 to 23, the answer cells 24 to 277; nothing beyond.
  EXPECT_EQ(Row(4).substr(0, 38), std::string(38, 'n'));
  EXPECT_EQ(Row(4).substr(38), std::string(42, ' '));
  EXPECT_EQ(con.screen.cursor, (CursorState{4, 39, true}));

  backend = MemoryBackend();
  con = Console(backend);
  backend.ScriptText(std::string(260, 'n'));
  // Entered, the 254-letter name is not found, and the run ends with status 1.
  Keys({keys::Enter});
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(Row(25), std::string(80, 'n'));  // the message is cut at the screen's edge
}

TEST_F(ViewerScreenTest, EmptyAnswerEndsOnABlankScreen) {
  Keys({keys::Enter});
  // An answer with no name ends with status 0, not with the not-found status 1.
  EXPECT_EQ(Run({}), 0);
  ExpectBlankScreen();
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(con.screen.cursor, (CursorState{25, 1, true}));
}

TEST_F(ViewerScreenTest, EscEndsOnABlankScreen) {
  WriteFile("A.TXT", NumberedLines(30));
  // Esc after a page change still ends with status 0 and clears the page.
  Keys({keys::PgDn, keys::Esc});
  EXPECT_EQ(Run({"A.TXT"}), 0);
  ExpectBlankScreen();
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(con.screen.cursor, (CursorState{25, 1, true}));
}

TEST_F(ViewerScreenTest, HelpBoxAndTheKeyThatClosesIt) {
  WriteFile("A.TXT", NumberedLines(100));
  Keys({keys::PgDn, CharKey('h')});
  Run({"A.TXT"});
  // The box covers rows 10 to 17, columns 24 to 56, drawn over the second page.
  EXPECT_EQ(krx::test::Picture(con.screen, 10, 17, 24, 56),
            "╒══════ VIEW-KRX COMMANDS ══════╕\n"
            "│                               │\n"
            "│  <F>.....FIND TEXT IN FILE    │\n"
            "│  <N>.....NEXT FIND            │\n"
            "│  <Home>..JUMP TO TOP OF FILE  │\n"
            "│  <End>...JUMP TO END OF FILE  │\n"
            "│                               │\n"
            "╘══════════ HIT ANY KEY ════════╛\n");
  for (int row = 10; row <= 17; ++row) {
    EXPECT_TRUE(RowAttrIs(row, 112, 24, 56));
    // Right of the box, the page keeps its attribute 23.
    EXPECT_TRUE(RowAttrIs(row, 23, 57, 80));
  }
  EXPECT_EQ(Text(1), "Line 25");

  struct CloseCase {
    PcKey key;
    int status;
    std::string row1;
    std::string row12;  // where the box was
  };
  for (const CloseCase& c : {CloseCase{keys::Home, kStillRunning, "Line 1", "Line 12"},
                             CloseCase{CharKey('x'), kStillRunning, "Line 25", "Line 36"},
                             CloseCase{CharKey('H'), kStillRunning, "Line 25", "Line 36"},
                             CloseCase{keys::Esc, 0, "", ""}}) {
    backend = MemoryBackend();
    con = Console(backend);
    Keys({keys::PgDn, CharKey('H'), c.key});
    EXPECT_EQ(Run({"A.TXT"}), c.status);
    EXPECT_EQ(Text(1), c.row1);
    // Padded to 60 columns, so a row emptied by Esc must be all blanks.
    EXPECT_EQ(Row(12).substr(0, 60), c.row12 + std::string(60 - c.row12.size(), ' '));
  }
}

TEST_F(ViewerScreenTest, PageTextRules) {
  struct PageCase {
    std::string name;
    std::string file;
    std::vector<std::string> rows;  // rows 1.. as shown (left of the tag), the rest blank
  };
  // The first form feed drops the text before it and itself, while the second stays as a glyph. A
  // 200-character line shows its first 60 columns and does not wrap onto row 2, and an LF alone
  // ends no line.
  const std::vector<PageCase> cases = {
      {"form feed",
       "AB\x0C"
       "CD\x0C"
       "EF\r\nnext\r\n",
       {"CD\x0C"
        "EF",
        "next"}},
      {"tab glyph", "a\tb\r\n", {"a\tb"}},
      {"200 characters", std::string(200, 'x') + "\r\nnext\r\n", {std::string(60, 'x'), "next"}},
      {"ctrl-z ends the page", "one\r\ntwo\x1Athree\r\n", {"one", "two"}},
      {"lf only is one line", "one\ntwo\n", {"one\ntwo\n"}},
      {"empty", "", {}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    backend = MemoryBackend();
    con = Console(backend);
    WriteFile("A.TXT", c.file);
    Run({"A.TXT"});
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(Text(row), row <= static_cast<int>(c.rows.size()) ? c.rows[row - 1] : "") << row;
      // The attribute is checked only up to column 68, left of the tag.
      EXPECT_TRUE(RowAttrIs(row, 23, 1, 68));
    }
  }
}

struct KeyCase {
  std::string name;
  std::string file;
  std::vector<PcKey> keys;
  std::string row1;
};

TEST_F(ViewerScreenTest, KeysWithoutACommandShowTheNextPageUntilTheLast) {
  const std::vector<KeyCase> cases = {
      {"pgdn", NumberedLines(100), {keys::PgDn}, "Line 25"},
      {"enter and blank", NumberedLines(100), {keys::Enter, CharKey(' ')}, "Line 49"},
      {"last page stays", NumberedLines(30), {keys::PgDn, keys::PgDn, keys::PgDn}, "Line 25"},
      {"ctrl-z page, then the text after it", "one\r\n\x1Atwo\r\nthree\r\n", {keys::PgDn}, "two"},
      {"final CR LF ctrl-z", "one\r\ntwo\r\n\x1A", {keys::PgDn}, "one"},
      {"lone trailing LF gets no page", "one\r\ntwo\r\n\n", {keys::PgDn}, "one"},
      {"empty file", "", {keys::PgDn, keys::End, keys::PgUp, keys::Down}, ""},
      {"lower case is a command", NumberedLines(100), {CharKey('n')}, "Line 2"},
      // Alt+F1 gives 0 and 104 ("h"): upper-cased it would read as the Up arrow (0 and 72).
      {"extended keys are not upper-cased",
       NumberedLines(100),
       {keys::PgDn, keys::AltF1},
       "Line 49"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    backend = MemoryBackend();
    con = Console(backend);
    WriteFile("A.TXT", c.file);
    for (PcKey key : c.keys) backend.Script(key);
    EXPECT_EQ(Run({"A.TXT"}), kStillRunning);
    EXPECT_EQ(Text(1), c.row1);
  }
}

TEST_F(ViewerScreenTest, TheFirstKeyTypedAheadDuringACommandIsDropped) {
  WriteFile("A.TXT", NumberedLines(100));
  // Three PgDn are typed ahead, yet the page moves only twice: 1, 25, 49.
  backend.TypeAhead(keys::PgDn);
  backend.TypeAhead(keys::PgDn);
  backend.TypeAhead(keys::PgDn);
  Run({"A.TXT"});
  EXPECT_EQ(Text(1), "Line 49");  // the second of the three was lost
}

}  // namespace
}  // namespace krx::view
