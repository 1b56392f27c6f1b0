// The installer run on a folder without packages: a user's whole path to the not-found line.
#include <gtest/gtest.h>

#include <filesystem>

#include "terminal/program_entry.h"
#include "tests/e2e/installer_session.h"
#include "tests/e2e/pty_screen.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

constexpr std::string_view kNotFound = "KRX Software files not on A:\\";
constexpr uint8_t kHighlightAttr = 31;

TEST(InstallNotFound, EndsWithTheNotFoundLineBelowWhichThePromptComes) {
  TempDir distribution;
  TempDir driveC;
  PtyScreen pty(InstallerOptions(distribution.path(), driveC.path()));

  ASSERT_TRUE(PassWelcome(pty));
  ASSERT_TRUE(pty.WaitForText(14, "WHERE TO INSTALL")) << pty.Dump();
  EXPECT_NE(pty.Row(19).find("DIRECTORY: \\RIG-KRX"), std::string::npos) << pty.Dump();
  pty.Press(tty::Enter);  // DISK
  pty.Press(tty::Enter);  // DIRECTORY
  ASSERT_TRUE(pty.WaitForText(21, "MAKE NEW DIRECTORY")) << pty.Dump();
  pty.Press("Y");

  EXPECT_EQ(pty.WaitExit(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(driveC / "RIG-KRX"));
  ASSERT_TRUE(pty.LastFullScreen()) << pty.Dump();
  const Screen& last = *pty.LastFullScreen();
  EXPECT_EQ(RowTrimmed(last, 24), kNotFound);
  EXPECT_EQ(AttrAt(last, 24, 1), kHighlightAttr);

  // The last screen stays on the terminal's normal screen (its blank first row left out); below
  // its last row standard error names the archives looked for and the host folder searched, and
  // the prompt's line comes after that.
  EXPECT_FALSE(pty.AlternateScreen());
  EXPECT_TRUE(pty.LineMode());
  const auto line = pty.Find(kNotFound);
  ASSERT_TRUE(line) << pty.Dump();
  EXPECT_EQ(line->second, 1);
  EXPECT_EQ(pty.Attr(line->first, 1), kHighlightAttr);
  EXPECT_EQ(pty.Row(line->first + 1), RowText(last, 25)) << pty.Dump();
  const std::string told = "install: no package archive in A:\\ (host path " +
                           std::filesystem::canonical(distribution.path()).string() +
                           "): looked for LOGKRX.EXE, JRKRX.EXE, RIGKRX.EXE, KRXUTIL.EXE\r\n";
  EXPECT_TRUE(pty.Output().ends_with(told)) << pty.Output();
  EXPECT_TRUE(pty.Row(line->first + 2).starts_with(told.substr(0, 40))) << pty.Dump();
  const int toldRows = static_cast<int>(told.size() - 2 + kScreenCols - 1) / kScreenCols;
  EXPECT_EQ(pty.Cursor(), (CursorState{line->first + 2 + toldRows, 1, true})) << pty.Dump();
}

TEST(InstallNotFound, RefusesWithoutATerminalOrWithATooSmallOne) {
  TempDir distribution;
  PtyOptions options = InstallerOptions(distribution.path(), distribution / "c");

  const PipedRun piped = RunWithoutTerminal(options);
  EXPECT_EQ(piped.status, kExitTerminalUnusable);
  EXPECT_EQ(piped.output, "install: Standard input is not a terminal.\n");

  options.rows = 24;
  PtyScreen small(options);
  EXPECT_EQ(small.WaitExit(), kExitTerminalUnusable);
  EXPECT_EQ(small.Output(),
            "install: Terminal too small (80 x 24): 80 columns and 25 rows needed.\r\n");
  EXPECT_EQ(small.Output().find('\x1b'), std::string::npos) << "the terminal was changed";
}

}  // namespace
}  // namespace krx::test
