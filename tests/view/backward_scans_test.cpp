// The backward scans read in blocks and end exactly where the byte-by-byte scans end.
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

struct ScanFile {
  std::string name;
  std::string bytes;
};

std::vector<ScanFile> ScanFiles() {
  return {
      {"crlf, 70 lines", NumberedLines(70)},
      {"crlf without the final end", NumberedLines(70, "\r\n", false)},
      {"lf only", NumberedLines(70, "\n")},
      {"cr only", NumberedLines(70, "\r")},
      {"empty", ""},
      {"one byte CR", "\r"},
      {"ten lines", NumberedLines(10)},
      {"crlf with empty lines", "\r\n\r\n\r\nA\r\n\r\n" + NumberedLines(40) + "\r\n\r\n"},
      // Runs of CRs put two CRs into one pair in either parity.
      {"cr runs", RandomText(1500, "a\r\r\r\n", 3)},
      {"sparse crs", RandomText(4000, "abcdefghijklmnopqrstuvwxyz\r\n", 11)},
  };
}

constexpr size_t kBlockSizes[] = {1, 3, 16, kDefaultBlockSize};

TEST(BackwardScansTest, EndWhereTheByteByByteScansEndForEveryPageStart) {
  TempDir dir;
  for (const ScanFile& file : ScanFiles()) {
    WriteFile(dir / "f", file.bytes);
    const auto length = static_cast<int64_t>(file.bytes.size());
    for (size_t blockSize : kBlockSizes) {
      SCOPED_TRACE(file.name + ", block " + std::to_string(blockSize));
      ByteChannel bytes(blockSize);
      ASSERT_TRUE(bytes.Open(dos::OpenHostFile(dir / "f")));
      // Every page start in small files; a stride that still meets every parity in large ones.
      const int64_t stride = length > 1600 ? 7 : 1;
      for (int64_t topPos = 1; topPos <= length + 1; topPos += stride) {
        ASSERT_EQ(PageUpScan(bytes, topPos), test::ReferencePageUpScan(file.bytes, topPos))
            << "PgUp from " << topPos;
        ASSERT_EQ(LineUpScan(bytes, topPos), test::ReferenceLineUpScan(file.bytes, topPos))
            << "Up from " << topPos;
      }
      EXPECT_EQ(EndScan(bytes, length), test::ReferenceEndScan(file.bytes, length));
    }
  }
}

TEST(BackwardScansTest, PageUpCountsAPairHoldingTwoCrsOnce) {
  TempDir dir;
  const auto scan = [&](const std::string& file, int64_t topPos) {
    WriteFile(dir / "f", file);
    ByteChannel bytes(4);
    EXPECT_TRUE(bytes.Open(dos::OpenHostFile(dir / "f")));
    EXPECT_EQ(PageUpScan(bytes, topPos), test::ReferencePageUpScan(file, topPos));
    return PageUpScan(bytes, topPos);
  };
  // Pairs (77,78), (75,76), ... each hold two CRs; the 25th is at 77 - 2 * 24.
  EXPECT_EQ(scan(std::string(80, '\r'), 80), 29);
  EXPECT_EQ(scan(std::string(80, 'a'), 80), 1);
  // 24 line ends above the page are too few: the page begins at the top.
  EXPECT_EQ(scan(NumberedLines(24), static_cast<int64_t>(NumberedLines(24).size()) + 1), 1);
}

TEST(BackwardScansTest, BytesMissingFromAShrunkFileCountAsNoCr) {
  TempDir dir;
  const std::string file = NumberedLines(40);
  WriteFile(dir / "f", file);
  ByteChannel bytes(7);
  ASSERT_TRUE(bytes.Open(dos::OpenHostFile(dir / "f")));
  std::filesystem::resize_file(dir / "f", 100);
  const std::string shrunk = file.substr(0, 100);
  EXPECT_EQ(PageUpScan(bytes, 300), test::ReferencePageUpScan(shrunk, 300));
  EXPECT_EQ(LineUpScan(bytes, 300), test::ReferenceLineUpScan(shrunk, 300));
  EXPECT_EQ(EndScan(bytes, static_cast<int64_t>(file.size())),
            test::ReferenceEndScan(shrunk, static_cast<int64_t>(file.size())));
}

}  // namespace
}  // namespace krx::view
