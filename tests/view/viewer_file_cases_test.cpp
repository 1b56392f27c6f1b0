// Files past 2 GiB, and files that grow, shrink or vanish while they are shown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "dos/read_only_file.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"
#include "tests/view/fixture_files.h"
#include "view/viewer.h"

namespace krx::view {
namespace {

using krx::test::RowTrimmed;
using krx::test::TempDir;
using krx::test::WriteFile;
using test::NumberedLines;

// Keys as the memory backend scripts them, with something done to the file before a key comes.
class HookedBackend : public MemoryBackend {
 public:
  std::function<void(int)> beforeKey;  // given the number of the key about to come, from 1

  void ReadKeys(std::deque<PcKey>& buffer, Nanos timeout) override {
    if (timeout < Nanos(0) && beforeKey) beforeKey(++keysAsked_);
    MemoryBackend::ReadKeys(buffer, timeout);
  }

 private:
  int keysAsked_ = 0;
};

class ChangingFileTest : public ::testing::Test {
 protected:
  ChangingFileTest() { WriteFile(file_, NumberedLines(100)); }

  // Views the file by its host path until the scripted keys run out.
  void Run() {
    const dos::HostSetup host{{{"KRX_DRIVE_C", (dir_ / "c").string()}}, dir_.path()};
    const std::vector<std::string> args = {file_.string()};
    EXPECT_THROW(RunViewer(con, args, host), ScriptExhausted);
  }

  std::string Top() const { return RowTrimmed(con.screen, 1).substr(0, 8); }

  TempDir dir_;
  const std::filesystem::path file_ = dir_ / "a.txt";
  HookedBackend backend;
  Console con{backend};
};

TEST_F(ChangingFileTest, AFileThatShrankBelowThePageShowsItsNewLastPage) {
  for (PcKey key : {keys::PgDn, keys::PgDn, keys::PgDn, keys::PgDn}) backend.Script(key);
  backend.beforeKey = [&](int key) {
    if (key == 4) WriteFile(file_, NumberedLines(10));
  };
  Run();
  EXPECT_EQ(Top(), "Line 1");
  EXPECT_EQ(RowTrimmed(con.screen, 10), "Line 10");
  EXPECT_EQ(RowTrimmed(con.screen, 11), "");
}

TEST_F(ChangingFileTest, AFileThatGrewCanBePagedInto) {
  for (PcKey key : {keys::End, keys::PgDn}) backend.Script(key);
  backend.beforeKey = [&](int key) {
    if (key != 2) return;
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << "Line 101\r\nLine 102\r\n";
  };
  Run();
  EXPECT_EQ(Top(), "Line 101");
  EXPECT_EQ(RowTrimmed(con.screen, 2), "Line 102");
}

TEST_F(ChangingFileTest, AFileRemovedWhileShownStaysReadable) {
  for (PcKey key : {keys::PgDn, keys::End, keys::PgUp}) backend.Script(key);
  backend.beforeKey = [&](int key) {
    if (key == 1) std::filesystem::remove(file_);
  };
  Run();
  EXPECT_EQ(Top(), "Line 54");
}

// A sparse file: a 3 GiB hole, then 60 numbered lines. The moves and the search near its end
// read only the lines, at positions past 2^31 and 2^32.
TEST(LargeFileTest, MovesAndFindNextPastFourGiB) {
  TempDir dir;
  const std::filesystem::path file = dir / "large.txt";
  constexpr int64_t kHole = int64_t{3} << 30;
  const std::string lines = NumberedLines(60);
  {
    std::ofstream out(file, std::ios::binary);
    out.seekp(kHole);
    out << lines;
  }
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  if (info.st_blocks * 512 > (int64_t{64} << 20)) GTEST_SKIP() << "no sparse files here";

  MemoryBackend backend;
  Console con(backend);
  Viewer viewer(con);
  ASSERT_TRUE(viewer.text.Open(dos::OpenHostFile(file)));
  ASSERT_TRUE(viewer.bytes.Open(dos::OpenHostFile(file)));
  viewer.state.fileLength = viewer.text.Length();
  ASSERT_EQ(viewer.state.fileLength, kHole + static_cast<int64_t>(lines.size()));
  viewer.state.pattern = "LINE 50";
  for (PcKey key : {keys::End, keys::PgUp, keys::Up, keys::F3}) backend.Script(key);
  viewer.text.SetTextPosition(kHole + 1);
  EXPECT_THROW(RunCommandLoop(viewer), ScriptExhausted);
  EXPECT_EQ(RowTrimmed(con.screen, 1), "LINE 50");  // marked
  EXPECT_EQ(viewer.state.topPos, kHole + static_cast<int64_t>(NumberedLines(49).size()) + 1);
}

}  // namespace
}  // namespace krx::view
