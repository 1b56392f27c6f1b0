// RunCommand: which interpreter counts as startable, the abort, and the command's output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "tests/install/installer_fixture.h"

namespace krx::test {
namespace {

// Tests install::RunCommand and install::FailureReport. A parameterized suite sets COMSPEC through
// KRX_SET_COMSPEC and places files on drive C: or the distribution folder to decide whether the
// interpreter is found, then checks either the interpreter's answer or the abort line and the
// program end's message. Other tests cover the 124-character line limit, teletype output that
// scrolls at the bottom, and the recording of each failed command with every one of its failures.
// FailureReport turns those records into one line per failure and counts failures past the
// twentieth.
constexpr std::string_view kAbortText = " ERROR: Cannot locate COMMAND.COM - INSTALL aborted. ";
constexpr std::string_view kUnknownCommand = "Bad command or file name";

class RunCommandTest : public InstallerFixture {};

struct InterpreterCase {
  std::string name;
  std::string comspec;  // KRX_SET_COMSPEC; "-" leaves the default Z:\COMMAND.COM
  std::string driveCFile;
  std::string distFile;
  bool starts;
  // The line for standard error when it does not start, after "cannot locate COMMAND.COM: ";
  // {A} and {C} stand for the host folders of drives A: and C:.
  std::string why = {};
};

// The text with {A} and {C} replaced by the host folders.
std::string WithFolders(std::string text, const std::filesystem::path& a,
                        const std::filesystem::path& c) {
  // Only the first occurrence of each mark is replaced, and 3 is the length of "{A}" and "{C}";
  // canonical needs the folder to exist and gives the resolved path the message contains.
  for (const auto& [mark, folder] : {std::pair{"{A}", a}, std::pair{"{C}", c}}) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, 3, std::filesystem::canonical(folder).string());
  }
  return text;
}

class InterpreterTest : public InstallerFixture,
                        public ::testing::WithParamInterface<InterpreterCase> {};

TEST_P(InterpreterTest, StartsOnlyWhenTheInterpreterFileExists) {
  const InterpreterCase& c = GetParam();
  // An empty comspec still sets the variable, and the Unset cases show that an empty value is
  // taken as not set.
  if (c.comspec != "-") environment["KRX_SET_COMSPEC"] = c.comspec;
  if (!c.driveCFile.empty()) DriveCFile(c.driveCFile);
  if (!c.distFile.empty()) DistFile(c.distFile);
  // Output starts at row 3, column 5, and whether or not the interpreter starts, the cursor ends
  // at row 4, column 1.
  SetCursor(in().con, 3, 5);

  if (c.starts) {
    install::RunCommand(in(), "NOSUCH");
    // Columns 5 to 28 hold exactly the 24-character answer.
    EXPECT_EQ(Row(3, 5, 4 + kUnknownCommand.size()), kUnknownCommand);
  } else {
    try {
      install::RunCommand(in(), "NOSUCH");
      FAIL() << "the run went on";
    } catch (const install::ProgramEnd& end) {
      EXPECT_EQ(end.status, install::kExitNoInterpreter);
      EXPECT_EQ(end.message,
                "cannot locate COMMAND.COM: " + WithFolders(c.why, dist.path(), driveC.path()));
    }
    EXPECT_EQ(Row(3, 5, 4 + kAbortText.size()), kAbortText);
  }
  EXPECT_EQ(screen().cursor.row, 4);
  EXPECT_EQ(screen().cursor.col, 1);
}

// Without COMSPEC, \COMMAND.COM is looked for on the current drive A:, so a copy on C: alone does
// not start; a folder at the named path is not a file either.
INSTANTIATE_TEST_SUITE_P(
    Comspec, InterpreterTest,
    ::testing::Values(
        InterpreterCase{"BuiltIn", "-", "", "", true},
        InterpreterCase{"NamesMissingFile", "C:\\DOS\\COMMAND.COM", "", "", false,
                        "COMSPEC is C:\\DOS\\COMMAND.COM, which is no file "
                        "(host path {C}/DOS/COMMAND.COM)"},
        InterpreterCase{"NamesUnmountedDrive", "Q:\\COMMAND.COM", "", "", false,
                        "COMSPEC is Q:\\COMMAND.COM, which is no file "
                        "(Q: is not mounted; KRX_DRIVE_Q=<folder> mounts it)"},
        InterpreterCase{"NamesExistingFile", "C:\\DOS\\COMMAND.COM", "DOS/COMMAND.COM", "", true},
        InterpreterCase{"NamesFolder", "C:\\DOS", "DOS/COMMAND.COM", "", false,
                        "COMSPEC is C:\\DOS, which is no file (host path {C}/DOS)"},
        InterpreterCase{"UnsetNoRootInterpreter", "", "COMMAND.COM", "", false,
                        "COMSPEC is not set, and \\COMMAND.COM is no file "
                        "(host path {A}/COMMAND.COM)"},
        InterpreterCase{"UnsetRootInterpreterOnCurrentDrive", "", "", "COMMAND.COM", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(RunCommandTest, LineLengthLimitIs124Characters) {
  // 124 characters still reach the interpreter, which rejects the unknown command on row 1.
  install::RunCommand(in(), std::string(124, 'X'));
  EXPECT_EQ(Row(1, 1, kUnknownCommand.size()), kUnknownCommand);

  try {
    install::RunCommand(in(), std::string(125, 'X'));
    FAIL() << "the run went on";
  } catch (const install::ProgramEnd& end) {
    EXPECT_EQ(end.message,
              "the command line is 125 characters long, and the command interpreter takes 124: " +
                  std::string(125, 'X'));
  }
  // The abort follows on row 2, after the first command's answer.
  EXPECT_EQ(Row(2, 1, kAbortText.size()), kAbortText);
}

TEST_F(RunCommandTest, OutputIsTeletypeTextThatScrollsAtTheBottom) {
  PrintAt(in().con, "top", 1, 1, 0);
  PrintAt(in().con, "second", 2, 1, 31);
  // The output starts at column 20 of row 24, below two rows written with different attributes.
  SetCursor(in().con, 24, 20);

  install::RunCommand(in(), "NOSUCH");
  EXPECT_EQ(RowTrimmed(screen(), 24), std::string(19, ' ') + std::string(kUnknownCommand));
  // The command's text takes attribute 7, not the attribute of the rows written before.
  EXPECT_EQ(Attr(24, 20), 7);
  // Shown as it came, not only at the next wait for a key.
  EXPECT_EQ(RowTrimmed(keys.Shown(), 24), RowTrimmed(screen(), 24));
  EXPECT_EQ(screen().cursor.row, 25);

  // Output at row 25 scrolls the whole screen up one row: "top" leaves, and "second" moves to row
  // 1 with its attribute 31.
  install::RunCommand(in(), "NOSUCH");
  EXPECT_EQ(RowTrimmed(screen(), 1), "second");
  EXPECT_EQ(Attr(1, 1), 31);
  EXPECT_EQ(RowTrimmed(screen(), 23), std::string(19, ' ') + std::string(kUnknownCommand));
  EXPECT_EQ(RowTrimmed(screen(), 24), kUnknownCommand);
  EXPECT_EQ(RowTrimmed(screen(), 25), "");
  EXPECT_EQ(screen().cursor.row, 25);
  EXPECT_EQ(screen().cursor.col, 1);
}

// The status of every command is kept: a failed one with the interpreter's last failure line,
// which need not be its last line.
TEST_F(RunCommandTest, AFailedCommandIsKeptWithItsReason) {
  const struct {
    std::string line;
    int status;
    std::string reason;  // of a failed command
  } cases[] = {
      {"COPY A.DOC C:\\", 0, ""},
      {"NOSUCH", 1, std::string(kUnknownCommand)},
      {"COPY NOSUCH.DOC C:\\", 1, "File not found - NOSUCH.DOC"},
  };
  DistFile("A.DOC");
  // A successful COPY leaves no record, and the reason checked is the shown text of the last
  // failure.
  for (const auto& c : cases) {
    in().failedCommands.clear();
    EXPECT_EQ(install::RunCommand(in(), c.line), c.status) << c.line;
    if (c.status == 0) {
      EXPECT_TRUE(in().failedCommands.empty()) << c.line;
    } else {
      ASSERT_EQ(in().failedCommands.size(), 1u) << c.line;
      EXPECT_EQ(in().failedCommands[0].commandLine, c.line);
      EXPECT_EQ(in().failedCommands[0].status, c.status);
      ASSERT_FALSE(in().failedCommands[0].failures.empty()) << c.line;
      EXPECT_EQ(in().failedCommands[0].failures.back().shown, c.reason);
    }
  }
}

// Every failure of a command is kept, in order, with the file it concerns and the host's reason,
// and the report names each.
TEST_F(RunCommandTest, EveryFailureOfACommandIsKept) {
  DistFile("A.DOC");
  DistFile("B.DOC");
  // Folders named A.DOC and B.DOC make each copy fail; COPY goes on past the first failure, and
  // the command returns 1.
  std::filesystem::create_directories(driveC / "T" / "A.DOC");
  std::filesystem::create_directories(driveC / "T" / "B.DOC");
  EXPECT_EQ(install::RunCommand(in(), "COPY *.DOC C:\\T"), 1);
  ASSERT_EQ(in().failedCommands.size(), 1u);
  const std::vector<shell::Failure>& failures = in().failedCommands[0].failures;
  ASSERT_EQ(failures.size(), 2u);
  for (size_t i = 0; i < failures.size(); ++i) {
    const std::string name = i == 0 ? "A.DOC" : "B.DOC";
    EXPECT_EQ(failures[i].command, "COPY");
    EXPECT_EQ(failures[i].concerned, name);
    EXPECT_EQ(failures[i].hostReason, "Is a directory");
    EXPECT_EQ(failures[i].shown, "Cannot copy " + name + " - Is a directory");
  }
  // Each line is the quoted command line, " failed: " and the failure's shown text.
  EXPECT_EQ(install::FailureReport(in().failedCommands),
            (std::vector<std::string>{
                "\"COPY *.DOC C:\\T\" failed: Cannot copy A.DOC - Is a directory",
                "\"COPY *.DOC C:\\T\" failed: Cannot copy B.DOC - Is a directory"}));
}

TEST(FailureReport, OneLinePerFailureWithTheSystemsWordsWhereTheScreenLeftThemOut) {
  const std::vector<install::FailedCommand> failed = {
      {"LOGKRX.EXE C:\\LOG-KRX\\ ",
       1,
       {{"LOGKRX.EXE", "A.TXT", "a folder of that name exists", "",
         "  Refused A.TXT - a folder of that name exists"},
        {"LOGKRX.EXE", "\x82T\x82.TXT", "link", "", "  Refused \x82T\x82.TXT - link"},
        {"LOGKRX.EXE", "B.DAT", "damaged", "ZIP bad CRC", "  Cannot unpack B.DAT - damaged"}}},
      {"COPY *.DOC C:\\LOG-KRX", 2, {}},
      {"COPY A.DOC C:\\X",
       1,
       {{"COPY", "A.DOC", "Permission denied", "Permission denied",
         "Cannot copy A.DOC - Permission denied"}}},
  };
  // The leading blanks of the shown text and the command line's trailing blank are dropped, and a
  // command with no failures is reported by its exit status. The fourth field of a failure is
  // added in parentheses only when the shown text lacks it, so "ZIP bad CRC" appears and the
  // repeated "Permission denied" does not.
  EXPECT_EQ(install::FailureReport(failed),
            (std::vector<std::string>{
                "\"LOGKRX.EXE C:\\LOG-KRX\\\" failed: Refused A.TXT - a folder of that name exists",
                "\"LOGKRX.EXE C:\\LOG-KRX\\\" failed: Refused \u00e9T\u00e9.TXT - link",
                "\"LOGKRX.EXE C:\\LOG-KRX\\\" failed: Cannot unpack B.DAT - damaged (ZIP bad CRC)",
                "\"COPY *.DOC C:\\LOG-KRX\" failed: exit status 2",
                "\"COPY A.DOC C:\\X\" failed: Cannot copy A.DOC - Permission denied"}));
}

// A command that failed very often names its first twenty failures and counts the rest.
TEST(FailureReport, ManyFailuresAreCountedAfterTheTwentieth) {
  const struct {
    int count;
    std::string last;
  } cases[] = {
      {20, "\"X.EXE\" failed: Refused F20.TXT"},
      {21, "\"X.EXE\" failed: and 1 more failure not named here"},
      {25, "\"X.EXE\" failed: and 5 more failures not named here"},
  };
  // With 20 failures, all 20 are named; with 21 or 25, a 21st line counts the rest, using the
  // singular for 1 and the plural for 5.
  for (const auto& [count, last] : cases) {
    install::FailedCommand command{"X.EXE", 1, {}};
    for (int i = 1; i <= count; ++i) {
      std::string name = "F";  // appended: GCC 12 -O3 warns of "F" + a temporary (-Wrestrict)
      name += std::to_string(i) + ".TXT";
      command.failures.push_back({"X.EXE", name, "absolute name", "", "  Refused " + name});
    }
    const std::vector<std::string> lines = install::FailureReport({command});
    // At most 21 lines, 20 named failures plus a count, whatever the number of failures.
    ASSERT_EQ(lines.size(), count > 20 ? 21u : 20u) << count;
    EXPECT_EQ(lines[19], "\"X.EXE\" failed: Refused F20.TXT");
    EXPECT_EQ(lines.back(), last);
  }
}

}  // namespace
}  // namespace krx::test
