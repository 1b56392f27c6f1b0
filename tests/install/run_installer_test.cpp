// The installer's start-up and main sequence.
#include <gtest/gtest.h>

#include <filesystem>

#include "install/installer.h"
#include "tests/install/installer_fixture.h"
#include "tests/support/memory_backend.h"

namespace krx::install {
namespace {

class RunInstallerTest : public test::InstallerFixture {
 protected:
  // The keys of a user who takes every default: a key for the welcome screen, Enter in both
  // fields of the location dialog, and Yes to making the directory.
  void TakeDefaults() {
    keys.Script(CharKey(' '));
    keys.Script(keys::Enter);
    keys.Script(keys::Enter);
    keys.Script(CharKey('y'));
  }
  // Runs the installer to its end and gives the exit status.
  int Run() { return RunInstaller(in()).status; }
};

TEST_F(RunInstallerTest, StartUpMarksStandbyInBlackOnGreyAndPicksColours) {
  StartInstaller(in());
  EXPECT_EQ(Row(25, 69, 80), " Standby... ");
  EXPECT_EQ(Attr(25, 69), 112);
  EXPECT_EQ(in().NormalAttr, 112);
  EXPECT_EQ(in().HighlightAttr, 31);
  EXPECT_EQ(in().state.targetDisk, "C:");
}

TEST_F(RunInstallerTest, AnMInTheCommandTailSelectsMonochromeAfterTheFirstMark) {
  for (const char* tail : {"M", "m", "/mono", "xmx"}) {
    test::InstallerRig fresh;
    fresh.in().commandTail = tail;
    StartInstaller(fresh.in());
    EXPECT_EQ(test::AttrAt(fresh.con.screen, 25, 69), 112) << tail;
    EXPECT_EQ(fresh.in().NormalAttr, 7) << tail;
    EXPECT_EQ(fresh.in().HighlightAttr, 112) << tail;
  }
  test::InstallerRig plain;
  plain.in().commandTail = "/q";
  StartInstaller(plain.in());
  EXPECT_EQ(plain.in().NormalAttr, 112);
}

TEST_F(RunInstallerTest, AMonochromeDisplaySelectsMonochromeToo) {
  keys.SetMonochrome(true);
  StartInstaller(in());
  EXPECT_EQ(in().NormalAttr, 7);
  EXPECT_EQ(in().HighlightAttr, 112);
}

TEST_F(RunInstallerTest, DefaultDirectoryFollowsTheArchivesPresent) {
  struct Case {
    std::vector<std::string> archives;
    std::string targetDir;
  };
  const Case cases[] = {
      {{}, "\\RIG-KRX"},
      {{"RIGKRX.EXE"}, "\\RIG-KRX"},
      {{"KRXUTIL.EXE"}, "\\LOG-KRX"},
      {{"JRKRX.EXE"}, "\\LOG-KRX"},
      {{"logkrx.exe", "RIGKRX.EXE"}, "\\LOG-KRX"},
  };
  for (const Case& c : cases) {
    test::InstallerRig probe;
    for (const auto& name : c.archives) probe.DistFile(name);
    StartInstaller(probe.in());
    EXPECT_EQ(probe.in().state.targetDir, c.targetDir) << ::testing::PrintToString(c.archives);
  }
}

TEST_F(RunInstallerTest, WithoutArchivesTheRunEndsWithTheNotFoundLine) {
  TakeDefaults();
  EXPECT_EQ(Run(), kExitNothingFound);
  EXPECT_EQ(Row(24, 1, 30), "KRX Software files not on A:\\ ");
  EXPECT_EQ(Attr(24, 1), 31);
  EXPECT_EQ(screen().cursor.row, 24);
  EXPECT_EQ(screen().cursor.col, 1);
  // The target was made all the same.
  EXPECT_TRUE(std::filesystem::is_directory(driveC / "RIG-KRX"));
}

TEST_F(RunInstallerTest, AnExistingTargetIsNotOfferedAgain) {
  std::filesystem::create_directory(driveC / "RIG-KRX");
  keys.Script(CharKey(' '));
  keys.Script(keys::Enter);
  keys.Script(keys::Enter);
  EXPECT_EQ(Run(), kExitNothingFound);
  EXPECT_TRUE(keys.ScriptDone());
}

}  // namespace
}  // namespace krx::install
