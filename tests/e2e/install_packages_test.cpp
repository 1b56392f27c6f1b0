// Package installation in a real terminal: archives unpacked onto the folder mounted as C:, the
// guides copied, an installed package updated, the SAM launcher written, and the run ended when
// the command interpreter cannot be found.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/e2e/installer_session.h"
#include "tests/e2e/pty_screen.h"
#include "tests/support/archive_builder.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

class InstallPackagesTest : public ::testing::Test {
 protected:
  // A distribution of two packages and one guide; C:\LOG-KRX already holds an older RIG-KRX.
  void SetUp() override {
    WriteFile(dist / "LOGKRX.EXE",
              DosStub() + MakeZip({{"LOG-KRX.EXE", "log program"}, {"CALLS.DAT", "calls"}}));
    WriteFile(dist / "RIGKRX.EXE", DosStub() + MakeZip({{"RIG-KRX.EXE", "rig program 2"}}));
    WriteFile(dist / "MANUAL.DOC", "The manual.\r\n");
    WriteFile(driveC / "LOG-KRX" / "RIG-KRX.EXE", "rig program 1");
  }

  PtyOptions Options() const { return InstallerOptions(dist.path(), driveC.path()); }

  TempDir dist;
  TempDir driveC;
};

TEST_F(InstallPackagesTest, TwoPackagesWithTheSamLauncher) {
  PtyScreen pty(Options());
  ASSERT_TRUE(KeepDefaultTarget(pty));

  ASSERT_TRUE(Answer(pty, 10, "Do you want to install LOG-KRX (Y/N)?", "Y"));
  ASSERT_TRUE(pty.WaitForText(25, "HIT ANY KEY")) << pty.Dump();
  EXPECT_TRUE(pty.Find("1 file(s) copied")) << pty.Dump();
  EXPECT_EQ(pty.Row(25).substr(69), "HIT ANY KEY");
  pty.Press("x");
  ASSERT_TRUE(Answer(pty, 10, "Are you using the SAM callsign database program (Y/N)?", "Y"));
  ASSERT_TRUE(Answer(pty, 12, "Is your SAM callsign database program on CD-ROM (Y/N)?", "N"));
  ASSERT_TRUE(
      Answer(pty, 16, "What is the HARD DRIVE DIRECTORY used for SAM? C:\\SAM", tty::Enter));

  ASSERT_TRUE(Answer(pty, 10, "Do you want to install RIG-KRX (Y/N)?", "Y"));
  ASSERT_TRUE(Answer(pty, 10, "Do you want to UPDATE ALL files on C:\\LOG-KRX (Y/N)?", "Y"));
  ASSERT_TRUE(Answer(pty, 25, "HIT ANY KEY", "x"));
  ASSERT_TRUE(Answer(pty, 24, "PRINT user's guides (Y/N)?", "N"));

  EXPECT_EQ(pty.WaitExit(), 0);
  EXPECT_TRUE(pty.Find("The installation was a success!")) << pty.Dump();
  EXPECT_TRUE(pty.Find("when you want to run RIG-KRX, you must be in")) << pty.Dump();
  EXPECT_TRUE(pty.Find("Then  type:       LOG ")) << pty.Dump();

  const fs::path target = driveC / "LOG-KRX";
  EXPECT_EQ(ReadFile(target / "LOG-KRX.EXE"), "log program");
  EXPECT_EQ(ReadFile(target / "CALLS.DAT"), "calls");
  EXPECT_EQ(ReadFile(target / "RIG-KRX.EXE"), "rig program 2");
  EXPECT_EQ(ReadFile(target / "MANUAL.DOC"), "The manual.\r\n");
  const std::regex launcher(
      "REM BATCH file to start SAM and run Log-KRX - Q0KRX\r\n"
      "REM Installed: \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\r\n"
      "C:\r\n"
      "CD \\\\LOG-KRX\r\n"
      "C:\\\\SAM\\\\SAMAPI C:\\\\SAM\r\n"
      "LOG-KRX %1 %2\r\n"
      "C:\\\\SAM\\\\SAMAPI /R\r\n");
  const std::string batch = ReadFile(target / "LOG.BAT");
  EXPECT_TRUE(std::regex_match(batch, launcher)) << batch;
  EXPECT_FALSE(fs::exists(target / "JR.BAT"));
}

// In a terminal already full of earlier lines, the success box stays whole on the screen with
// the shell's prompt below it: the kept screen leaves out the blank rows of the background above
// and below what the program drew, so that it takes 23 rows and leaves room for the prompt and a
// line the program writes after it.
TEST_F(InstallPackagesTest, TheSuccessBoxStaysOnAFullTerminalWithThePromptBelow) {
  fs::remove(dist / "RIGKRX.EXE");
  PtyOptions options = Options();
  options.argv = {"/bin/sh", "-c",
                  "i=0; while [ $i -lt 30 ]; do echo earlier line $i; i=$((i + 1)); done; "
                  "\"$0\"; status=$?; printf 'prompt$ '; exit $status",
                  ProgramPath("install").string()};
  PtyScreen pty(options);
  ASSERT_TRUE(KeepDefaultTarget(pty));
  ASSERT_TRUE(Answer(pty, 10, "Do you want to install LOG-KRX (Y/N)?", "Y"));
  ASSERT_TRUE(Answer(pty, 25, "HIT ANY KEY", "x"));
  ASSERT_TRUE(Answer(pty, 10, "Are you using the SAM callsign database program (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 10, "Are you using the BuckMaster CD-ROM (April 95+) (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 24, "PRINT user's guides (Y/N)?", "N"));
  EXPECT_EQ(pty.WaitExit(), 0);
  ASSERT_TRUE(pty.WaitForText(pty.Rows(), "prompt$ ")) << pty.Dump();

  const auto top = pty.Find(std::string(52, '\xDB'));
  ASSERT_TRUE(top) << pty.Dump();
  EXPECT_EQ(top->second, 15);
  EXPECT_EQ(pty.Row(top->first + 2).substr(17, 44), "The installation was a success! From now on,")
      << "the box's top row is not on the screen\n"
      << pty.Dump();
  // The last kept row is the Installed box's shadow; below it comes what follows the program.
  const int last = top->first + 22;
  ASSERT_LT(last, pty.Rows()) << pty.Dump();
  EXPECT_EQ(pty.Attr(last, 47), 8) << pty.Dump();
  EXPECT_NE(pty.Attr(last + 1, 1), 112) << "a blank row of the background was kept\n" << pty.Dump();
}

// Half an archive is not a success: the box says so and offers nothing to type, the status is 6,
// and the failed command with the damaged entry is written below the last screen.
TEST_F(InstallPackagesTest, HalfAnArchiveEndsIncompleteAndSaysWhy) {
  const std::string zip = MakeZip({{"LOG-KRX.EXE", "log program"}, {"B.DAT", NoiseBytes(9000, 2)}});
  WriteFile(dist / "LOGKRX.EXE",
            DosStub() + zip.substr(0, zip.find("PK\x03\x04", zip.find("B.DAT") - 40) + 2000));
  fs::remove(dist / "RIGKRX.EXE");
  PtyScreen pty(Options());
  ASSERT_TRUE(KeepDefaultTarget(pty));
  ASSERT_TRUE(Answer(pty, 10, "Do you want to install LOG-KRX (Y/N)?", "Y"));
  ASSERT_TRUE(Answer(pty, 25, "HIT ANY KEY", "x"));
  ASSERT_TRUE(Answer(pty, 10, "Are you using the SAM callsign database program (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 10, "Are you using the BuckMaster CD-ROM (April 95+) (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 24, "PRINT user's guides (Y/N)?", "N"));

  EXPECT_EQ(pty.WaitExit(), 6);
  // The last screen as the program drew it (the lines below it may push its top off the
  // terminal): the box's rows from column 18.
  ASSERT_TRUE(pty.LastFullScreen()) << pty.Dump();
  const Screen& last = *pty.LastFullScreen();
  const std::string rows[] = {"The installation is INCOMPLETE! From now on,",
                              "when you want to run LOG-KRX, you must be in",
                              "the C:\\LOG-KRX directory.",
                              "",
                              "Not every file was unpacked or copied. Mend the",
                              "reasons listed below, then run INSTALL again."};
  for (int row = 4; row <= 9; ++row) {
    std::string expected = rows[row - 4];
    expected.resize(65 - 18 + 1, ' ');
    EXPECT_EQ(RowText(last, row, 18, 65), expected) << "row " << row;
  }
  EXPECT_FALSE(pty.Find("type:")) << pty.Dump();
  EXPECT_FALSE(pty.Find("success")) << pty.Dump();
  EXPECT_NE(pty.Output().find("install: \"LOGKRX.EXE C:\\LOG-KRX\\\" failed: Cannot unpack B.DAT - "
                              "the archive is damaged from there on ("),
            std::string::npos)
      << pty.Output();
  EXPECT_EQ(ReadFile(driveC / "LOG-KRX" / "LOG-KRX.EXE"), "log program");
}

// An interpreter that cannot be found ends the run before the archive with the screen's words;
// standard error names the DOS path looked for and where it lies on the host.
TEST_F(InstallPackagesTest, MissingInterpreterEndsTheRunBeforeTheArchive) {
  PtyOptions options = Options();
  options.env["KRX_SET_COMSPEC"] = "C:\\NOPE\\SHELL.COM";
  PtyScreen pty(options);
  ASSERT_TRUE(KeepDefaultTarget(pty));
  ASSERT_TRUE(Answer(pty, 10, "Do you want to install LOG-KRX (Y/N)?", "Y"));

  EXPECT_EQ(pty.WaitExit(), 3) << pty.Dump();
  EXPECT_FALSE(pty.AlternateScreen());
  EXPECT_TRUE(pty.Find(" ERROR: Cannot locate COMMAND.COM - INSTALL aborted. ")) << pty.Dump();
  const fs::path shell = fs::canonical(driveC.path()) / "NOPE" / "SHELL.COM";
  EXPECT_NE(pty.Output().find("install: cannot locate COMMAND.COM: COMSPEC is "
                              "C:\\NOPE\\SHELL.COM, which is no file (host path " +
                              shell.string() + ")"),
            std::string::npos)
      << pty.Output();
  EXPECT_FALSE(fs::exists(driveC / "LOG-KRX" / "LOG-KRX.EXE"));
  EXPECT_EQ(ReadFile(driveC / "LOG-KRX" / "RIG-KRX.EXE"), "rig program 1");
}

}  // namespace
}  // namespace krx::test
