// LauncherStep and WriteSamBatch: the database questions, the batch files' exact bytes, and the
// answers kept for the completion screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "install/detail/steps.h"
#include "tests/install/installer_fixture.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

// Enter, as typed into a field among the answers.
const std::string kEnter = KeyText(keys::Enter);
constexpr std::string_view kSamTitle = "REM BATCH file to start SAM and run Log-KRX - Q0KRX";

// std::tm counts years from 1900 and months from 0, so 2024 and 3 are stored as 124 and 2.
std::tm MakeTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

install::InstallState LogTarget() {
  install::InstallState state;
  state.targetDisk = "C:";
  state.targetDir = "\\LOG-KRX";
  state.targetPath = "C:\\LOG-KRX";
  state.batchName = "LOG";
  return state;
}

TEST(SamBatchLinesTest, HoldsTheSevenLinesInOrder) {
  // The SamSetup values are, in order: SAM on CD-ROM, the drive letter, SAMAPICD on the hard disk,
  // and the hard disk directory. The date line uses zero-padded month-day-year and
  // hour:minute:second. The program line is the batch name with "-KRX %1 %2".
  EXPECT_EQ(install::SamBatchLines(LogTarget(), {false, "", true, "C:\\SAM"},
                                   MakeTime(2024, 3, 7, 9, 5, 3)),
            (std::vector<std::string>{std::string(kSamTitle), "REM Installed: 03-07-2024 09:05:03",
                                      "C:", "CD \\LOG-KRX", "C:\\SAM\\SAMAPI C:\\SAM",
                                      "LOG-KRX %1 %2", "C:\\SAM\\SAMAPI /R"}));
}

TEST(SamBatchLinesTest, RootTargetAndTwentyFourHourClock) {
  install::InstallState state = LogTarget();
  state.targetDir = "";
  state.targetPath = "C:";
  state.batchName = "JR";
  const auto lines = install::SamBatchLines(state, {false, "", true, "C:\\SAM"},
                                            MakeTime(1999, 12, 31, 23, 59, 59));
  // The hour stays 23, on a 24-hour clock.
  EXPECT_EQ(lines[1], "REM Installed: 12-31-1999 23:59:59");
  EXPECT_EQ(lines[2], "C:");
  // An empty directory gives a bare "CD ".
  EXPECT_EQ(lines[3], "CD ");
  EXPECT_EQ(lines[5], "JR-KRX %1 %2");
}

TEST(SamBatchLinesTest, LoadAndUnloadLines) {
  struct LoadCase {
    std::string name;
    install::SamSetup sam;
    std::string load;
    std::string unload;
  };
  // On the hard disk, SAMAPI loads from the directory and is given it. On CD-ROM, SAMAPICD is
  // given the letter's SAMCDDAT, and comes from the hard disk directory or from the letter's API
  // folder. A colon after the letter and a backslash after the directory are dropped. Empty values
  // are joined as they are.
  const std::vector<LoadCase> cases = {
      {"HardDisk", {false, "", true, "C:\\SAM"}, "C:\\SAM\\SAMAPI C:\\SAM", "C:\\SAM\\SAMAPI /R"},
      {"CdRomApiOnHardDisk",
       {true, "D", true, "C:\\SAM"},
       "C:\\SAM\\SAMAPICD D:\\SAMCDDAT C:\\SAM",
       "C:\\SAM\\SAMAPICD /R"},
      {"CdRomOnly",
       {true, "D", false, ""},
       "D:\\API\\SAMAPICD D:\\SAMCDDAT D:\\SAMCDDAT",
       "D:\\API\\SAMAPICD /R"},
      {"LetterWithColon",
       {true, "E:", false, ""},
       "E:\\API\\SAMAPICD E:\\SAMCDDAT E:\\SAMCDDAT",
       "E:\\API\\SAMAPICD /R"},
      {"DirectoryWithBackslash",
       {false, "", true, "C:\\SAM\\"},
       "C:\\SAM\\SAMAPI C:\\SAM",
       "C:\\SAM\\SAMAPI /R"},
      {"EmptyLetter",
       {true, "", false, ""},
       ":\\API\\SAMAPICD :\\SAMCDDAT :\\SAMCDDAT",
       ":\\API\\SAMAPICD /R"},
      {"EmptyDirectory", {false, "", true, ""}, "\\SAMAPI ", "\\SAMAPI /R"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = install::SamBatchLines(LogTarget(), c.sam, MakeTime(2024, 1, 1, 0, 0, 0));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], c.load);
    EXPECT_EQ(lines[6], c.unload);
  }
}

TEST(PlainBatchLinesTest, BuckMasterWrapsTheLogProgram) {
  EXPECT_EQ(install::PlainBatchLines("LOG", false), std::vector<std::string>{"LOG-KRX %1 %2"});
  // With BuckMaster, the program line is wrapped between BUCKTSR and BUCKTSR /U.
  EXPECT_EQ(install::PlainBatchLines("JR", true),
            (std::vector<std::string>{"BUCKTSR", "JR-KRX %1 %2", "BUCKTSR /U"}));
}

class LauncherStepTest : public InstallerFixture {
 protected:
  void SetUp() override { fs::create_directories(driveC / "LOG-KRX"); }

  void Target(const std::string& dir) {
    in().state.targetDisk = "C:";
    in().state.targetDir = dir;
    // targetPath is joined as given and not upper-cased.
    in().state.targetPath = "C:" + dir;
  }
};

// The file's bytes with the date and time of the REM line replaced by "<now>".
std::string WithoutTimestamp(std::string bytes) {
  // Matches the stamp with its CRLF, so the rest of the bytes can still be compared exactly.
  static const std::regex stamp("REM Installed: \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\r\n");
  return std::regex_replace(bytes, stamp, "REM Installed: <now>\r\n");
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  // Every line, the last one too, ends in CRLF.
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST_F(LauncherStepTest, WritesTheBatchFileForEachDatabaseChoice) {
  struct BatchCase {
    std::string name;
    int package;
    std::string targetDir;
    std::string keys;  // \r is Enter
    std::string file;  // below drive C:
    std::vector<std::string> lines;
  };
  const std::string stamp = "REM Installed: <now>";
  // Enter takes a field's offered value: C:\SAM for the directory and D for the letter. A typed
  // "e:" becomes E:. After Yes to SAM, no BuckMaster question is asked, as ScriptDone shows.
  const std::vector<BatchCase> cases = {
      {"SamHardDisk",
       1,
       "\\LOG-KRX",
       "YN" + kEnter,
       "LOG-KRX/LOG.BAT",
       {std::string(kSamTitle), stamp, "C:", "CD \\LOG-KRX", "C:\\SAM\\SAMAPI C:\\SAM",
        "LOG-KRX %1 %2", "C:\\SAM\\SAMAPI /R"}},
      {"SamCdRomApiOnHardDisk",
       1,
       "\\LOG-KRX",
       "YY" + kEnter + "Y" + kEnter,
       "LOG-KRX/LOG.BAT",
       {std::string(kSamTitle), stamp, "C:", "CD \\LOG-KRX",
        "C:\\SAM\\SAMAPICD D:\\SAMCDDAT C:\\SAM", "LOG-KRX %1 %2", "C:\\SAM\\SAMAPICD /R"}},
      {"SamCdRomOnlyTypedLetter",
       2,
       "\\LOG-KRX",
       "YYe:" + kEnter + "N",
       "LOG-KRX/JR.BAT",
       {std::string(kSamTitle), stamp, "C:", "CD \\LOG-KRX",
        "E:\\API\\SAMAPICD E:\\SAMCDDAT E:\\SAMCDDAT", "JR-KRX %1 %2", "E:\\API\\SAMAPICD /R"}},
      {"SamRootTarget",
       1,
       "",
       "YN" + kEnter,
       "LOG.BAT",
       {std::string(kSamTitle), stamp, "C:", "CD ", "C:\\SAM\\SAMAPI C:\\SAM", "LOG-KRX %1 %2",
        "C:\\SAM\\SAMAPI /R"}},
      {"BuckMaster",
       1,
       "\\LOG-KRX",
       "NY",
       "LOG-KRX/LOG.BAT",
       {"BUCKTSR", "LOG-KRX %1 %2", "BUCKTSR /U"}},
      {"Neither", 2, "\\LOG-KRX", "NN", "LOG-KRX/JR.BAT", {"JR-KRX %1 %2"}},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A longer old file proves that the launcher replaces it completely and leaves no old bytes
    // after the new ones.
    WriteFile(driveC / c.file, "an older launcher that is much longer than the new one\r\n");
    Target(c.targetDir);
    keys.ScriptText(c.keys);

    install::LauncherStep(in(), c.package);

    EXPECT_TRUE(keys.ScriptDone());
    EXPECT_EQ(WithoutTimestamp(ReadFile(driveC / c.file)), CrLfLines(c.lines));
    // The batch name comes from the package: LOG for 1, JR for 2. The step ends with the screen
    // cleared.
    EXPECT_EQ(in().state.batchName, c.package == 1 ? "LOG" : "JR");
    for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(RowTrimmed(screen(), row), "");
  }
}

TEST_F(LauncherStepTest, SamCdRomQuestionsAndFieldsArePlacedUnderTheFirstQuestion) {
  Target("\\LOG-KRX");
  keys.ScriptText("YY" + kEnter);
  // The script runs out at the SAMAPICD question, after Enter took the offered letter D.
  EXPECT_THROW(install::LauncherStep(in(), 1), ScriptExhausted);

  const std::vector<std::tuple<int, int, std::string>> texts = {
      {10, 10, "Are you using the SAM callsign database program (Y/N)? Y"},
      {12, 10, "Is your SAM callsign database program on CD-ROM (Y/N)? Y"},
      {13, 10, "What is the LETTER of your CD-ROM drive? D"},
      {15, 10, "Do you have SAMAPICD installed on your HARD DRIVE (Y/N)?"},
  };
  for (const auto& [row, col, text] : texts) {
    EXPECT_EQ(Row(row, col, col + text.size() - 1), text) << row;
  }
  EXPECT_EQ(screen().cursor.row, 15);
  // The 56-character question runs from column 10 to column 65. The cursor waits at column 67, two
  // columns past its end.
  EXPECT_EQ(screen().cursor.col, 10 + 49 + 8);
}

TEST_F(LauncherStepTest, HardDiskDirectoryFieldOffersTheDefault) {
  Target("\\LOG-KRX");
  keys.ScriptText("YN");
  EXPECT_THROW(install::LauncherStep(in(), 1), ScriptExhausted);

  const std::string text = "What is the HARD DRIVE DIRECTORY used for SAM? C:\\SAM";
  EXPECT_EQ(Row(16, 10, 9 + text.size()), text);
  EXPECT_EQ(screen().cursor.row, 16);
  // The 46-character question ends at column 55, and after a blank the field starts at column 57.
  // The cursor waits at the field's first character.
  EXPECT_EQ(screen().cursor.col, 57);
}

TEST_F(LauncherStepTest, BuckMasterQuestionComesOnAClearedScreen) {
  Target("\\LOG-KRX");
  keys.ScriptText("N");
  EXPECT_THROW(install::LauncherStep(in(), 2), ScriptExhausted);

  // After No to SAM, the screen is cleared and the BuckMaster question starts in column 10 of row
  // 10.
  EXPECT_EQ(RowTrimmed(screen(), 10),
            std::string(9, ' ') + "Are you using the BuckMaster CD-ROM (April 95+) (Y/N)?");
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row != 10) {
      EXPECT_EQ(RowTrimmed(screen(), row), "") << row;
    }
  }
}

TEST_F(LauncherStepTest, AnswersAreKeptAcrossBothLogPackages) {
  struct KeptCase {
    std::string name;
    std::string packageOneKeys;
    std::string packageTwoKeys;
    bool sam;
    bool buckMaster;
  };
  // A stored answer changes only when its question is asked. In BuckMasterThenSam, Yes to SAM
  // skips the BuckMaster question, so package 1's Yes is kept. In BuckMasterThenNeither, it is
  // asked again and becomes No.
  const std::vector<KeptCase> cases = {
      {"SamThenNeither", "YN" + kEnter, "NN", false, false},
      {"BuckMasterThenSam", "NY", "YN" + kEnter, true, true},
      {"BuckMasterThenNeither", "NY", "NN", false, false},
      {"SamThenBuckMaster", "YN" + kEnter, "NY", false, true},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.name);
    in().state.samAnswer = false;
    in().state.buckMasterAnswer = false;
    Target("\\LOG-KRX");
    keys.ScriptText(c.packageOneKeys);
    install::LauncherStep(in(), 1);
    keys.ScriptText(c.packageTwoKeys);
    install::LauncherStep(in(), 2);

    EXPECT_TRUE(keys.ScriptDone());
    EXPECT_EQ(in().state.samAnswer, c.sam);
    EXPECT_EQ(in().state.buckMasterAnswer, c.buckMaster);
    EXPECT_TRUE(fs::exists(driveC / "LOG-KRX" / "LOG.BAT"));
    EXPECT_TRUE(fs::exists(driveC / "LOG-KRX" / "JR.BAT"));
  }
}

}  // namespace
}  // namespace krx::test
