// InstallPackage: the package screen, the questions, the command lines it runs, the DXCC.LIB
// rename, the key pause and the launcher questions of the log packages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/detail/steps.h"
#include "tests/install/installer_fixture.h"
#include "tests/support/archive_builder.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

struct CommandCase {
  int package;
  std::string targetPath;
  bool update;
  std::string line;
};

TEST(ArchiveCommandLineTest, TargetGetsBackslashBlankAndOptionalUpdateSwitch) {
  const std::vector<CommandCase> cases = {
      {1, "C:\\LOG-KRX", false, "LOGKRX.EXE C:\\LOG-KRX\\ "},
      {1, "C:\\LOG-KRX", true, "LOGKRX.EXE C:\\LOG-KRX\\  -o"},
      {1, "C:", false, "LOGKRX.EXE C:\\ "},
      {1, "C:", true, "LOGKRX.EXE C:\\  -o"},
      {2, "D:\\HAM\\JR", false, "JRKRX.EXE D:\\HAM\\JR\\ "},
      {3, "C:\\RIG-KRX", true, "RIGKRX.EXE C:\\RIG-KRX\\  -o"},
      {4, "C:\\LOG-KRX", false, "KRXUTIL.EXE C:\\LOG-KRX\\ "},
      {4, "E:", true, "KRXUTIL.EXE E:\\  -o"},
  };
  for (const CommandCase& c : cases) {
    EXPECT_EQ(install::ArchiveCommandLine(install::PackageFor(c.package).archiveFile, c.targetPath,
                                          c.update),
              c.line);
  }
}

TEST(GuideCopyCommandLineTest, CopiesEveryGuideIntoTheTarget) {
  // No backslash is added here, and a root target stays a bare "C:".
  EXPECT_EQ(install::GuideCopyCommandLine("C:\\LOG-KRX"), "COPY *.DOC C:\\LOG-KRX");
  EXPECT_EQ(install::GuideCopyCommandLine("C:"), "COPY *.DOC C:");
}

class InstallPackageTest : public InstallerFixture {
 protected:
  // Creates the default target folder on C: for every test.
  void SetUp() override { fs::create_directories(driveC / "LOG-KRX"); }

  // Only targetPath is set, since these steps read no other part of the target.
  void Target(const std::string& path = "C:\\LOG-KRX") { in().state.targetPath = path; }

  // Runs the step and tells whether it stopped waiting for a key the script does not hold.
  bool RanOutOfKeys(int package) {
    // Other exceptions, such as a DosError, still reach the test.
    try {
      install::InstallPackage(in(), package);
    } catch (const ScriptExhausted&) {
      return true;
    }
    return false;
  }

  void ExpectClearedScreen() {
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(RowTrimmed(screen(), row), "") << "row " << row;
      // Attribute 7 at column 40 shows the rows were cleared in the plain attribute and not in the
      // highlight.
      EXPECT_EQ(Attr(row, 40), 7) << "row " << row;
    }
  }
};

TEST_F(InstallPackageTest, MissingArchiveLeavesOnlyTheStandbyMark) {
  Target();
  // Fills row 25 with x in attribute 23, so the test can see exactly which columns the step
  // rewrites.
  PrintAt(con, std::string(80, 'x'), 25, 1, 23);

  EXPECT_FALSE(RanOutOfKeys(1));

  // Only columns 70 to 80 change, to the eleven-character "Standby... ", keeping the attribute
  // already there. No key is read when the archive is missing.
  EXPECT_EQ(Row(25), std::string(69, 'x') + "Standby... ");
  EXPECT_EQ(Attr(25, 70), 23);
  EXPECT_TRUE(in().state.nothingFound);
}

struct ScreenCase {
  int package;
  std::string notice;  // row 6 from column 20
  int promptColumn;
  std::string prompt;
};

TEST_F(InstallPackageTest, PackageScreenShowsTargetAndInstallQuestion) {
  const std::vector<ScreenCase> cases = {
      {1, "", 20, "Do you want to install LOG-KRX (Y/N)?"},
      {2, "", 20, "Do you want to install JR-KRX (Y/N)?"},
      {3, "(Rig-KRX is used for KENWOOD radios only)", 20, "Do you want to install RIG-KRX (Y/N)?"},
      {4, "", 10, "Do you want to install REGISTERED USER utilities (Y/N)?"},
  };
  Target();
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.package);
    DistFile(std::string(install::PackageFor(c.package).archiveFile));
    // Set before each case, so its being cleared proves the step found the archive.
    in().state.nothingFound = true;
    ClearScreen(con);

    EXPECT_TRUE(RanOutOfKeys(c.package));

    EXPECT_FALSE(in().state.nothingFound);
    // The notice is followed by one blank, so an empty notice is a single blank at column 20.
    EXPECT_EQ(Row(6, 20, 19 + c.notice.size() + 1), c.notice + " ");
    EXPECT_EQ(Row(8, 20, 61), "Target directory for install is C:\\LOG-KRX");
    EXPECT_EQ(Row(10, c.promptColumn, c.promptColumn + c.prompt.size() - 1), c.prompt);
    EXPECT_EQ(screen().cursor.row, 10);
    // The cursor sits two columns after the prompt's last character. For package 1, the
    // 37-character prompt runs from column 20 to column 56, and the cursor is at column 58.
    EXPECT_EQ(screen().cursor.col, c.promptColumn + static_cast<int>(c.prompt.size()) + 1);
    const std::vector<std::pair<int, int>> boxCells = {
        {1, 1}, {25, 80}, {8, 20}, {10, c.promptColumn}};
    for (const auto& [row, col] : boxCells) {
      EXPECT_EQ(Attr(row, col), 31) << row << "," << col;
    }
  }
}

TEST_F(InstallPackageTest, DecliningClearsTheScreenAndRunsNothing) {
  Target();
  DistFile("LOGKRX.EXE");
  DistFile("GUIDE.DOC");
  in().state.runName = "RIG-KRX";
  keys.ScriptText("N");

  EXPECT_FALSE(RanOutOfKeys(1));

  ExpectClearedScreen();
  EXPECT_FALSE(in().state.nothingFound);
  // Declining keeps the earlier runName and leaves the empty target untouched.
  EXPECT_EQ(in().state.runName, "RIG-KRX");
  EXPECT_TRUE(fs::is_empty(driveC / "LOG-KRX"));
}

struct Choice {
  int package;
  bool install;
};

// The keys one package takes: the answer, and when installed the pause key and, for the log
// packages, No to both database questions.
std::string KeysFor(const Choice& choice) {
  // In the empty target no update question is asked. So an install takes Y and a blank for the
  // pause, and packages 1 and 2 take NN for the SAM and BuckMaster questions.
  if (!choice.install) return "N";
  return choice.package <= 2 ? "Y NN" : "Y ";
}

TEST_F(InstallPackageTest, RunNameIsTheLastInstalledProgramPackage) {
  struct RunNameCase {
    std::vector<Choice> choices;
    std::string runName;
  };
  // runName follows the last installed package among 1 to 3. Package 4 leaves it as it was, so
  // installing only 4 keeps it empty.
  const std::vector<RunNameCase> cases = {
      {{{1, true}, {3, false}}, "LOG-KRX"}, {{{1, false}, {3, true}}, "RIG-KRX"},
      {{{1, true}, {3, true}}, "RIG-KRX"},  {{{2, true}}, "JR-KRX"},
      {{{3, true}, {4, true}}, "RIG-KRX"},  {{{4, true}}, ""},
  };
  Target();
  for (const auto& package : install::PackageTable) DistFile(std::string(package.archiveFile));
  for (const RunNameCase& c : cases) {
    in().state.runName.clear();
    for (const Choice& choice : c.choices) {
      keys.ScriptText(KeysFor(choice));
      install::InstallPackage(in(), choice.package);
    }
    // ScriptDone shows that each package took exactly the keys KeysFor gave it.
    EXPECT_TRUE(keys.ScriptDone());
    EXPECT_EQ(in().state.runName, c.runName);
  }
}

TEST_F(InstallPackageTest, UpdateQuestionOnlyWhenThePackageProgramIsInstalled) {
  struct UpdateCase {
    std::string installedFile;
    bool asked;
  };
  const std::vector<UpdateCase> cases = {
      {"DX-KRX.EXE", true},
      {"LOG-KRX.EXE", false},
      {"", false},
  };
  Target();
  DistFile("KRXUTIL.EXE");
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.installedFile);
    // The target is removed and made again, so each case starts from only its own file. The create
    // covers the case with no file.
    fs::remove_all(driveC / "LOG-KRX");
    if (!c.installedFile.empty()) DriveCFile("LOG-KRX/" + c.installedFile);
    fs::create_directories(driveC / "LOG-KRX");
    const int bellsBefore = keys.Bells();
    keys.ScriptText("Y");

    EXPECT_TRUE(RanOutOfKeys(4));

    const std::string prompt = "Do you want to UPDATE ALL files on C:\\LOG-KRX (Y/N)?";
    // For package 4, only DX-KRX.EXE in the target brings up the update question. LOG-KRX.EXE does
    // not.
    EXPECT_EQ(Row(10, 10, 9 + prompt.size()) == prompt, c.asked);
    if (c.asked) {
      // The update question comes with one bell, and its prompt is in attribute 7. Without the
      // question, the step goes straight on to the pause.
      EXPECT_EQ(keys.Bells() - bellsBefore, 1);
      EXPECT_EQ(Attr(10, 10), 7);
    } else {
      EXPECT_EQ(Row(25, 70, 80), "HIT ANY KEY");
    }
  }
}

// A real self-extracting archive shows that the archive's command line reaches the
// interpreter: the target with its backslash, and " -o" only after Yes to UPDATE ALL.
TEST_F(InstallPackageTest, ArchiveUnpacksIntoTheTargetReplacingOnlyOnUpdate) {
  struct UnpackCase {
    std::string name;
    std::string targetPath;
    std::string installedProgram;  // below drive C:; empty when not installed
    std::string keys;
    std::string program;  // below drive C:, after the step
    std::string content;
  };
  const std::vector<UnpackCase> cases = {
      {"UpdateYes", "C:\\LOG-KRX", "LOG-KRX/LOG-KRX.EXE", "YY NN", "LOG-KRX/LOG-KRX.EXE", "new"},
      {"UpdateNo", "C:\\LOG-KRX", "LOG-KRX/LOG-KRX.EXE", "YN NN", "LOG-KRX/LOG-KRX.EXE", "old"},
      {"FreshRoot", "C:", "", "Y NN", "LOG-KRX.EXE", "new"},
  };
  // A real self-extracting archive: a DOS stub followed by a zip holding the program as "new" and
  // a help file.
  DistFile("LOGKRX.EXE", DosStub() + MakeZip({{"LOG-KRX.EXE", "new"}, {"LOG-KRX.HLP", "help"}}));
  for (const UnpackCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(driveC / "LOG-KRX");
    fs::create_directories(driveC / "LOG-KRX");
    if (!c.installedProgram.empty()) DriveCFile(c.installedProgram, "old");
    Target(c.targetPath);
    keys.ScriptText(c.keys);

    install::InstallPackage(in(), 1);

    EXPECT_TRUE(keys.ScriptDone());
    // Without the update switch, the existing program keeps its "old" bytes.
    EXPECT_EQ(ReadFile(driveC / c.program), c.content);
    // The help file was not in the target, so it is unpacked in every case, even when the update
    // is declined.
    EXPECT_EQ(ReadFile(driveC.path() / fs::path(c.program).replace_extension(".HLP")), "help");
  }
}

TEST_F(InstallPackageTest, GuidesAreCopiedWhenThereAreAny) {
  for (const bool guides : {false, true}) {
    SCOPED_TRACE(guides);
    fs::remove_all(driveC / "RIG");
    fs::create_directories(driveC / "RIG");
    Target("C:\\RIG");
    DistFile("RIGKRX.EXE");
    if (guides) DistFile("USER.DOC", "guide text");
    keys.ScriptText("Y ");

    EXPECT_FALSE(RanOutOfKeys(3));

    const fs::path copied = driveC / "RIG" / "USER.DOC";
    // A missing copy reads as empty. So with no guides in the distribution, nothing named USER.DOC
    // appears in the target.
    EXPECT_EQ(fs::is_regular_file(copied) ? ReadFile(copied) : "", guides ? "guide text" : "");
  }
}

TEST_F(InstallPackageTest, DxccLibraryTakesTheOldNameUnlessThatIsTaken) {
  struct DxccCase {
    std::string name;
    int package;
    // WriteFile stores each file's own name as its bytes, so the expected content is simply the
    // name that survived.
    std::vector<std::string> filesBefore;  // "DXCC.LIB", "DXCC.OLD", or "DXCC.OLD/" for a folder
    std::string libAfter;                  // content, or "" when gone
    std::string oldAfter;
    bool refused;
  };
  // Only package 4 renames DXCC.LIB to DXCC.OLD, and only when no DXCC.OLD exists. With both
  // present, neither changes. A folder named DXCC.OLD makes the rename fail with a DosError and
  // keeps the library.
  const std::vector<DxccCase> cases = {
      {"LibraryOnly", 4, {"DXCC.LIB"}, "", "DXCC.LIB", false},
      {"BothPresent", 4, {"DXCC.LIB", "DXCC.OLD"}, "DXCC.LIB", "DXCC.OLD", false},
      {"OldOnly", 4, {"DXCC.OLD"}, "", "DXCC.OLD", false},
      {"Neither", 4, {}, "", "", false},
      {"OtherPackage", 3, {"DXCC.LIB"}, "DXCC.LIB", "", false},
      {"OldNameIsAFolder", 4, {"DXCC.LIB", "DXCC.OLD/"}, "DXCC.LIB", "", true},
  };
  Target();
  DistFile("RIGKRX.EXE");
  DistFile("KRXUTIL.EXE");
  for (const DxccCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = driveC / "LOG-KRX";
    fs::remove_all(target);
    fs::create_directories(target);
    for (const std::string& file : c.filesBefore) {
      if (file.ends_with('/')) {
        fs::create_directories(target / file);
      } else {
        WriteFile(target / file, file);
      }
    }
    keys.ScriptText(c.refused ? "Y" : "Y ");  // a refusal ends the step before the pause

    if (c.refused) {
      EXPECT_THROW(install::InstallPackage(in(), c.package), dos::DosError);
    } else {
      install::InstallPackage(in(), c.package);
    }

    // Gives an empty string for a missing name and for a folder.
    const auto content = [&](const char* name) {
      return fs::is_regular_file(target / name) ? ReadFile(target / name) : std::string();
    };
    EXPECT_EQ(content("DXCC.LIB"), c.libAfter);
    EXPECT_EQ(content("DXCC.OLD"), c.oldAfter);
  }
}

TEST_F(InstallPackageTest, PauseDiscardsOneWaitingKeyThenWaitsForAnother) {
  Target();
  DistFile("RIGKRX.EXE");
  // Y answers the install question. The waiting "a" is then thrown away by the pause, which goes
  // on waiting, so the script runs out.
  for (const char ahead : std::string("Ya")) keys.TypeAhead(CharKey(ahead));

  EXPECT_TRUE(RanOutOfKeys(3));

  EXPECT_EQ(Row(25, 70, 80), "HIT ANY KEY");
  EXPECT_EQ(Attr(25, 70), 7);
  // The pause hides the cursor and leaves it on row 25 beside its text.
  EXPECT_FALSE(screen().cursor.visible);
  EXPECT_EQ(screen().cursor.row, 25);
}

TEST_F(InstallPackageTest, SecondWaitingKeyEndsThePause) {
  Target();
  DistFile("RIGKRX.EXE");
  for (const char ahead : std::string("Yab")) keys.TypeAhead(CharKey(ahead));

  EXPECT_FALSE(RanOutOfKeys(3));
  // The third key ends the pause, and nothing is left in the keyboard buffer.
  EXPECT_TRUE(con.keyboard.empty());
}

TEST_F(InstallPackageTest, LogPackagesGoOnToTheDatabaseQuestions) {
  const std::string samQuestion = "Are you using the SAM callsign database program (Y/N)?";
  Target();
  for (const auto& package : install::PackageTable) DistFile(std::string(package.archiveFile));
  for (int package = 1; package <= 4; ++package) {
    SCOPED_TRACE(package);
    keys.ScriptText("Y ");
    const bool launcher = !install::PackageFor(package).batchName.empty();

    // Only packages with a batch name, 1 and 2, go on from the pause to the SAM question. There
    // the blank-only script runs out, while packages 3 and 4 end after the pause.
    EXPECT_EQ(RanOutOfKeys(package), launcher);
    EXPECT_EQ(Row(10, 10, 9 + samQuestion.size()) == samQuestion, launcher);
    EXPECT_EQ(launcher, package <= 2);
  }
}

}  // namespace
}  // namespace krx::test
