// Both programs in a real terminal when the terminal is pulled from under them: a signal to end
// in the middle of a dialog or a page, and a resize below 80 x 25 and back.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/e2e/installer_session.h"
#include "tests/e2e/pty_screen.h"
#include "tests/e2e/terminal_given_back.h"
#include "tests/support/archive_builder.h"
#include "tests/support/host_tree.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

// A distribution with one package and a 100-line README.TXT, and an empty drive C:.
class TerminalFaultsTest : public ::testing::Test {
 protected:
  TerminalFaultsTest() {
    WriteFile(dist / "LOGKRX.EXE", DosStub() + MakeZip({{"LOG-KRX.EXE", "log program"}}));
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "Line " + std::to_string(i) + "\r\n";
    WriteFile(dist / "README.TXT", text);
  }

  PtyOptions Viewer() const {
    PtyOptions options;
    options.argv = {ProgramPath("VIEW-KRX").string(), "README.TXT"};
    options.env = {{"KRX_DRIVE_C", driveC.path().string()}};
    options.cwd = dist.path();
    return options;
  }
  PtyOptions Installer() const { return InstallerOptions(dist.path(), driveC.path()); }

  static bool TopIs(PtyScreen& pty, std::string_view text) {
    return pty.WaitUntil([&](const PtyScreen& screen) {
      return screen.Row(1).substr(0, text.size() + 1) == std::string(text) + " ";
    });
  }

  // The viewer on its first page; the installer in its where-to-install dialog.
  struct Program {
    const char* name;
    PtyOptions (TerminalFaultsTest::*options)() const;
    std::function<void(PtyScreen&)> reachDialog;
  };
  std::vector<Program> Programs() const {
    return {
        {"VIEW-KRX", &TerminalFaultsTest::Viewer,
         [](PtyScreen& pty) { ASSERT_TRUE(TopIs(pty, "Line 1")) << pty.Dump(); }},
        {"install", &TerminalFaultsTest::Installer,
         [](PtyScreen& pty) {
           ASSERT_TRUE(PassWelcome(pty));
           ASSERT_TRUE(pty.WaitForText(19, "DIRECTORY: \\LOG-KRX")) << pty.Dump();
         }},
    };
  }

  TempDir dist;
  TempDir driveC;
};

TEST_F(TerminalFaultsTest, ASignalInTheMiddleOfADialogEndsTheProgramAndGivesTheTerminalBack) {
  for (const Program& program : Programs()) {
    for (int signal : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(program.name) + " " + strsignal(signal));
      PtyScreen pty((this->*program.options)());
      ASSERT_NO_FATAL_FAILURE(program.reachDialog(pty));
      pty.Signal(signal);
      EXPECT_EQ(pty.WaitExit(), 128 + signal);
      ExpectTerminalGivenBack(pty);
      EXPECT_EQ(Snapshot(driveC.path()), Tree{}) << "the program wrote on drive C:";
    }
  }
}

// While the terminal is too small only a notice shows and keys wait; back at 80 x 25 the screen
// comes back and the key typed meanwhile is carried out.
TEST_F(TerminalFaultsTest, ATerminalResizedBelowEightyByTwentyFiveAndBack) {
  const struct {
    const char* name;
    PtyOptions options;
    std::function<void(PtyScreen&)> ready;
    std::string_view key;
    std::function<bool(const PtyScreen&)> keyCarriedOut;
  } cases[] = {
      {"VIEW-KRX pages on", Viewer(),
       [](PtyScreen& pty) { ASSERT_TRUE(TopIs(pty, "Line 1")) << pty.Dump(); }, tty::PgDn,
       [](const PtyScreen& pty) {
         return pty.Row(1).starts_with("Line 25 ") &&
                pty.Row(25).find("View-KRX") != std::string::npos;
       }},
      {"install leaves the welcome screen", Installer(),
       [](PtyScreen& pty) { ASSERT_TRUE(pty.WaitForText(21, " HIT ANY KEY ")) << pty.Dump(); }, " ",
       [](const PtyScreen& pty) {
         return pty.Row(14).find(" WHERE TO INSTALL ") != std::string::npos &&
                pty.Row(19).find("DIRECTORY: \\LOG-KRX") != std::string::npos;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyScreen pty(c.options);
    ASSERT_NO_FATAL_FAILURE(c.ready(pty));
    for (auto [rows, cols] : {std::pair{24, 80}, std::pair{25, 79}, std::pair{10, 40}}) {
      pty.Resize(rows, cols);
      ASSERT_TRUE(pty.WaitForText(1, "Terminal too small")) << rows << " x " << cols << "\n"
                                                            << pty.Dump();
    }
    pty.Send(c.key);
    pty.Resize(25, 80);
    EXPECT_TRUE(pty.WaitUntil(c.keyCarriedOut)) << pty.Dump();
    EXPECT_FALSE(pty.Find("Terminal too small")) << pty.Dump();
    pty.Signal(SIGTERM);
    EXPECT_EQ(pty.WaitExit(), 128 + SIGTERM);
    ExpectTerminalGivenBack(pty);
  }
}

}  // namespace
}  // namespace krx::test
