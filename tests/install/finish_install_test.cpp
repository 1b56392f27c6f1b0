// The completion: the viewer copy, the move to the target, the Installed box, the interpreter
// check and the success box with its start instructions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ascii_upper.h"
#include "tests/install/installer_fixture.h"

namespace krx::test {
namespace {

// The single scripted key. It answers No to the print question so that FinishInstall can reach its
// end without running out of keys.
const PcKey kNo = CharKey('N');

// The interior of the success box (columns 17 to 65) for a text that starts in column 18.
std::string SuccessRow(std::string_view text) {
  // The leading blank fills column 17, so the text starts in column 18.
  std::string row = " " + std::string(text);
  // This pads, or cuts, the row to 49 characters, the width of columns 17 to 65. An empty text
  // gives 49 blanks.
  row.resize(65 - 17 + 1, ' ');
  return row;
}

class FinishInstallTest : public InstallerFixture {
 protected:
  // Sets the target the way the install steps leave it. targetPath is the upper-cased join of disk
  // and directory, so "c:" and "\ham\log" give "C:\HAM\LOG", and an empty directory gives just
  // "C:".
  void Target(std::string disk, std::string dir) {
    install::InstallState& state = in().state;
    state.targetDisk = std::move(disk);
    state.targetDir = std::move(dir);
    state.targetPath = AsciiUpper(state.targetDisk + state.targetDir);
  }

  // Runs the completion, answering No to the printing; the exit status it ends with.
  int Finish() {
    // Only a ProgramEnd is turned into a status. A ScriptExhausted or a DosError from
    // FinishInstall still reaches the test.
    keys.Script(kNo);
    try {
      install::FinishInstall(in());
      return install::kExitNormal;
    } catch (const install::ProgramEnd& end) {
      return end.status;
    }
  }

  // A folder on C: given as a DOS directory such as \HAM\LOG.
  void MakeDriveCFolder(std::string dosDir) {
    // Turns the DOS separators into host ones before the path is appended to the drive C: folder.
    // An empty directory creates only the drive's root.
    std::ranges::replace(dosDir, '\\', '/');
    std::filesystem::create_directories(driveC.path().string() + dosDir);
  }

  // Checks row 14, columns 7 to 15, which hold the nine-character title of the warning box's top
  // edge.
  bool WarningShown() const { return Row(14, 7, 15) == " WARNING "; }
};

struct StartCase {
  std::string name;
  std::string dir;  // on C:
  std::string runName;
  std::string batchName;
  bool sam;
  bool buckMaster;
  // Exactly six entries are expected, read by row minus 4.
  std::vector<std::string> successRows;  // rows 4 to 9 from column 18
};

class StartInstructionsTest : public FinishInstallTest,
                              public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartInstructionsTest, SuccessBoxTellsHowToStartTheProgram) {
  const StartCase& c = GetParam();
  MakeDriveCFolder(c.dir);
  Target("C:", c.dir);
  install::InstallState& state = in().state;
  state.runName = c.runName;
  state.batchName = c.batchName;
  state.samAnswer = c.sam;
  state.buckMasterAnswer = c.buckMaster;

  EXPECT_EQ(Finish(), install::kExitNormal);
  // Each expected row goes through SuccessRow, so the text lines up at column 18 and the rest is
  // padded with blanks.
  for (int row = 4; row <= 9; ++row) {
    EXPECT_EQ(Row(row, 17, 65), SuccessRow(c.successRows[row - 4])) << "row " << row;
  }
  // Row 2, columns 15 to 66, is the box's top edge: 52 block characters in attribute 15. Attribute
  // 31 is used inside the box.
  EXPECT_EQ(Row(2, 15, 66), std::string(52, '\xDB'));
  EXPECT_EQ(Attr(2, 15), 15);
  EXPECT_EQ(Attr(5, 30), 31);
  EXPECT_EQ(screen().cursor.row, 24);
  EXPECT_EQ(screen().cursor.col, 1);
}

// After a failed archive run or copy the box says the installation is incomplete and, in place of
// what to type, that files are missing and where the reasons are: nothing half installed is
// offered to be started. Frame, colours and the other rows stay as they are after a success.
TEST_F(FinishInstallTest, AFailedCommandMakesTheInstallationIncomplete) {
  MakeDriveCFolder("\\LOG-KRX");
  Target("C:", "\\LOG-KRX");
  in().state.runName = "LOG-KRX";
  in().state.batchName = "LOG";
  in().state.samAnswer = true;
  // One failed command: the first archive's command line, a status of 1, and a single entry naming
  // B.DAT with its reason.
  in().failedCommands = {{"LOGKRX.EXE C:\\LOG-KRX\\ ",
                          1,
                          {{"LOGKRX.EXE", "LOGKRX.EXE", "B.DAT", "", "Archive damaged - B.DAT"}}}};
  EXPECT_EQ(Finish(), install::kExitNormal);
  const std::string box = std::string(52, '\xDB');
  // The block, the blank and the 49-character SuccessRow, closed by another block, make 1 + 1 + 49
  // + 1 = 52 columns. That matches the width of the top edge.
  const auto inside = [](std::string_view text) { return "\xDB " + SuccessRow(text) + "\xDB"; };
  const std::vector<std::string> picture = {
      box,
      inside(""),
      inside("The installation is INCOMPLETE! From now on,"),
      inside("when you want to run LOG-KRX, you must be in"),
      inside("the C:\\LOG-KRX directory."),
      inside(""),
      inside("Not every file was unpacked or copied. Mend the"),
      inside("reasons listed below, then run INSTALL again."),
      inside(""),
      box,
  };
  for (int row = 2; row <= 11; ++row) {
    EXPECT_EQ(Row(row, 15, 66), picture[row - 2]) << "row " << row;
  }
  EXPECT_EQ(Attr(2, 15), 15);
  EXPECT_EQ(Attr(9, 66), 15);
  // Attribute 31 holds across the interior, both beside the text and at its ends.
  for (int col : {16, 18, 64, 65}) EXPECT_EQ(Attr(8, col), 31) << col;
  // Attribute 8 below the box at row 12 and right of it at column 67 is the shadow.
  EXPECT_EQ(Attr(12, 17), 8);
  EXPECT_EQ(Attr(9, 67), 8);
}

// The last line of the box names batchName when either the SAM or the BuckMaster answer is Yes, as
// in SamThenRig and JrWithBuckMaster. Otherwise it names runName, so an empty runName leaves that
// line blank after its label. A root target gives "the C: directory" and a bare "CD ".
INSTANTIATE_TEST_SUITE_P(
    Cases, StartInstructionsTest,
    ::testing::Values(
        StartCase{"LogWithoutDatabase",
                  "\\LOG-KRX",
                  "LOG-KRX",
                  "LOG",
                  false,
                  false,
                  {"The installation was a success! From now on,",
                   "when you want to run LOG-KRX, you must be in", "the C:\\LOG-KRX directory.", "",
                   "First type:       CD \\LOG-KRX", "Then  type:       LOG-KRX"}},
        StartCase{"OnlyTheUtilities",
                  "\\LOG-KRX",
                  "",
                  "",
                  false,
                  false,
                  {"The installation was a success! From now on,",
                   "when you want to run , you must be in", "the C:\\LOG-KRX directory.", "",
                   "First type:       CD \\LOG-KRX", "Then  type:       "}},
        StartCase{"SamThenRig",
                  "\\LOG-KRX",
                  "RIG-KRX",
                  "LOG",
                  true,
                  false,
                  {"The installation was a success! From now on,",
                   "when you want to run RIG-KRX, you must be in", "the C:\\LOG-KRX directory.", "",
                   "First type:       CD \\LOG-KRX", "Then  type:       LOG"}},
        StartCase{"JrWithBuckMaster",
                  "\\HAM\\JR",
                  "JR-KRX",
                  "JR",
                  false,
                  true,
                  {"The installation was a success! From now on,",
                   "when you want to run JR-KRX, you must be in", "the C:\\HAM\\JR directory.", "",
                   "First type:       CD \\HAM\\JR", "Then  type:       JR"}},
        StartCase{"RootTarget",
                  "",
                  "LOG-KRX",
                  "LOG",
                  false,
                  false,
                  {"The installation was a success! From now on,",
                   "when you want to run LOG-KRX, you must be in", "the C: directory.", "",
                   "First type:       CD ", "Then  type:       LOG-KRX"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(FinishInstallTest, InstalledBoxListsAtMostSevenProgramsOfTheTarget) {
  // There are nine programs and three entries that must not be listed. README.TXT is not a
  // program, .HIDDEN.EXE starts with a dot, and A0.EXE is a folder.
  for (const char* name : {"A1.EXE", "A2.EXE", "A3.EXE", "A4.EXE", "A5.EXE", "A6.EXE", "A7.EXE",
                           "A8.EXE", "A9.EXE", "README.TXT", ".HIDDEN.EXE"}) {
    DriveCFile(std::string("LOG-KRX/") + name);
  }
  std::filesystem::create_directories(driveC / "LOG-KRX" / "A0.EXE");
  Target("C:", "\\LOG-KRX");

  EXPECT_EQ(Finish(), install::kExitNormal);
  // The top edge spans 31 columns, from 45 to 75: a corner, two lines, the eleven-character "
  // Installed ", sixteen lines and a corner.
  EXPECT_EQ(Row(14, 45, 75), "\xD5\xCD\xCD Installed " + std::string(16, '\xCD') + "\xB8");
  EXPECT_EQ(Row(15, 46, 74), std::string(29, ' '));
  for (int row = 16; row <= 22; ++row) {
    // Only A1 to A7 fill rows 16 to 22, in name order. Each row is six blanks, the six-character
    // name and seventeen blanks, 29 columns from 46 to 74.
    EXPECT_EQ(Row(row, 46, 74),
              "      A" + std::to_string(row - 15) + ".EXE" + std::string(17, ' '))
        << "row " << row;
  }
  EXPECT_EQ(Row(23, 45, 75), "\xD4" + std::string(29, '\xCD') + "\xBE");
  // Column 52 is the first letter of a name, six columns into the box.
  EXPECT_EQ(Attr(16, 52), 31);
  EXPECT_EQ(Attr(24, 47), 8);  // the box's shadow
}

TEST_F(FinishInstallTest, PrintQuestionIsAskedWithATone) {
  MakeDriveCFolder("\\LOG-KRX");
  Target("C:", "\\LOG-KRX");
  // No key is scripted, so FinishInstall stops in the print question by throwing ScriptExhausted.
  try {
    install::FinishInstall(in());
  } catch (const ScriptExhausted&) {
  }
  // The 26-character question ends at column 32. The cursor waits at column 34, one blank further
  // on.
  EXPECT_EQ(Row(24, 7, 32), "PRINT user's guides (Y/N)?");
  EXPECT_EQ(screen().cursor.row, 24);
  EXPECT_EQ(screen().cursor.col, 34);
  EXPECT_EQ(keys.Bells(), 1);
}

TEST_F(FinishInstallTest, PrintQuestionIsRemovedAfterTheAnswer) {
  MakeDriveCFolder("\\LOG-KRX");
  Target("C:", "\\LOG-KRX");
  EXPECT_EQ(Finish(), install::kExitNormal);
  // Columns 7 to 34 cover the question and the place of its answer.
  EXPECT_EQ(Row(24, 7, 34), std::string(28, ' '));
  // Attribute 112 is the NormalAttr set by the rig, so erasing the question keeps the backdrop
  // rather than clearing to 7.
  EXPECT_EQ(Attr(24, 7), 112);  // the title backdrop stays
}

TEST_F(FinishInstallTest, TargetBecomesTheCurrentDriveAndDirectory) {
  MakeDriveCFolder("\\HAM\\LOG");
  Target("c:", "\\ham\\log");
  // The target is given in lower case, yet the current path comes back upper-cased, since it
  // follows targetPath.
  EXPECT_EQ(Finish(), install::kExitNormal);
  EXPECT_EQ(world().CurrentPath(), "C:\\HAM\\LOG");
}

TEST_F(FinishInstallTest, RootTargetKeepsTheDrivesCurrentDirectory) {
  DriveCFile("KIT/tool.exe");
  world().ChangeDirectory("C:\\KIT");
  Target("C:", "");
  EXPECT_EQ(Finish(), install::kExitNormal);
  // With an empty directory, only the drive is changed, so C:'s own current directory, C:\KIT, is
  // kept.
  EXPECT_EQ(world().CurrentPath(), "C:\\KIT");
  // The Installed box lists the current directory, so the file shows up in the lower case it was
  // written in.
  EXPECT_EQ(Row(16, 52, 59), "tool.exe");  // as the file system spells it
}

TEST_F(FinishInstallTest, RefusedDriveOrDirectoryChangeIsAFileSystemError) {
  // One case is a missing directory on C:. The other is the root of drive Q:, which the world does
  // not have. Each must end in a DosError.
  for (const std::string dir : {"\\MISSING", ""}) {
    Target(dir.empty() ? "Q:" : "C:", dir);
    EXPECT_THROW(install::FinishInstall(in()), dos::DosError) << in().state.targetPath;
  }
}

TEST_F(FinishInstallTest, ViewerIsCopiedIntoTheTarget) {
  DistFile("VIEW-KRX.EXE", "viewer");
  MakeDriveCFolder("\\LOG-KRX");
  Target("C:", "\\LOG-KRX");
  EXPECT_EQ(Finish(), install::kExitNormal);
  EXPECT_EQ(ReadFile(driveC / "LOG-KRX" / "VIEW-KRX.EXE"), "viewer");
  EXPECT_EQ(Row(16, 52, 63), "VIEW-KRX.EXE");  // and listed as installed
}

// The viewer is copied through the command interpreter: with an interpreter that cannot be
// started, a present viewer ends the run and a missing one is passed over.
TEST_F(FinishInstallTest, ViewerIsCopiedOnlyWhenTheDistributionHasIt) {
  // COMSPEC names an interpreter file that does not exist, so any command run through it fails to
  // start.
  environment["KRX_SET_COMSPEC"] = "C:\\NONE\\COMMAND.COM";
  MakeDriveCFolder("\\LOG-KRX");
  Target("C:", "\\LOG-KRX");
  // The distribution has no viewer here, so the completion ends normally in spite of the
  // interpreter.
  EXPECT_EQ(Finish(), install::kExitNormal);

  DistFile("VIEW-KRX.EXE");
  // The first run left the current drive at the target, so A:, the distribution drive, is made
  // current again before the run that finds the viewer.
  world().ChangeDrive('A');
  EXPECT_EQ(Finish(), install::kExitNoInterpreter);
}

struct ShellCase {
  std::string name;
  std::string comspec;  // "-": the DOS world's own setting
  std::string shell;    // "-": not set
  std::vector<std::string> driveCFiles;
  bool warning;
};

class ShellCheckTest : public FinishInstallTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellCheckTest, WarningOnlyWhenTheInterpreterFileIsMissing) {
  const ShellCase& c = GetParam();
  // "-" keeps the world's own value. Any other text, even empty, replaces it.
  if (c.comspec != "-") environment["KRX_SET_COMSPEC"] = c.comspec;
  if (c.shell != "-") environment["KRX_SET_SHELL"] = c.shell;
  for (const std::string& file : c.driveCFiles) DriveCFile(file);
  // A folder named COMMAND.COM in the target shows that only a file counts as an interpreter.
  std::filesystem::create_directories(driveC / "LOG-KRX" / "COMMAND.COM");
  Target("C:", "\\LOG-KRX");

  EXPECT_EQ(Finish(), install::kExitNormal);
  EXPECT_EQ(WarningShown(), c.warning);
  if (!c.warning) return;
  // Every warning case expects the same suggested statement, C:\DOS\COMMAND.COM, whichever name
  // was checked.
  const std::vector<std::string> lines = {"Please add the following", "statement to the DOS file",
                                          "called AUTOEXEC.BAT:", "",
                                          "SET SHELL=C:\\DOS\\COMMAND.COM"};
  for (int row = 16; row <= 20; ++row) {
    std::string expected = lines[row - 16];
    // Pads each line to 32 columns, the interior from 8 to 39.
    expected.resize(39 - 8 + 1, ' ');
    EXPECT_EQ(Row(row, 8, 39), expected) << "row " << row;
  }
  // The frame spans 37 columns, from 4 to 40: a corner, two lines, the nine-character " WARNING ",
  // 24 lines and a corner.
  EXPECT_EQ(Row(14, 4, 40), "\xD5\xCD\xCD WARNING " + std::string(24, '\xCD') + "\xB8");
  EXPECT_EQ(Row(22, 4, 40), "\xD4" + std::string(35, '\xCD') + "\xBE");
  EXPECT_EQ(Attr(18, 20), 31);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellCheckTest,
    ::testing::Values(
        ShellCase{"BuiltInInterpreter", "-", "-", {}, false},
        ShellCase{"ComspecNamesMissingFileShellNotAsked",
                  "C:\\DOS\\COMMAND.COM",
                  "Z:\\COMMAND.COM",
                  {},
                  true},
        ShellCase{
            "ComspecNamesExistingFile", "C:\\DOS\\COMMAND.COM", "-", {"DOS/COMMAND.COM"}, false},
        ShellCase{
            "ShellWhenComspecIsEmpty", "", "C:\\DOS\\COMMAND.COM", {"DOS/COMMAND.COM"}, false},
        ShellCase{"ShellNamesMissingFile", "", "C:\\DOS\\COMMAND.COM", {"COMMAND.COM"}, true},
        ShellCase{"RootOfTargetDiskWhenNeitherIsSet", "", "", {"COMMAND.COM"}, false},
        ShellCase{"RootOfTargetDiskMissing", "", "", {"DOS/COMMAND.COM"}, true},
        // Relative to the target, now the current directory, where COMMAND.COM is a folder.
        ShellCase{"FolderIsNoInterpreter", "COMMAND.COM", "-", {"COMMAND.COM"}, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace krx::test
