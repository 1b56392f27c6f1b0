// The command text with its "/M" cut, the host-file argument and the field rule.
#include "view/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/temp_dir.h"

namespace krx::view {
namespace {

using krx::test::TempDir;
using krx::test::WriteFile;

struct CommandCase {
  std::string tail;
  std::string fileName;
  bool monochrome;
};

TEST(CommandLineTest, CommandTextIsUpperCasedAndCutBeforeTheSwitch) {
  const std::vector<CommandCase> cases = {
      {"README.TXT", "README.TXT", false},
      {"README.TXT /M", "README.TXT", true},
      {"readme.txt /m", "README.TXT", true},
      {" \t readme.txt", "README.TXT", false},
      {"/M", "", true},
      {"/m", "", true},
      {"README.TXT/M", "README.TX", true},       // the character before the switch goes
      {"X/M", "", true},                         // the cut leaves nothing: the name is asked for
      {"/M README.TXT", "/M README.TXT", true},  // the switch first: kept whole
      {"C:/MANUALS/A.TXT", "C", true},           // a path with /M in it is cut there too
      {"A.TXT /M B", "A.TXT", true},
      {"", "", false},
      {"\xE4rger.txt", "\xE4RGER.TXT", false},  // only a to z change case
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.tail);
    const CommandText command = ParseCommandText(c.tail);
    EXPECT_EQ(command.fileName, c.fileName);
    EXPECT_EQ(command.monochromeSwitch, c.monochrome);
  }
}

// Messages name a host path as it was typed, and a DOS name upper case.
TEST(CommandLineTest, MessagesShowAHostPathAsTyped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"docs/Notes.txt", "docs/Notes.txt"},
      {"  /tmp/Notes.txt /m", "/tmp/Notes.txt"},
      {"notes.txt", "NOTES.TXT"},
      {"docs\\Notes.txt", "DOCS\\NOTES.TXT"},
      {"c:/docs/notes.txt", "C:/DOCS/NOTES.TXT"},
      {"readme.txt/m", "README.TX"},
      {"/m readme.txt", "/M README.TXT"},  // the switch, kept in the name, is no path
  };
  for (const auto& [tail, shown] : cases) {
    EXPECT_EQ(ParseCommandText(tail).shownName, shown) << tail;
  }
}

TEST(CommandLineTest, FirstFieldOfATypedLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"    ", ""},
      {"  MY FILE.TXT", "MY FILE.TXT"},
      {"A.TXT,B.TXT", "A.TXT"},
      {"end, start", "end"},
      {"end ", "end "},  // trailing blanks stay
      {"\"end, start\"", "end, start"},
      {"  \"open quote", "open quote"},
      {"\"a\"b,c", "a"},
      {",x", ""},
      {"x\"y\",z", "x\"y\""},  // a quote not first is an ordinary character
  };
  for (const auto& [line, field] : cases) {
    EXPECT_EQ(FirstField(line), field) << '"' << line << '"';
  }
}

TEST(CommandLineTest, HostFileArgumentNamesAnExistingFileAsTyped) {
  TempDir dir;
  WriteFile(dir / "docs" / "manual.txt", "manual");
  WriteFile(dir / "my file.txt", "my file");
  std::filesystem::create_directories(dir / "folder");
  struct HostCase {
    std::vector<std::string> args;
    std::optional<std::string> typed;
    bool monochrome = false;
  };
  const std::string absolute = (dir / "docs" / "manual.txt").string();
  const std::vector<HostCase> cases = {
      {{"docs/manual.txt"}, "docs/manual.txt"},
      {{"docs/manual.txt", "/M"}, "docs/manual.txt", true},
      {{"docs/manual.txt", "/m"}, "docs/manual.txt", true},
      {{absolute}, absolute},
      {{"my", "file.txt"}, "my file.txt"},
      {{"DOCS/MANUAL.TXT"}, std::nullopt},  // exactly as typed: case counts on the host
      {{"folder"}, std::nullopt},
      {{"/M", "docs/manual.txt"}, std::nullopt},
      {{"docs/manual.txt/M"}, std::nullopt},
      {{}, std::nullopt},
      {{"/M"}, std::nullopt},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const std::optional<HostFileArgument> found =
        FindHostFileArgument(c.args, dos::HostSetup{{}, dir.path()});
    ASSERT_EQ(found.has_value(), c.typed.has_value());
    if (!found) continue;
    EXPECT_EQ(found->typed, *c.typed);
    ASSERT_NE(found->file, nullptr);
    std::string start(found->file->Size(), '\0');
    found->file->ReadAt(0, start);
    EXPECT_TRUE(start == "manual" || start == "my file") << start;
    EXPECT_EQ(found->monochromeSwitch, c.monochrome);
  }
}

}  // namespace
}  // namespace krx::view
