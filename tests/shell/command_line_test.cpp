// Command lines: words split on blanks and tabs, and nothing else in them has a meaning.
#include <filesystem>

#include "shell/detail/commands.h"
#include "tests/shell/shell_fixture.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(SplitWordsTest, SplitsOnBlanksAndTabsOnly) {
  const struct {
    std::string_view line;
    Lines words;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"LOGKRX.EXE C:\\LOG-KRX\\ ", {"LOGKRX.EXE", "C:\\LOG-KRX\\"}},
      {"LOGKRX.EXE C:\\LOG-KRX\\  -o", {"LOGKRX.EXE", "C:\\LOG-KRX\\", "-o"}},
      {"\tCOPY\t*.DOC  C:\\X\t", {"COPY", "*.DOC", "C:\\X"}},
      {"COPY A>B|C %PATH%;D&E \"Q R\"", {"COPY", "A>B|C", "%PATH%;D&E", "\"Q", "R\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(shell::SplitWords(c.line), c.words);
  }
}

class CommandLineTest : public ShellFixture {};

// Nothing is redirected, piped or run: the characters stay in the word, where a name DOS does not
// accept is refused.
TEST_F(CommandLineTest, RedirectionPipesAndVariablesAreOrdinaryCharacters) {
  WriteFile(dist / "GUIDE.DOC", "guide");
  const Lines refused = {"GUIDE.DOC", "Cannot copy GUIDE.DOC - invalid character in a DOS name",
                         "        0 file(s) copied"};
  const struct {
    std::string_view line;
    Lines output;
    Lines distFiles;  // what the start folder then holds
  } cases[] = {
      {"COPY GUIDE.DOC OUT>NUL", refused, {"GUIDE.DOC"}},
      {"COPY GUIDE.DOC A|B", refused, {"GUIDE.DOC"}},
      {"COPY GUIDE.DOC A&B", {"GUIDE.DOC", "        1 file(s) copied"}, {"A&B", "GUIDE.DOC"}},
      {"COPY %SOURCE% C:\\",
       {"File not found - %SOURCE%", "        0 file(s) copied"},
       {"GUIDE.DOC"}},
      {"COPY GUIDE.DOC C:\\ | DEL", {"Too many parameters - |"}, {"GUIDE.DOC"}},
      {"COPY GUIDE.DOC B;DEL&X", refused, {"GUIDE.DOC"}},
      {"ECHO hello > OUT.TXT", {"Bad command or file name"}, {"GUIDE.DOC"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (const std::string& name : TreeOf(dist.path())) {
      if (name != "GUIDE.DOC") fs::remove(dist / name);
    }
    EXPECT_EQ(Run(c.line).lines, c.output);
    EXPECT_EQ(TreeOf(dist.path()), c.distFiles);
  }
  EXPECT_TRUE(fs::is_empty(driveC.path()));
}

TEST_F(CommandLineTest, AnEmptyLineDoesNothing) {
  const CommandResult result = Run("  ");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.lines.empty());
}

}  // namespace
}  // namespace krx::test
