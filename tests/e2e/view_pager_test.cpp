// VIEW-KRX in a real pseudo-terminal: the pages, moves, find, help and the ways out as a user
// sees them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/pty_screen.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

constexpr uint8_t kTextAttr = 23;
constexpr uint8_t kOverlayAttr = 112;

// A 100-line file README.TXT in the current directory; line 40 is the first with "Hello".
class ViewPager : public ::testing::Test {
 protected:
  ViewPager() {
    std::string text;
    for (int i = 1; i <= 100; ++i) {
      text += i == 40 ? "It says Hello here" : "Line " + std::to_string(i);
      text += "\r\n";
    }
    WriteFile(dir_ / "README.TXT", text);
  }

  PtyOptions Options(std::vector<std::string> args) const {
    PtyOptions options;
    options.argv = {ProgramPath("VIEW-KRX").string()};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.env = {{"KRX_DRIVE_C", (dir_ / "c").string()}};
    options.cwd = dir_.path();
    return options;
  }

  static std::string Trimmed(std::string text) {
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  // Row 1 left of where the name tag may be, without trailing blanks.
  static std::string Top(const PtyScreen& pty) { return Trimmed(pty.Row(1).substr(0, 60)); }

  static bool TopIs(PtyScreen& pty, std::string_view text) {
    return pty.WaitUntil([&](const PtyScreen& screen) { return Top(screen) == text; });
  }

  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

TEST_F(ViewPager, FirstPageWithTagAndStatusLineThenPagesAndEnd) {
  PtyScreen pty(Options({"readme.txt"}));
  ASSERT_TRUE(pty.WaitForText(25, "View-KRX")) << pty.Dump();
  ASSERT_TRUE(TopIs(pty, "Line 1")) << pty.Dump();
  EXPECT_EQ(Trimmed(pty.Row(24)), "Line 24");
  EXPECT_EQ(pty.Row(1).substr(68, 12), " README.TXT ");
  EXPECT_EQ(pty.Attr(1, 1), kTextAttr);
  EXPECT_EQ(pty.Attr(24, 80), kTextAttr);
  EXPECT_EQ(pty.Attr(1, 69), kOverlayAttr);
  EXPECT_EQ(pty.Row(25).substr(0, 9), " View-KRX");
  EXPECT_EQ(pty.Row(25).substr(42, 38), "<Home><End><PgUp><PgDn><\x18\x19> <H> <Esc> ");
  EXPECT_EQ(pty.Attr(25, 1), kOverlayAttr);
  EXPECT_EQ(pty.Attr(25, 80), kOverlayAttr);
  EXPECT_FALSE(pty.Cursor().visible);

  pty.Press(tty::PgDn);
  ASSERT_TRUE(TopIs(pty, "Line 25")) << pty.Dump();
  EXPECT_EQ(pty.Row(1).substr(60), std::string(20, ' '));  // the tag is gone
  EXPECT_EQ(pty.Attr(1, 80), kTextAttr);

  pty.Press(tty::End);
  ASSERT_TRUE(TopIs(pty, "Line 78")) << pty.Dump();
  EXPECT_EQ(Trimmed(pty.Row(23)), "Line 100");
  EXPECT_EQ(Trimmed(pty.Row(24)), "");
  pty.Press(tty::PgUp);
  ASSERT_TRUE(TopIs(pty, "Line 54")) << pty.Dump();
  pty.Press(tty::Up);
  ASSERT_TRUE(TopIs(pty, "Line 53")) << pty.Dump();
  pty.Press(tty::Home);
  ASSERT_TRUE(TopIs(pty, "Line 1")) << pty.Dump();

  pty.Press(tty::Esc);
  EXPECT_EQ(pty.WaitExit(), 0);
  // Esc leaves nothing of the viewer behind: its last screen is blank.
  EXPECT_FALSE(pty.AlternateScreen());
  EXPECT_FALSE(pty.Find("Line"));
  EXPECT_FALSE(pty.Find("View-KRX"));
}

TEST_F(ViewPager, FindMarksTheMatchAndHelpShowsTheCommands) {
  PtyScreen pty(Options({"README.TXT"}));
  ASSERT_TRUE(pty.WaitForText(25, "View-KRX")) << pty.Dump();
  pty.Press("f");
  ASSERT_TRUE(pty.WaitForText(23, " Enter pattern to FIND:")) << pty.Dump();
  EXPECT_EQ(pty.Attr(23, 24), kOverlayAttr);
  EXPECT_EQ(pty.Cursor(), (CursorState{23, 48, true}));
  pty.Send("hello");
  pty.Press(tty::Enter);
  ASSERT_TRUE(TopIs(pty, "It says HELLO here")) << pty.Dump();
  EXPECT_EQ(pty.Attr(1, 8), kTextAttr);
  for (int col = 9; col <= 13; ++col) EXPECT_EQ(pty.Attr(1, col), kOverlayAttr) << col;
  EXPECT_EQ(pty.Attr(1, 14), kTextAttr);
  EXPECT_FALSE(pty.Cursor().visible);

  pty.Press(tty::F3);  // no later line holds it: the page stays, without the mark
  ASSERT_TRUE(TopIs(pty, "It says Hello here")) << pty.Dump();

  pty.Press("h");
  ASSERT_TRUE(pty.WaitForText(10, "VIEW-KRX COMMANDS")) << pty.Dump();
  EXPECT_EQ(pty.Row(10).substr(23, 33),
            "\xD5\xCD\xCD\xCD\xCD\xCD\xCD VIEW-KRX COMMANDS \xCD\xCD\xCD\xCD\xCD\xCD\xB8");
  EXPECT_EQ(pty.Row(12).substr(23, 33), "\xB3  <F>.....FIND TEXT IN FILE    \xB3");
  EXPECT_EQ(pty.Row(17).substr(23, 33),
            "\xD4\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD HIT ANY KEY "
            "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBE");
  EXPECT_EQ(pty.Attr(10, 24), kOverlayAttr);
  pty.Press(tty::Esc);  // the key that closes the box is carried out: Esc ends the viewer
  EXPECT_EQ(pty.WaitExit(), 0);
}

TEST_F(ViewPager, AMissingFileEndsNonZeroWithItsMessageLeftOnTheTerminal) {
  PtyScreen pty(Options({"README.TXT/M"}));
  EXPECT_EQ(pty.WaitExit(), 1);
  ASSERT_TRUE(pty.LastFullScreen()) << pty.Dump();
  const Screen& last = *pty.LastFullScreen();
  EXPECT_EQ(RowTrimmed(last, 25), "README.TX FILE NOT FOUND!");
  EXPECT_EQ(AttrAt(last, 25, 1), kOverlayAttr);
  EXPECT_FALSE(pty.AlternateScreen());
  const auto line = pty.Find("README.TX FILE NOT FOUND!");
  ASSERT_TRUE(line) << pty.Dump();
  EXPECT_EQ(line->second, 1);
  EXPECT_EQ(pty.Attr(line->first, 1), kOverlayAttr);
}

// A host path is named as it was typed; a DOS name upper case.
TEST_F(ViewPager, AMissingFileIsNamedAsTyped) {
  for (auto [typed, message] : {std::pair{"docs/Notes.txt", "docs/Notes.txt FILE NOT FOUND!"},
                                std::pair{"notes.txt", "NOTES.TXT FILE NOT FOUND!"}}) {
    PtyScreen pty(Options({typed}));
    EXPECT_EQ(pty.WaitExit(), 1);
    EXPECT_TRUE(pty.Find(message)) << pty.Dump();
  }
}

// Over a slow link a key's sequence can arrive in pieces: ESC, then the rest of PgDn 50 ms later,
// is still PgDn, since the ESC delay is 100 ms; ESCDELAY (milliseconds) sets another delay. A
// lone Esc still ends the viewer.
TEST_F(ViewPager, AKeySequenceSplitWithinTheEscDelayIsStillThatKey) {
  struct Case {
    const char* escDelay;  // null: unset
    std::chrono::milliseconds gap;
    std::chrono::milliseconds longest;  // a run whose gap came out longer says nothing
  };
  for (const Case& c : {Case{nullptr, 50ms, 90ms}, Case{"1000", 400ms, 900ms}}) {
    SCOPED_TRACE(c.escDelay ? c.escDelay : "ESCDELAY unset");
    PtyOptions options = Options({"README.TXT"});
    if (c.escDelay) options.env["ESCDELAY"] = c.escDelay;
    for (int attempt = 1;; ++attempt) {
      PtyScreen pty(options);
      ASSERT_TRUE(TopIs(pty, "Line 1")) << pty.Dump();
      const auto start = std::chrono::steady_clock::now();
      pty.Send(tty::Esc);
      std::this_thread::sleep_for(c.gap);
      pty.Send(tty::PgDn.substr(1));
      if (std::chrono::steady_clock::now() - start > c.longest && attempt < 3) continue;
      ASSERT_TRUE(TopIs(pty, "Line 25")) << pty.Dump();
      EXPECT_FALSE(pty.WaitExit(0ms)) << "the first piece was taken as Esc";
      pty.Press(tty::Esc);
      EXPECT_EQ(pty.WaitExit(), 0);
      break;
    }
  }
}

// "--" ends the options: a file whose name looks like one is viewed, and words after it still
// belong to the command line (a last /M selects the monochrome colours).
TEST_F(ViewPager, AfterDoubleDashAnOptionsNameIsAFileName) {
  WriteFile(dir() / "--help", "Not the help\r\n");
  PtyScreen pty(Options({"--", "--help", "/M"}));
  ASSERT_TRUE(pty.WaitForText(25, "View-KRX")) << pty.Dump();
  ASSERT_TRUE(TopIs(pty, "Not the help")) << pty.Dump();
  EXPECT_EQ(pty.Attr(1, 1), 7) << "the /M after -- was not taken";
  pty.Press(tty::Esc);
  EXPECT_EQ(pty.WaitExit(), 0);
}

// A FIFO named to the viewer is there but cannot be paged through: the viewer says so and ends at
// once, instead of waiting for a writer that never comes.
TEST_F(ViewPager, AFifoCannotBeReadAndDoesNotHang) {
  ASSERT_EQ(mkfifo((dir() / "pipe").c_str(), 0600), 0);
  PtyScreen pty(Options({"pipe"}));
  EXPECT_EQ(pty.WaitExit(), 1) << pty.Dump();
  EXPECT_TRUE(pty.Find("pipe CANNOT BE READ!")) << pty.Dump();
}

// A terminal without an alternate screen keeps the message where it was drawn, and the padding
// of vt100's cursor addressing is not printed over it.
TEST_F(ViewPager, OnAVt100TheMissingFileMessageStaysClean) {
  PtyOptions options = Options({"nosuch.txt"});
  options.env["TERM"] = "vt100";
  PtyScreen pty(options);
  EXPECT_EQ(pty.WaitExit(), 1);
  const auto line = pty.Find("NOSUCH.TXT FILE NOT FOUND!");
  ASSERT_TRUE(line) << pty.Dump();
  EXPECT_EQ(Trimmed(pty.Row(line->first)), "NOSUCH.TXT FILE NOT FOUND!") << pty.Dump();
  EXPECT_EQ(pty.Attr(line->first, 1), kOverlayAttr);
  EXPECT_EQ(pty.Output().find("$<"), std::string::npos) << pty.Dump();
}

}  // namespace
}  // namespace krx::test
