// The text channel: line ends, Ctrl-Z, positions, and lines longer than a block.
#include <gtest/gtest.h>

#include <vector>

#include "dos/read_only_file.h"
#include "tests/support/reference_reader.h"
#include "tests/support/temp_dir.h"
#include "tests/view/fixture_files.h"
#include "view/file_channel.h"

namespace krx::view {
namespace {

using krx::test::TempDir;
using krx::test::WriteFile;
using test::NumberedLines;
using test::RandomText;
using test::ReferenceText;

// Sizes of 1, 2, 3 and 7 bytes put CR, LF, CR LF pairs and Ctrl-Z on both sides of a block edge,
// and 64 is shorter than the 200-byte line below, so one line spans several blocks.
constexpr size_t kBlockSizes[] = {1, 2, 3, 7, 64, kDefaultBlockSize};

// One line as the channel gave it, with the 1-based text position it began at.
struct LineRead {
  int64_t startsAt;
  std::string text;  // trailing fill blanks removed
  bool operator==(const LineRead&) const = default;
};

// A line of only blanks becomes empty: find_last_not_of gives npos, npos + 1 wraps to 0, and
// everything is erased. Blanks the file itself holds at a line end are cut with the fill.
std::string Trimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// Every line to the end of the text, as the page drawer reads them.
std::vector<LineRead> ReadAllLines(TextChannel& text) {
  std::vector<LineRead> lines;
  std::string line;
  while (!text.AtEndOfText()) {
    // Taken before the read, so it is the position of the line's first byte, not of the next line.
    const int64_t startsAt = text.TextPosition();
    text.ReadTextLine(line);
    // Every line comes back filled or cut to kLineWidth, whatever its length in the file.
    EXPECT_EQ(line.size(), kLineWidth);
    lines.push_back({startsAt, Trimmed(line)});
  }
  return lines;
}

struct LineCase {
  std::string name;
  std::string file;
  std::vector<LineRead> lines;
  // One past the last byte read: "AB\r\nCD\r\n" ends at 9, the empty file at 1, and "AB" then
  // Ctrl-Z ends at 4, one past the Ctrl-Z at 3.
  int64_t endsAt;  // the text position once the end of the text was seen
};

TEST(TextChannelTest, ReadsLinesByTheirEndsInEveryBlockSize) {
  const std::string longLine(200, 'x');
  // In "long line" the 200 x's give only 80 characters, and "next" starts at 203, after 200 x's
  // and the CR LF; in "lone CR ends a line" the CR at 5 followed by LF at 6 ends an empty line.
  const std::vector<LineCase> cases = {
      {"crlf", "AB\r\nCD\r\n", {{1, "AB"}, {5, "CD"}}, 9},
      {"no final end", "AB\r\nCD", {{1, "AB"}, {5, "CD"}}, 7},
      {"lone LF is a character", "A\nB\nC\n", {{1, "A\nB\nC\n"}}, 7},
      {"lone CR ends a line", "A\rB\r\r\n", {{1, "A"}, {3, "B"}, {5, ""}}, 7},
      {"only one LF after CR", "A\r\n\nB\r\n", {{1, "A"}, {4, "\nB"}}, 8},
      {"ctrl-z ends the text",
       "AB\x1A"
       "CD\r\n",
       {{1, "AB"}},
       4},
      {"ctrl-z after a line end", "AB\r\n\x1A", {{1, "AB"}}, 6},
      {"empty", "", {}, 1},
      {"long line", longLine + "\r\nnext\r\n", {{1, std::string(80, 'x')}, {203, "next"}}, 209},
      {"form feed is kept",
       "A\x0C"
       "B\r\n",
       {{1,
         "A\x0C"
         "B"}},
       6},
  };
  TempDir dir;
  for (const LineCase& c : cases) {
    WriteFile(dir / "f", c.file);
    for (size_t blockSize : kBlockSizes) {
      SCOPED_TRACE(c.name + ", block " + std::to_string(blockSize));
      TextChannel text(blockSize);
      ASSERT_TRUE(text.Open(dos::OpenHostFile(dir / "f")));
      // Length counts every byte of the file, those after a Ctrl-Z included.
      EXPECT_EQ(text.Length(), static_cast<int64_t>(c.file.size()));
      EXPECT_EQ(ReadAllLines(text), c.lines);
      EXPECT_EQ(text.TextPosition(), c.endsAt);
    }
  }
}

TEST(TextChannelTest, ReadsFromAnyPositionAsTheByteByByteReadingDoes) {
  TempDir dir;
  // The alphabet holds CR, LF, CR CR, Ctrl-Z and form feed among letters, so random start
  // positions fall inside pairs, on Ctrl-Z and just after it.
  const std::string file = RandomText(3000, "ab \r\r\n\n\x1A\x0Cxyzxyzxyzxyzxyz", 7);
  WriteFile(dir / "f", file);
  for (size_t blockSize : {size_t{1}, size_t{5}, size_t{64}}) {
    TextChannel text(blockSize);
    ASSERT_TRUE(text.Open(dos::OpenHostFile(dir / "f")));
    std::string line;
    // Jumps back and forth through the file.
    for (int64_t start = 1; start <= static_cast<int64_t>(file.size()) + 1; start += 37) {
      for (int64_t at : {start, start / 2 + 1, start + 1}) {
        SCOPED_TRACE("block " + std::to_string(blockSize) + ", at " + std::to_string(at));
        text.SetTextPosition(at);
        ReferenceText reference(file, at);
        // Up to three lines from each position, with the position checked against the reference
        // before and after every read.
        for (int i = 0; i < 3; ++i) {
          const bool atEnd = reference.AtEnd();
          ASSERT_EQ(text.AtEndOfText(), atEnd);
          ASSERT_EQ(text.TextPosition(), reference.position());
          if (atEnd) break;
          text.ReadTextLine(line);
          ASSERT_EQ(line, reference.ReadLine());
          ASSERT_EQ(text.TextPosition(), reference.position());
        }
      }
    }
  }
}

TEST(TextChannelTest, AFileThatCannotBeOpenedReadsAsEmpty) {
  TempDir dir;
  TextChannel text;
  EXPECT_FALSE(text.Open(dos::OpenHostFile(dir / "missing")));
  EXPECT_EQ(text.Length(), 0);
  EXPECT_TRUE(text.AtEndOfText());
  ByteChannel bytes;
  EXPECT_FALSE(bytes.Open(dos::OpenHostFile(dir / "missing")));
  char byte = 0;
  EXPECT_EQ(bytes.ReadBytesAt(1, std::span(&byte, 1)), 0u);
}

TEST(TextChannelTest, AFileThatShrankWhileShownReadsToItsNewEnd) {
  TempDir dir;
  WriteFile(dir / "f", NumberedLines(100));
  TextChannel text(16);
  ASSERT_TRUE(text.Open(dos::OpenHostFile(dir / "f")));
  std::string line;
  // This read loads a 16-byte block before the file shrinks, so the later checks see the new
  // 20-byte length, not what was read then.
  text.ReadTextLine(line);
  std::filesystem::resize_file(dir / "f", 20);
  EXPECT_EQ(text.Length(), 20);
  text.SetTextPosition(500);
  EXPECT_TRUE(text.AtEndOfText());
  text.SetTextPosition(17);
  EXPECT_FALSE(text.AtEndOfText());
  text.ReadTextLine(line);
  EXPECT_EQ(Trimmed(line), "Line");
  EXPECT_TRUE(text.AtEndOfText());
}

}  // namespace
}  // namespace krx::view
