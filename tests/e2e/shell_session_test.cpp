// Both programs started from an interactive shell with job control, as a user starts them: Ctrl+Z
// hands the terminal back to the shell and fg brings the screen back, and the viewer leaves the
// shell's screen as it found it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/e2e/installer_session.h"
#include "tests/e2e/pty_screen.h"
#include "tests/e2e/terminal_given_back.h"
#include "tests/support/archive_builder.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCtrlZ = "\x1a";
constexpr std::string_view kEarlier = "EARLIER OUTPUT OF THE SHELL";

// The row the cursor is on, up to the cursor.
std::string BeforeCursor(const PtyScreen& pty) {
  const CursorState cursor = pty.Cursor();
  return pty.Row(cursor.row).substr(0, cursor.col - 1);
}

bool AtPrompt(const PtyScreen& pty) {
  return BeforeCursor(pty).ends_with("$ ") && !pty.AlternateScreen() && pty.LineMode();
}

std::vector<std::string> Rows(const PtyScreen& pty) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(pty.Row(row));
  return rows;
}

// A distribution with one package and a 100-line README.TXT, an empty drive C:, and a shell
// started there that has already written a line.
class ShellSession : public ::testing::Test {
 protected:
  ShellSession() {
    WriteFile(dist / "LOGKRX.EXE", DosStub() + MakeZip({{"LOG-KRX.EXE", "log program"}}));
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "Line " + std::to_string(i) + "\r\n";
    WriteFile(dist / "README.TXT", text);
    PtyOptions options;
    options.argv = {"/bin/sh", "-i"};
    options.env = {{"PS1", "$ "}, {"KRX_DRIVE_C", driveC.path().string()}};
    options.cwd = dist.path();
    shell_ = std::make_unique<PtyScreen>(options);
    Type("echo " + std::string(kEarlier));
    EXPECT_TRUE(shell_->WaitUntil([](const PtyScreen& pty) {
      return pty.Find(std::string(kEarlier) + "  ") && AtPrompt(pty);
    })) << shell_->Dump();
  }

  ~ShellSession() override {
    Type("exit 0");
    EXPECT_EQ(shell_->WaitExit(), 0) << shell_->Dump();
  }

  PtyScreen& pty() { return *shell_; }
  void Type(const std::string& line) { shell_->Send(line + "\r"); }
  static std::string Program(std::string_view name) {
    return "'" + ProgramPath(name).native() + "'";
  }
  bool BackAtPrompt() { return pty().WaitUntil(AtPrompt); }

  TempDir dist;
  TempDir driveC;

 private:
  std::unique_ptr<PtyScreen> shell_;
};

TEST_F(ShellSession, CtrlZStopsTheProgramAndFgBringsItsScreenBack) {
  const struct {
    const char* name;
    std::string command;
    std::function<void(PtyScreen&)> reach;
  } cases[] = {
      {"VIEW-KRX on a page", Program("VIEW-KRX") + " README.TXT",
       [](PtyScreen& pty) {
         ASSERT_TRUE(pty.WaitUntil([](const PtyScreen& screen) {
           return screen.Row(1).starts_with("Line 1 ") &&
                  screen.Row(25).find("View-KRX") != std::string::npos;
         })) << pty.Dump();
       }},
      {"install in its dialog", Program("install"),
       [](PtyScreen& pty) {
         ASSERT_TRUE(PassWelcome(pty));
         ASSERT_TRUE(pty.WaitForText(19, "DIRECTORY: \\LOG-KRX")) << pty.Dump();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.command);
    ASSERT_NO_FATAL_FAILURE(c.reach(pty()));
    const std::vector<std::string> before = Rows(pty());

    pty().Send(kCtrlZ);
    ASSERT_TRUE(BackAtPrompt()) << pty().Dump();
    EXPECT_TRUE(pty().Find("Stopped")) << "the shell did not see the job stop\n" << pty().Dump();
    EXPECT_TRUE(pty().Find(kEarlier)) << pty().Dump();
    EXPECT_TRUE(pty().Cursor().visible);

    Type("fg");
    ASSERT_TRUE(pty().WaitUntil([&](const PtyScreen& screen) {
      return screen.AlternateScreen() && Rows(screen) == before;
    })) << pty().Dump();
    EXPECT_FALSE(pty().LineMode());

    pty().Press(tty::Esc);  // the program takes keys again: Esc ends both
    ASSERT_TRUE(BackAtPrompt()) << pty().Dump();
    ExpectTerminalGivenBack(pty());
  }
}

// A pager's way out: the shell's screen as it was, whether the viewer showed a file or only asked
// for one.
TEST_F(ShellSession, TheViewerLeavesTheShellsScreenAsItWas) {
  const struct {
    const char* name;
    std::string command;
    std::string_view shown;  // on row 1
    std::string_view key;
  } cases[] = {
      {"Esc on a page", Program("VIEW-KRX") + " README.TXT", "Line 1 ", tty::Esc},
      {"an empty answer to the name prompt", Program("VIEW-KRX"),
       "Enter the file to view: ", tty::Enter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Type("clear; echo " + std::string(kEarlier));
    ASSERT_TRUE(BackAtPrompt()) << pty().Dump();
    const std::vector<std::string> before = Rows(pty());
    Type(c.command);
    ASSERT_TRUE(pty().WaitForText(1, c.shown)) << pty().Dump();
    pty().Press(c.key);
    ASSERT_TRUE(BackAtPrompt()) << pty().Dump();
    // The command line typed is the only change: the shell's rows are back, the viewer's gone.
    EXPECT_EQ(Rows(pty())[0], before[0]) << pty().Dump();
    EXPECT_TRUE(pty().Find(kEarlier)) << pty().Dump();
    EXPECT_FALSE(pty().Find(c.shown)) << pty().Dump();
    EXPECT_FALSE(pty().Find("View-KRX")) << pty().Dump();
  }
}

}  // namespace
}  // namespace krx::test
