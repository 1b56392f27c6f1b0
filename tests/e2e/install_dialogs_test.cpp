// The installer's opening dialogs in a real terminal: title, welcome, the where-to-install box,
// and the target directory made on the folder mounted as C:.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/installer_session.h"
#include "tests/e2e/pty_screen.h"
#include "tests/support/archive_builder.h"
#include "tests/support/host_tree.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

class InstallDialogsTest : public ::testing::Test {
 protected:
  // The distribution folder holds no archives, so after the dialogs the run ends with the
  // not-found line.
  PtyOptions Options() const { return InstallerOptions(dist.path(), driveC.path()); }

  // Passes the title and welcome screens and waits for the location dialog.
  [[nodiscard]] static ::testing::AssertionResult ReachLocationDialog(PtyScreen& pty) {
    ::testing::AssertionResult reached = PassWelcome(pty);
    return reached ? Shows(pty, 14, " WHERE TO INSTALL ") : reached;
  }

  // Empties the DIRECTORY field (the default \RIG-KRX) and types `dir` into it.
  static void EnterDirectory(PtyScreen& pty, std::string_view dir) {
    for (int i = 0; i < 8; ++i) pty.Press(tty::Del);
    pty.Send(dir);
    pty.Press(tty::Enter);
  }

  TempDir dist;
  TempDir driveC;
};

TEST_F(InstallDialogsTest, TitleWelcomeAndLocationThenTheNewDirectoryOnDriveC) {
  PtyScreen pty(Options());
  ASSERT_TRUE(pty.WaitForText(21, " HIT ANY KEY ")) << pty.Dump();
  EXPECT_NE(pty.Row(8).find(" SOFTWARE  -  INSTALL ROUTINE"), std::string::npos) << pty.Dump();
  EXPECT_NE(pty.Row(15).find("-- Welcome to KRX INSTALL! --"), std::string::npos);
  EXPECT_EQ(pty.Attr(2, 15), 15);  // the credits box frame, risen to row 2
  EXPECT_EQ(pty.Attr(12, 20), 8);  // its shadow
  EXPECT_EQ(pty.Attr(21, 55), 159);
  EXPECT_EQ(pty.Attr(1, 1), 112);

  pty.Press(" ");
  ASSERT_TRUE(pty.WaitForText(14, " WHERE TO INSTALL ")) << pty.Dump();
  EXPECT_NE(pty.Row(17).find("DISK: C:"), std::string::npos);
  EXPECT_NE(pty.Row(19).find("DIRECTORY: \\RIG-KRX"), std::string::npos);
  EXPECT_EQ(pty.Attr(17, 52), 31);
  EXPECT_EQ(pty.Cursor(), (CursorState{17, 52, true}));

  pty.Press(tty::Enter);
  EnterDirectory(pty, "ham\\log");
  ASSERT_TRUE(pty.WaitForText(21, "MAKE NEW DIRECTORY (Y/N)?")) << pty.Dump();
  // The field shows the entry as typed; the backslash is put in front of it afterwards.
  EXPECT_NE(pty.Row(19).find("DIRECTORY: HAM\\LOG"), std::string::npos) << pty.Dump();
  EXPECT_EQ(pty.Attr(19, 57), 112);  // edited, so redrawn in NormalAttr
  pty.Press("y");

  EXPECT_EQ(pty.WaitExit(), 1);
  // The last screen stays, moved up a row to make room for the shell's prompt.
  EXPECT_TRUE(pty.Find("KRX Software files not on A:\\")) << pty.Dump();
  EXPECT_TRUE(fs::is_directory(driveC / "HAM" / "LOG"));
}

TEST_F(InstallDialogsTest, NoAsksAgainAndEscEndsTheRunWithTheBoxShownAndNothingMade) {
  PtyScreen pty(Options());
  ASSERT_TRUE(ReachLocationDialog(pty));
  pty.Press(tty::Enter);
  pty.Press(tty::Enter);
  ASSERT_TRUE(pty.WaitForText(21, "MAKE NEW DIRECTORY (Y/N)?")) << pty.Dump();
  pty.Press("n");
  // The box is drawn anew, with the entries kept.
  ASSERT_TRUE(pty.WaitUntil([](const PtyScreen& p) {
    return p.Row(21).find("MAKE NEW") == std::string::npos;
  })) << pty.Dump();
  EXPECT_NE(pty.Row(19).find("DIRECTORY: \\RIG-KRX"), std::string::npos) << pty.Dump();

  pty.Press(tty::Esc);
  EXPECT_EQ(pty.WaitExit(), 2);
  EXPECT_TRUE(pty.Find(" WHERE TO INSTALL ")) << pty.Dump();
  EXPECT_TRUE(pty.LineMode());
  EXPECT_TRUE(fs::is_empty(driveC.path()));
}

TEST_F(InstallDialogsTest, ADirectoryTheSystemRefusesEndsTheRunWithAnErrorReport) {
  PtyScreen pty(Options());
  ASSERT_TRUE(ReachLocationDialog(pty));
  pty.Press(tty::Enter);
  EnterDirectory(pty, "\\a\\b\\c");  // only the first level is made as a parent
  ASSERT_TRUE(pty.WaitForText(21, "MAKE NEW DIRECTORY (Y/N)?")) << pty.Dump();
  pty.Press("y");
  EXPECT_EQ(pty.WaitExit(), 4);
  EXPECT_NE(pty.Output().find("C:\\A\\B\\C"), std::string::npos) << pty.Output();
  EXPECT_TRUE(pty.LineMode());
  EXPECT_FALSE(fs::exists(driveC / "A" / "B"));
}

// A name DOS does not accept is refused where the directory would be made, the target or its
// parent: the run ends with the report and nothing is made, so it never becomes a target.
TEST_F(InstallDialogsTest, ADirectoryNameDosDoesNotAcceptIsRefused) {
  const struct {
    const char* entry;
    const char* refused;
  } cases[] = {{"\\LOG*", "C:\\LOG*"}, {"\\HAM+\\LOG", "C:\\HAM+"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    PtyScreen pty(Options());
    ASSERT_TRUE(ReachLocationDialog(pty));
    pty.Press(tty::Enter);
    EnterDirectory(pty, c.entry);
    ASSERT_TRUE(pty.WaitForText(21, "MAKE NEW DIRECTORY (Y/N)?")) << pty.Dump();
    pty.Press("y");
    EXPECT_EQ(pty.WaitExit(), 4);
    EXPECT_NE(pty.Output().find("install: cannot make directory " + std::string(c.refused) +
                                ": invalid character in a DOS name"),
              std::string::npos)
        << pty.Output();
    EXPECT_TRUE(fs::is_empty(driveC.path()));
  }
}

// A wildcard entry that matches a folder already there counts as an existing target, as the
// directory test finds it; the archive and the guide copy then fail, and no file takes the name.
TEST_F(InstallDialogsTest, AWildcardEntryNeverBecomesAFileName) {
  WriteFile(dist / "LOGKRX.EXE", DosStub() + MakeZip({{"LOG-KRX.EXE", "log program"}}));
  WriteFile(dist / "GUIDE.DOC", "guide\r\n");
  fs::create_directory(driveC / "LOG-KRX");
  PtyScreen pty(Options());
  ASSERT_TRUE(ReachLocationDialog(pty));
  pty.Press(tty::Enter);
  EnterDirectory(pty, "\\LOG*");
  ASSERT_TRUE(Answer(pty, 10, "Do you want to install LOG-KRX (Y/N)?", "Y"));
  ASSERT_TRUE(pty.WaitForText(25, "HIT ANY KEY")) << pty.Dump();
  EXPECT_TRUE(pty.Find("Cannot copy GUIDE.DOC - invalid character in a DOS name")) << pty.Dump();
  pty.Press("x");
  ASSERT_TRUE(Answer(pty, 10, "Are you using the SAM callsign database program (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 10, "Are you using the BuckMaster CD-ROM (April 95+) (Y/N)?", "N"));
  EXPECT_EQ(pty.WaitExit(), 4);  // the launcher cannot be written there either
  EXPECT_EQ(Snapshot(driveC.path()), (Tree{{"LOG-KRX", "(folder)"}})) << pty.Dump();
}

// A drive that cannot be used cannot be named on the DOS screen; once the terminal is given back,
// standard error says which variable mounts it, or which host folder fails and why.
TEST_F(InstallDialogsTest, ADriveThatCannotBeUsedIsNamedOnTheHostSide) {
  const fs::path missing = driveC / "no-such-folder";
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string line;
  } cases[] = {
      {"not mounted",
       {},
       "install: cannot make directory D:\\RIG-KRX: invalid drive (D: is not mounted; "
       "KRX_DRIVE_D=<folder> mounts it)"},
      {"mounted on a missing folder",
       {{"KRX_DRIVE_D", missing.string()}},
       "install: cannot make directory D:\\RIG-KRX: invalid drive (KRX_DRIVE_D folder " +
           missing.string() + ": No such file or directory)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyScreen pty(InstallerOptions(dist.path(), driveC.path(), c.environment));
    ASSERT_TRUE(ReachLocationDialog(pty));
    pty.Press(tty::Del);
    pty.Press(tty::Del);
    pty.Send("D:");
    pty.Press(tty::Enter);
    pty.Press(tty::Enter);
    ASSERT_TRUE(Answer(pty, 21, "MAKE NEW DIRECTORY (Y/N)?", "y"));
    EXPECT_EQ(pty.WaitExit(), 4);
    EXPECT_NE(pty.Output().find(c.line), std::string::npos) << pty.Output();
  }
}

}  // namespace
}  // namespace krx::test
