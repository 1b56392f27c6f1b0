// The installer's start-up and main sequence.
#include <gtest/gtest.h>

#include <filesystem>

#include "install/installer.h"
#include "tests/install/installer_fixture.h"
#include "tests/support/archive_builder.h"
#include "tests/support/memory_backend.h"

namespace krx::install {
namespace {

// Checks StartInstaller's Standby mark, colour choice and default target folder, and
// RunInstaller's end when no archive is found. It also checks that failures of earlier commands
// are told, in order, before the failure that ended the run. Cases that need their own start state
// build a fresh InstallerRig each, leaving the fixture's screen, keys and folders untouched, while
// the run tests script the user's keys in the order the installer asks for them.
class RunInstallerTest : public test::InstallerFixture {
 protected:
  // The keys of a user who takes every default: a key for the welcome screen, Enter in both
  // fields of the location dialog, and Yes to making the directory.
  void TakeDefaults() {
    // The 'y' is needed only when the target folder is missing; AnExistingTargetIsNotOfferedAgain
    // runs without it.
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
  // The Standby mark uses attribute 112, the same as the normal attribute chosen for colour.
  EXPECT_EQ(Attr(25, 69), 112);
  EXPECT_EQ(in().NormalAttr, 112);
  EXPECT_EQ(in().HighlightAttr, 31);
  EXPECT_EQ(in().state.targetDisk, "C:");
}

TEST_F(RunInstallerTest, AnMInTheCommandTailSelectsMonochromeAfterTheFirstMark) {
  // An m of either case anywhere in the tail selects monochrome, yet the Standby mark is still
  // drawn with 112 before the choice; a tail without m, such as "/q", keeps colour.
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
  // A monochrome display alone gives the same attributes as an m in the tail.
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
  // No archive, or RIGKRX.EXE alone, gives \RIG-KRX; KRXUTIL.EXE, JRKRX.EXE or logkrx.exe give
  // \LOG-KRX, which also wins when logkrx.exe and RIGKRX.EXE are both present.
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
  const ProgramEnding ending = RunInstaller(in());
  EXPECT_EQ(ending.status, kExitNothingFound);
  // Standard error says which archives were looked for, and where on the host.
  EXPECT_EQ(ending.messages, std::vector<std::string>{
                                 "no package archive in A:\\ (host path " +
                                 std::filesystem::canonical(dist.path()).string() +
                                 "): looked for LOGKRX.EXE, JRKRX.EXE, RIGKRX.EXE, KRXUTIL.EXE"});
  // The line starts at row 24, column 1, in attribute 31, and the cursor is left at its start.
  EXPECT_EQ(Row(24, 1, 30), "KRX Software files not on A:\\ ");
  EXPECT_EQ(Attr(24, 1), 31);
  EXPECT_EQ(screen().cursor.row, 24);
  EXPECT_EQ(screen().cursor.col, 1);
  // The target was made all the same.
  EXPECT_TRUE(std::filesystem::is_directory(driveC / "RIG-KRX"));
}

TEST_F(RunInstallerTest, AnExistingTargetIsNotOfferedAgain) {
  // The target already exists, so only three keys are scripted, and ScriptDone shows the run used
  // all of them.
  std::filesystem::create_directory(driveC / "RIG-KRX");
  keys.Script(CharKey(' '));
  keys.Script(keys::Enter);
  keys.Script(keys::Enter);
  EXPECT_EQ(Run(), kExitNothingFound);
  EXPECT_TRUE(keys.ScriptDone());
}

// Whatever ends the run, every command that failed before is told first, in order and failure by
// failure, and the failure that ended the run comes last.
TEST_F(RunInstallerTest, FailedCommandsAreToldBeforeWhatEndedTheRun) {
  // Three entries have ".." or absolute names and are refused, while LOG-KRX.EXE is unpacked; the
  // GUIDE.DOC folder made below then makes the COPY fail.
  const std::string archive = test::DosStub() + test::MakeZip({{"../UP1.TXT", "up"},
                                                               {"LOG-KRX.EXE", "program"},
                                                               {"/ABS2.TXT", "abs"},
                                                               {"SUB/../../UP3.TXT", "up"}});
  const std::vector<std::string> failed = {
      "\"LOGKRX.EXE C:\\LOG-KRX\\\" failed: Refused ../UP1.TXT - \"..\" in name",
      "\"LOGKRX.EXE C:\\LOG-KRX\\\" failed: Refused /ABS2.TXT - absolute name",
      "\"LOGKRX.EXE C:\\LOG-KRX\\\" failed: Refused SUB/../../UP3.TXT - \"..\" in name",
      "\"COPY *.DOC C:\\LOG-KRX\" failed: Cannot copy GUIDE.DOC - Is a directory",
  };
  struct Case {
    const char* name;
    const char* keysAfterPause;  // the launcher questions, and the guide printing offer
    bool batchFileInTheWay;
    int status;
  };
  // A LOG.BAT folder makes writing the batch file fail with a fifth message; "NNYN" accepts the
  // printing, whose printer opening throws signal 15, giving 128 + 15; "NNN" declines it and the
  // run ends as incomplete.
  const Case cases[] = {
      {"a refused batch file", "NN", true, kExitFileSystemError},
      {"a signal at the printer", "NNYN", false, 128 + 15},
      {"the end", "NNN", false, kExitIncomplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::InstallerRig rig;
    rig.DistFile("LOGKRX.EXE", archive);
    rig.DistFile("GUIDE.DOC");
    std::filesystem::create_directories(rig.driveC / "LOG-KRX" / "GUIDE.DOC");
    if (c.batchFileInTheWay)
      std::filesystem::create_directories(rig.driveC / "LOG-KRX" / "LOG.BAT");
    // Opening the printer raises Interrupted with 15, the signal number that the exit status 128 +
    // 15 reflects.
    rig.in().openPrinter = []() -> std::unique_ptr<dos::Printer> { throw Interrupted{15}; };
    // A space for the welcome screen, Enter in both fields and Y to make the folder; the x is the
    // key the cases' keys come after.
    rig.keys.ScriptText(" \r\rYx");
    rig.keys.ScriptText(c.keysAfterPause);
    const ProgramEnding ending = RunInstaller(rig.in());
    EXPECT_EQ(ending.status, c.status);
    ASSERT_GE(ending.messages.size(), failed.size());
    // The first four messages are the recorded failures, in order, whatever ended the run.
    EXPECT_EQ(std::vector(ending.messages.begin(), ending.messages.begin() + 4), failed);
    if (c.batchFileInTheWay) {
      ASSERT_EQ(ending.messages.size(), 5u);
      EXPECT_TRUE(ending.messages[4].starts_with("cannot write C:\\LOG-KRX\\LOG.BAT"))
          << ending.messages[4];
    } else {
      EXPECT_EQ(ending.messages.size(), 4u);
    }
  }
}

}  // namespace
}  // namespace krx::install
