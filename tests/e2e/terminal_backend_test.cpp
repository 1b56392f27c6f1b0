// The terminal backend through a real pseudo-terminal, driven by the console probe program.
#include <gtest/gtest.h>

#include <csignal>

#include "terminal/program_entry.h"
#include "tests/e2e/pty_screen.h"

namespace krx::test {
namespace {

PtyOptions Probe(std::map<std::string, std::string> env = {}) {
  PtyOptions options;
  options.argv = {ProgramPath("krx_console_probe").string()};
  options.env = std::move(env);
  return options;
}

// The probe's first screen is complete: its cursor is placed after everything is drawn.
bool Started(const PtyScreen& pty) {
  return pty.Row(1).find("COLOUR") != std::string::npos && pty.Cursor().row == 20;
}

// Also where no locale is set: the glyphs still need UTF-8.
class TerminalBackendLocale : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalBackendLocale, ShowsAttributesGlyphsAndCursor) {
  PtyScreen pty(Probe({{"LANG", GetParam()}}));
  ASSERT_TRUE(pty.WaitUntil(Started)) << pty.Dump();
  EXPECT_TRUE(pty.AlternateScreen());
  const int attrs[] = {7, 31, 112, 159, 8, 15};
  for (int col = 1; col <= 6; ++col) {
    EXPECT_EQ(pty.Row(1)[col - 1], 'A');
    EXPECT_EQ(pty.Attr(1, col), attrs[col - 1]) << "column " << col;
  }
  for (int byte = 0; byte < 256; ++byte) {
    const char expected = static_cast<char>(byte == 0 ? ' ' : byte);  // byte 0 shows as a blank
    EXPECT_EQ(pty.Row(3 + byte / 64)[byte % 64], expected) << "byte " << byte;
  }
  EXPECT_EQ(pty.Cursor(), (CursorState{20, 10, true}));
}

INSTANTIATE_TEST_SUITE_P(Lang, TerminalBackendLocale, ::testing::Values("C.UTF-8", "C"),
                         [](const auto& info) {
                           return std::string(info.param[1] ? "CUtf8" : "C");
                         });

TEST(TerminalBackend, KeysArriveAsPcKeys) {
  const struct {
    std::string_view bytes;
    const char* shown;
  } cases[] = {
      {"a", "KEY  30  97"},        {"\x1b[A", "KEY  72   0"}, {"\x1bOM", "KEY  28  13"},
      {"\xc3\xa9", "KEY  57 130"}, {"\x1b", "KEY   1  27"},  // a lone ESC, after the delay
  };
  PtyScreen pty(Probe());
  ASSERT_TRUE(pty.WaitUntil(Started)) << pty.Dump();
  for (const auto& c : cases) {
    pty.Send(c.bytes);
    EXPECT_TRUE(pty.WaitForText(10, c.shown)) << ::testing::PrintToString(c.bytes) << pty.Dump();
  }
  // A sequence in two writes is still one key.
  pty.Send("\x1b[2");
  pty.Send("4~");
  EXPECT_TRUE(pty.WaitForText(10, "KEY 134   0")) << pty.Dump();
  EXPECT_TRUE(pty.WaitForText(11, "COUNT 6")) << pty.Dump();
}

TEST(TerminalBackend, NormalEndLeavesTheLastScreenWithTheCursorBelow) {
  PtyScreen pty(Probe());
  ASSERT_TRUE(pty.WaitUntil(Started)) << pty.Dump();
  pty.Send("q");
  EXPECT_EQ(pty.WaitExit(), 0);
  EXPECT_FALSE(pty.AlternateScreen());
  ASSERT_TRUE(pty.LastFullScreen());
  EXPECT_EQ(pty.LastFullScreen()->at(12, 5), (Cell{'G', 31}));
  EXPECT_EQ(pty.LastFullScreen()->at(14, 1), (Cell{'t', 7}));
  // Rows 1-11 of the last screen were blank and are left out; rows down to the cursor's are kept.
  EXPECT_EQ(pty.Row(1).substr(0, 11), "    GOODBYE") << pty.Dump();
  EXPECT_EQ(pty.Attr(1, 5), 31);
  EXPECT_EQ(pty.Row(2), std::string(80, ' '));
  EXPECT_EQ(pty.Row(3).substr(0, 5), "tail ");
  EXPECT_EQ(pty.Attr(3, 1), 7);
  EXPECT_EQ(pty.Cursor(), (CursorState{5, 1, true}));
}

// However the program ends, the terminal is given back with the last screen on it.
TEST(TerminalBackend, EveryWayOutRestoresTheTerminal) {
  const struct {
    const char* name;
    std::function<void(PtyScreen&)> end;
    int status;
  } cases[] = {
      {"Ctrl+C", [](PtyScreen& pty) { pty.Send("\x03"); }, 130},
      {"SIGTERM", [](PtyScreen& pty) { pty.Signal(SIGTERM); }, 143},
      {"SIGHUP", [](PtyScreen& pty) { pty.Signal(SIGHUP); }, 129},
      {"SIGINT", [](PtyScreen& pty) { pty.Signal(SIGINT); }, 130},
      {"error", [](PtyScreen& pty) { pty.Send("x"); }, 3},
      {"exit without closing", [](PtyScreen& pty) { pty.Send("e"); }, 5},
      {"terminate", [](PtyScreen& pty) { pty.Send("t"); }, 128 + SIGABRT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyScreen pty(Probe());
    ASSERT_TRUE(pty.WaitUntil(Started)) << pty.Dump();
    EXPECT_FALSE(pty.LineMode());
    c.end(pty);
    EXPECT_EQ(pty.WaitExit(), c.status);
    EXPECT_FALSE(pty.AlternateScreen());
    EXPECT_TRUE(pty.Find("COLOUR")) << pty.Dump();
    EXPECT_TRUE(pty.Cursor().visible);
    EXPECT_TRUE(pty.LineMode());
  }
}

TEST(TerminalBackend, NoColorMeansMonochrome) {
  PtyScreen pty(Probe({{"NO_COLOR", "1"}}));
  ASSERT_TRUE(pty.WaitForText(1, "MONO")) << pty.Dump();
  EXPECT_EQ(pty.Attr(1, 1), 7);
  EXPECT_EQ(pty.Attr(1, 3), 112);
  EXPECT_EQ(pty.Attr(1, 6), 15);
}

TEST(TerminalBackend, ResizeRepaintsAndTooSmallShowsANotice) {
  PtyScreen pty(Probe());
  ASSERT_TRUE(pty.WaitUntil(Started)) << pty.Dump();
  pty.Resize(20, 60);
  ASSERT_TRUE(pty.WaitForText(1, "Terminal too small")) << pty.Dump();
  pty.Send("a");  // held while the screen cannot be seen
  pty.Resize(30, 100);
  ASSERT_TRUE(pty.WaitUntil(Started)) << pty.Dump();
  EXPECT_EQ(pty.Attr(1, 2), 31);
  EXPECT_EQ(pty.Row(3)[1], '\x01');
  EXPECT_TRUE(pty.WaitForText(10, "KEY  30  97")) << pty.Dump();
  pty.Send("b");
  EXPECT_TRUE(pty.WaitForText(10, "KEY  48  98")) << pty.Dump();
  EXPECT_TRUE(pty.WaitForText(11, "COUNT 2")) << pty.Dump();
}

// The refusal fits on one line of the terminal it is written to, the program's name included.
TEST(TerminalBackend, RefusesATerminalThatIsTooSmallWithoutTouchingIt) {
  for (const char* program : {"VIEW-KRX", "install"}) {
    for (auto [rows, cols] : {std::pair{24, 80}, std::pair{25, 79}, std::pair{9999, 9}}) {
      SCOPED_TRACE(std::string(program) + " " + std::to_string(rows) + " x " +
                   std::to_string(cols));
      PtyOptions options;
      options.argv = {ProgramPath(program).string()};
      options.rows = rows;
      options.cols = cols;
      PtyScreen pty(options);
      EXPECT_EQ(pty.WaitExit(), kExitTerminalUnusable);
      const std::string& output = pty.Output();
      EXPECT_NE(output.find("Terminal too small"), std::string::npos) << output;
      EXPECT_NE(output.find("80 columns and 25 rows"), std::string::npos) << output;
      ASSERT_TRUE(output.ends_with("\r\n")) << output;
      EXPECT_LE(output.size() - 2, 79u) << output;
      EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
      EXPECT_EQ(output.find('\x1b'), std::string::npos) << "the terminal was changed";
    }
  }
}

TEST(TerminalBackend, SizeComesFromTheTerminalNotFromLinesAndColumns) {
  PtyScreen pty(Probe({{"LINES", "20"}, {"COLUMNS", "70"}}));
  EXPECT_TRUE(pty.WaitUntil(Started)) << pty.Dump();
}

TEST(TerminalBackend, RefusesToRunWithoutATerminal) {
  const PipedRun piped = RunWithoutTerminal(Probe());
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.output, "krx_console_probe: Standard input is not a terminal.\n");

  PtyOptions shell;
  shell.argv = {"/bin/sh", "-c", "exec \"$0\" > /dev/null", Probe().argv[0]};
  PtyScreen redirected(shell);
  EXPECT_EQ(redirected.WaitExit(), 1);
  EXPECT_NE(redirected.Output().find("Standard output is not a terminal."), std::string::npos)
      << redirected.Output();
}

// A type the programs cannot draw on is refused before the terminal is touched: one unknown to
// the system, and one that cannot place the cursor or clear the screen.
TEST(TerminalBackend, RefusesATerminalTypeItCannotUse) {
  const struct {
    const char* type;
    const char* message;
  } cases[] = {
      {"no-such-terminal", "Unknown terminal type \"no-such-terminal\"."},
      {"dumb", "Terminal type \"dumb\" cannot place the cursor or clear the screen."},
  };
  for (const auto& c : cases) {
    PtyScreen pty(Probe({{"TERM", c.type}}));
    EXPECT_EQ(pty.WaitExit(), 1) << c.type;
    EXPECT_EQ(pty.Output(), "krx_console_probe: " + std::string(c.message) + "\r\n");
  }
}

// Padding in the terminal description (vt100's "$<5>") is waited out, never printed.
TEST(TerminalBackend, PaddingIsNeverPrinted) {
  PtyScreen pty(Probe({{"TERM", "vt100"}}));
  ASSERT_TRUE(pty.WaitForText(1, "MONO")) << pty.Dump();
  pty.Send("q");
  EXPECT_EQ(pty.WaitExit(), 0);
  EXPECT_TRUE(pty.Find("GOODBYE")) << pty.Dump();
  EXPECT_EQ(pty.Output().find("$<"), std::string::npos) << pty.Dump();
}

}  // namespace
}  // namespace krx::test
