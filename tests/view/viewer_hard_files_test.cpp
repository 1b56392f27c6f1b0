// The viewer on files that are hard to show: only line ends, NUL and every other byte value, a
// 100 MB line without a line end, and a file that changes between two pages.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/read_only_file.h"
#include "tests/view/fixture_files.h"
#include "tests/view/viewer_fixture.h"
#include "view/draw_page.h"
#include "view/status_overlay.h"

namespace krx::view {
namespace {

using test::kStillRunning;

// Bytes `from` to `to` in ascending order.
std::string ByteRun(int from, int to) {
  std::string bytes;
  for (int byte = from; byte <= to; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The most memory this process has held so far, in bytes.
int64_t PeakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return int64_t{usage.ru_maxrss} * 1024;
}

class HardFilesTest : public test::ViewerFixture {
 protected:
  // Views the file afresh with these keys; the viewer is still running when they are used up.
  void View(std::string_view name, std::initializer_list<PcKey> keys) {
    backend = MemoryBackend();
    con = Console(backend);
    Keys(keys);
    EXPECT_EQ(Run({std::string(name)}), kStillRunning);
  }

  // Rows 1 to 24 show these texts (the rest blank) in the text colour; row 1 is compared left of
  // where the name tag may stand.
  void ExpectPage(const std::vector<std::string>& rows) const {
    for (int row = 1; row <= kPageRows; ++row) {
      std::string expected = row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
      expected.resize(kLineWidth, ' ');
      const size_t width = row == 1 ? 60 : kLineWidth;
      EXPECT_EQ(Row(row).substr(0, width), expected.substr(0, width)) << "row " << row;
      EXPECT_TRUE(RowAttrIs(row, kColourTextAttr, 1, static_cast<int>(width)));
    }
    EXPECT_EQ(Row(kStatusRow), kStatusText);
  }
};

TEST_F(HardFilesTest, EveryByteValueShowsAsItself) {
  // Four lines of 64 ascending byte values. In the first, the form feed (12) drops what came
  // before it, the CR (13) ends the line and the Ctrl-Z (26) ends the text; after it the rest
  // shows byte for byte, the control bytes as their glyphs.
  WriteFile("ALL.BIN", ByteRun(0, 63) + "\r\n" + ByteRun(64, 127) + "\r\n" + ByteRun(128, 191) +
                           "\r\n" + ByteRun(192, 255) + "\r\n");
  View("ALL.BIN", {});
  ExpectPage({"", ByteRun(14, 25)});

  View("ALL.BIN", {keys::PgDn});
  ExpectPage({ByteRun(27, 63), ByteRun(64, 127), ByteRun(128, 191), ByteRun(192, 255)});
}

TEST_F(HardFilesTest, NulBytesAndFilesOfLineEndsOnly) {
  const struct {
    std::string name;
    std::string file;
    std::vector<std::string> rows;
  } cases[] = {
      {"NUL bytes",
       std::string("A\0B\r\n\0\0\0\r\n", 10),
       {std::string("A\0B", 3), std::string(3, '\0')}},
      {"only CRs", std::string(1000, '\r'), {}},
      {"only CR LF pairs", Repeated("\r\n", 500), {}},
      {"only LFs: one line", std::string(1000, '\n'), {std::string(80, '\n')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("ODD.TXT", c.file);
    // Every move, then back to the top: the first page again, and the viewer still running.
    View("ODD.TXT",
         {keys::PgDn, keys::End, keys::PgUp, keys::Up, keys::Down, keys::PgDn, keys::Home});
    ExpectPage(c.rows);
  }
}

// A 100 MB line: its first 80 characters are shown, every move and a search go through it, and
// memory never holds it.
TEST_F(HardFilesTest, AHundredMegabyteLineWithoutALineEnd) {
  constexpr int64_t kLength = int64_t{100} << 20;
  const std::filesystem::path file = PathOf("BIG.TXT");
  WriteFile("BIG.TXT", "START");
  std::filesystem::resize_file(file, kLength - 3);  // a hole reads as NUL bytes
  std::ofstream(file, std::ios::binary | std::ios::app) << "END";
  const int64_t peakBefore = PeakMemory();

  View("BIG.TXT", {keys::PgDn, keys::End, keys::PgUp, keys::Down, CharKey('f'), CharKey('E'),
                   CharKey('N'), CharKey('D'), keys::Enter, CharKey('n')});
  ExpectPage({"START" + std::string(75, '\0')});
  EXPECT_LT(PeakMemory() - peakBefore, kLength / 4);
}

// The page after the last one (PgDn, Enter) is read from the file as it is now, like every page.
TEST_F(HardFilesTest, APageThatFollowsOnShowsTheFileAsItIsNow) {
  WriteFile("A.TXT", test::NumberedLines(100));
  Viewer viewer(con);
  ASSERT_TRUE(viewer.text.Open(dos::OpenHostFile(PathOf("A.TXT"))));
  viewer.state.textAttr = kColourTextAttr;
  viewer.text.SetTextPosition(1);
  DrawPage(viewer);
  EXPECT_EQ(RowTrimmed(1), "Line 1");

  std::string upper = test::NumberedLines(100);
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  WriteFile("A.TXT", upper);  // the same length, other text
  DrawPage(viewer);
  EXPECT_EQ(RowTrimmed(1), "LINE 25");
  EXPECT_EQ(RowTrimmed(24), "LINE 48");
}

}  // namespace
}  // namespace krx::view
