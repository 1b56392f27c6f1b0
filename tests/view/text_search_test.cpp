// The search: the first 80 characters of each line, upper-cased and filled with blanks, are
// compared; the block search must give what the line-by-line reading gives.
#include <gtest/gtest.h>

#include <vector>

#include "dos/read_only_file.h"
#include "tests/support/reference_reader.h"
#include "tests/support/temp_dir.h"
#include "tests/view/fixture_files.h"
#include "view/search.h"

namespace krx::view {
namespace {

using krx::test::TempDir;
using krx::test::WriteFile;
using test::NumberedLines;
using test::RandomText;
using test::ReferenceSearch;

// position is where the search ended: the start of the matching line, or one past the last byte
// when nothing matched; column is the 1-based column of the match, 0 when none.
struct SearchCase {
  std::string name;
  std::string file;
  int64_t start;
  std::string pattern;  // upper case, as the viewer stores it
  int64_t position;
  int column;
};

// line40 is the position just after 39 numbered lines; "say Hello\r\n" is 11 bytes, so line40 + 11
// starts the next line. "the end" fills columns 1 to 7, so "END" and 73 blanks reach column 80
// exactly, while 74 blanks would need column 81 and find nothing, ending at 10, one past the 9
// bytes.
TEST(TextSearchTest, FindsTheFirstLineHoldingTheTextWithinItsFirst80Characters) {
  const std::string lines = NumberedLines(60);
  const std::string hello = NumberedLines(39) + "say Hello\r\nhello again\r\n";
  const int64_t line40 = static_cast<int64_t>(NumberedLines(39).size()) + 1;
  const std::string pastColumn80 = std::string(80, '.') + "END\r\nx\r\n";
  const std::string column78 = std::string(77, '.') + "END\r\n";
  // The search stops at 7, where the Ctrl-Z lies. "[x]" does not match "{X}", since only letters
  // change case, and the hit is the line at 6. In "column 81 is past the line", Z lies at 4 + 80
  // and the search ends at 87, one past 86 bytes.
  const std::vector<SearchCase> cases = {
      {"found, lower case in the file", hello, 1, "HELLO", line40, 5},
      {"from the line after", hello, line40 + 11, "HELLO", line40 + 11, 1},
      {"not found runs to the end", lines, 1, "NOWHERE", static_cast<int64_t>(lines.size()) + 1, 0},
      {"empty text at column 1 of the first line", lines, 1, "", 1, 1},
      {"empty file", "", 1, "X", 1, 0},
      {"fill blanks match trailing blanks", "the end\r\nmore\r\n", 1, "END ", 1, 5},
      {"fill blanks to column 80", "the end\r\n", 1, "END" + std::string(73, ' '), 1, 5},
      {"fill blanks stop at column 80", "the end\r\n", 1, "END" + std::string(74, ' '), 10, 0},
      {"blanks only", "abc\r\n" + std::string(79, 'x') + "\r\n", 1, "  ", 1, 4},
      {"text beyond column 80", pastColumn80, 1, "END",
       static_cast<int64_t>(pastColumn80.size()) + 1, 0},
      {"ending in column 80", column78, 1, "END", 1, 78},
      {"column 80 after a CR LF", "x\r\n" + std::string(79, '.') + "Z\r\n", 1, "Z", 4, 80},
      {"column 80 after a lone CR", "x\r" + std::string(79, '.') + "Z\r", 1, "Z", 3, 80},
      {"column 81 is past the line", "x\r\n" + std::string(80, '.') + "Z\r\n", 1, "Z", 87, 0},
      {"longer than 80", lines, 1, std::string(81, 'L'), static_cast<int64_t>(lines.size()) + 1, 0},
      {"the form feed counts as a column", "\x0CHello\r\n", 1, "HELLO", 1, 2},
      {"ctrl-z ends the search before it", "ab\r\ncd\x1AHello\r\n", 1, "HELLO", 7, 0},
      {"lone LF inside a line", "ab\ncd\r\n", 1, "B\nC", 1, 2},
      {"the LF after a CR is no text", "ab\r\ncd\r\n", 1, "\nC", 9, 0},
      {"letters only are folded", "[x]\r\n{x}\r\n", 1, "{X}", 6, 1},
  };
  TempDir dir;
  for (const SearchCase& c : cases) {
    WriteFile(dir / "f", c.file);
    // Each case is checked against the reference search as well, so these numbers also pin the
    // line-by-line reading the next test compares with.
    for (size_t blockSize : {size_t{1}, size_t{3}, size_t{100}, kDefaultBlockSize}) {
      SCOPED_TRACE(c.name + ", block " + std::to_string(blockSize));
      TextChannel text(blockSize);
      ASSERT_TRUE(text.Open(dos::OpenHostFile(dir / "f")));
      const SearchResult found = SearchText(text, c.start, c.pattern);
      EXPECT_EQ(found.position, c.position);
      EXPECT_EQ(found.matchColumn, c.column);
      const test::ReferenceMatch reference = ReferenceSearch(c.file, c.start, c.pattern);
      EXPECT_EQ(reference.position, c.position);
      EXPECT_EQ(reference.column, c.column);
    }
  }
}

// Patterns cut from the text itself, with and without trailing blanks, so that matches near
// line starts, line ends, column 80 and block edges are all tried.
std::vector<std::string> PatternsFrom(const std::string& file, unsigned seed) {
  std::mt19937 random(seed);
  // Four fixed patterns, "ZZZZ" among them, then 40 cut from random places; the fixed seed gives
  // the same patterns on every run.
  std::vector<std::string> patterns = {"A", "AB", " ", "ZZZZ"};
  for (int i = 0; i < 40; ++i) {
    const size_t at = random() % file.size();
    const size_t length = 1 + random() % 12;
    // substr stops at the end of the file, so a pattern cut near the end can be shorter than
    // `length`.
    std::string pattern = test::UpperCased(file.substr(at, length));
    // Every third pattern gets 1 to 3 blanks, which can only match a line end through the fill up
    // to column 80.
    if (i % 3 == 0) pattern += std::string(1 + random() % 3, ' ');
    patterns.push_back(pattern);
  }
  return patterns;
}

TEST(TextSearchTest, BlockSearchAgreesWithTheLineByLineReading) {
  struct Mix {
    std::string name;
    std::string file;
  };
  std::string longLines;
  // Lengths on both sides of 80, plus 0 and 3, so that matches meet column 80 and the fill after
  // it; each length is its own seed, so a length always gives the same text.
  for (int length : {79, 80, 81, 82, 160, 200, 3, 0, 78}) {
    longLines += RandomText(static_cast<size_t>(length), "abAB ", static_cast<unsigned>(length));
    longLines += "\r\n";
  }
  const std::vector<Mix> mixes = {
      {"short lines", RandomText(2000, "aAbB \r\n\r\n", 1)},
      {"long lines", RandomText(6000, "aAbBcCdD \r", 2)},
      {"line ends of every kind", RandomText(3000, "ab AB\r\n\n\r\x0C", 3)},
      {"with ctrl-z", RandomText(3000, "ab AB\r\n\r\n\x1A", 4)},
      {"lines around 80", longLines + longLines},
  };
  TempDir dir;
  for (const Mix& mix : mixes) {
    WriteFile(dir / "f", mix.file);
    const std::vector<std::string> patterns = PatternsFrom(mix.file, 5);
    // Block sizes of 5 and 61 put block edges inside lines and CR LF pairs at ever-shifting
    // places.
    for (size_t blockSize : {size_t{5}, size_t{61}, size_t{300}}) {
      TextChannel text(blockSize);
      ASSERT_TRUE(text.Open(dos::OpenHostFile(dir / "f")));
      // Starts step by 293 from 1, landing mid-line as well as on line starts.
      for (int64_t start = 1; start <= static_cast<int64_t>(mix.file.size()) + 1; start += 293) {
        for (const std::string& pattern : patterns) {
          const test::ReferenceMatch expected = ReferenceSearch(mix.file, start, pattern);
          const SearchResult found = SearchText(text, start, pattern);
          ASSERT_EQ(found.position, expected.position)
              << mix.name << ", block " << blockSize << ", from " << start << ", \"" << pattern
              << '"';
          ASSERT_EQ(found.matchColumn, expected.column)
              << mix.name << ", block " << blockSize << ", from " << start << ", \"" << pattern
              << '"';
        }
      }
    }
  }
}

}  // namespace
}  // namespace krx::view
