// RunCommand: which interpreter counts as startable, the abort, and the command's output.
#include <gtest/gtest.h>

#include <string>

#include "tests/install/installer_fixture.h"

namespace krx::test {
namespace {

constexpr std::string_view kAbortText = " ERROR: Cannot locate COMMAND.COM - INSTALL aborted. ";
constexpr std::string_view kUnknownCommand = "Bad command or file name";

class RunCommandTest : public InstallerFixture {};

struct InterpreterCase {
  std::string name;
  std::string comspec;  // KRX_SET_COMSPEC; "-" leaves the default Z:\COMMAND.COM
  std::string driveCFile;
  std::string distFile;
  bool starts;
};

class InterpreterTest : public InstallerFixture,
                        public ::testing::WithParamInterface<InterpreterCase> {};

TEST_P(InterpreterTest, StartsOnlyWhenTheInterpreterFileExists) {
  const InterpreterCase& c = GetParam();
  if (c.comspec != "-") environment["KRX_SET_COMSPEC"] = c.comspec;
  if (!c.driveCFile.empty()) DriveCFile(c.driveCFile);
  if (!c.distFile.empty()) DistFile(c.distFile);
  SetCursor(in().con, 3, 5);

  if (c.starts) {
    install::RunCommand(in(), "NOSUCH");
    EXPECT_EQ(Row(3, 5, 4 + kUnknownCommand.size()), kUnknownCommand);
  } else {
    try {
      install::RunCommand(in(), "NOSUCH");
      FAIL() << "the run went on";
    } catch (const install::ProgramEnd& end) {
      EXPECT_EQ(end.status, install::kExitNoInterpreter);
    }
    EXPECT_EQ(Row(3, 5, 4 + kAbortText.size()), kAbortText);
  }
  EXPECT_EQ(screen().cursor.row, 4);
  EXPECT_EQ(screen().cursor.col, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Comspec, InterpreterTest,
    ::testing::Values(
        InterpreterCase{"BuiltIn", "-", "", "", true},
        InterpreterCase{"NamesMissingFile", "C:\\DOS\\COMMAND.COM", "", "", false},
        InterpreterCase{"NamesExistingFile", "C:\\DOS\\COMMAND.COM", "DOS/COMMAND.COM", "", true},
        InterpreterCase{"NamesFolder", "C:\\DOS", "DOS/COMMAND.COM", "", false},
        InterpreterCase{"UnsetNoRootInterpreter", "", "COMMAND.COM", "", false},
        InterpreterCase{"UnsetRootInterpreterOnCurrentDrive", "", "", "COMMAND.COM", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(RunCommandTest, LineLengthLimitIs124Characters) {
  install::RunCommand(in(), std::string(124, 'X'));
  EXPECT_EQ(Row(1, 1, kUnknownCommand.size()), kUnknownCommand);

  EXPECT_THROW(install::RunCommand(in(), std::string(125, 'X')), install::ProgramEnd);
  EXPECT_EQ(Row(2, 1, kAbortText.size()), kAbortText);
}

TEST_F(RunCommandTest, OutputIsTeletypeTextThatScrollsAtTheBottom) {
  PrintAt(in().con, "top", 1, 1, 0);
  PrintAt(in().con, "second", 2, 1, 31);
  SetCursor(in().con, 24, 20);

  install::RunCommand(in(), "NOSUCH");
  EXPECT_EQ(RowTrimmed(screen(), 24), std::string(19, ' ') + std::string(kUnknownCommand));
  EXPECT_EQ(Attr(24, 20), 7);
  // Shown as it came, not only at the next wait for a key.
  EXPECT_EQ(RowTrimmed(keys.Shown(), 24), RowTrimmed(screen(), 24));
  EXPECT_EQ(screen().cursor.row, 25);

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
  for (const auto& c : cases) {
    in().failedCommands.clear();
    EXPECT_EQ(install::RunCommand(in(), c.line), c.status) << c.line;
    if (c.status == 0) {
      EXPECT_TRUE(in().failedCommands.empty()) << c.line;
    } else {
      ASSERT_EQ(in().failedCommands.size(), 1u) << c.line;
      EXPECT_EQ(in().failedCommands[0].commandLine, c.line);
      EXPECT_EQ(in().failedCommands[0].status, c.status);
      EXPECT_EQ(in().failedCommands[0].reason, c.reason);
    }
  }
}

TEST(FailureReport, OneLinePerFailedCommand) {
  const std::vector<install::FailedCommand> failed = {
      {"LOGKRX.EXE C:\\LOG-KRX\\ ", 1, "  Refused \x82T\x82.TXT - link"},
      {"COPY *.DOC C:\\LOG-KRX", 2, ""},
  };
  EXPECT_EQ(install::FailureReport(failed),
            (std::vector<std::string>{
                "\"LOGKRX.EXE C:\\LOG-KRX\\\" failed: Refused \u00e9T\u00e9.TXT - link",
                "\"COPY *.DOC C:\\LOG-KRX\" failed: exit status 2"}));
}

}  // namespace
}  // namespace krx::test
