// COPY: wildcards into a folder, onto a file, and what it refuses.
#include <filesystem>

#include "tests/shell/shell_fixture.h"
#include "tests/support/file_size_limit.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The dot-named file and the FOLDER.DOC directory also match *.DOC. The expected output shows that
// COPY passes over both of them.
class CopyTest : public ShellFixture {
 protected:
  void SetUp() override {
    WriteFile(dist / "GUIDE1.DOC", "first guide");
    WriteFile(dist / "GUIDE2.DOC", "second guide");
    WriteFile(dist / "NOTES.TXT", "notes");
    WriteFile(dist / ".SECRET.DOC", "hidden");
    fs::create_directories(dist / "FOLDER.DOC");
    fs::create_directories(driveC / "LOG-KRX");
  }
};

// Matching ignores case, as the lower-case line shows, and names are echoed with the source prefix
// that was typed. "C:" alone copies into the root. Several sources onto a file name, a wildcard in
// the target, and the read-only Z: are all refused with status 1 and a count of 0.
TEST_F(CopyTest, CopiesAsDosDoes) {
  const struct {
    std::string_view line;
    Lines output;
    int status;
    Lines driveC;  // what drive C: then holds
  } cases[] = {
      {"COPY *.DOC C:\\LOG-KRX",
       {"GUIDE1.DOC", "GUIDE2.DOC", "        2 file(s) copied"},
       0,
       {"LOG-KRX", "LOG-KRX/GUIDE1.DOC", "LOG-KRX/GUIDE2.DOC"}},
      {"copy A:\\*.doc c:\\log-krx\\",
       {"A:\\GUIDE1.DOC", "A:\\GUIDE2.DOC", "        2 file(s) copied"},
       0,
       {"LOG-KRX", "LOG-KRX/GUIDE1.DOC", "LOG-KRX/GUIDE2.DOC"}},
      {"COPY GUIDE?.DOC C:",
       {"GUIDE1.DOC", "GUIDE2.DOC", "        2 file(s) copied"},
       0,
       {"GUIDE1.DOC", "GUIDE2.DOC", "LOG-KRX"}},
      {"COPY NOTES.TXT C:\\LOG-KRX\\README.TXT",
       {"NOTES.TXT", "        1 file(s) copied"},
       0,
       {"LOG-KRX", "LOG-KRX/README.TXT"}},
      {"COPY *.XYZ C:\\LOG-KRX",
       {"File not found - *.XYZ", "        0 file(s) copied"},
       1,
       {"LOG-KRX"}},
      {"COPY *.DOC C:\\LOG-KRX\\ONE.DOC",
       {"Cannot copy several files onto one file - C:\\LOG-KRX\\ONE.DOC",
        "        0 file(s) copied"},
       1,
       {"LOG-KRX"}},
      {"COPY *.DOC C:\\NOPE\\",
       {"Path not found - C:\\NOPE\\", "        0 file(s) copied"},
       1,
       {"LOG-KRX"}},
      // The virtual drive Z: takes no writes, into a folder or onto a file.
      {"COPY *.DOC Z:\\", {"Access denied - Z:\\", "        0 file(s) copied"}, 1, {"LOG-KRX"}},
      {"COPY NOTES.TXT Z:\\NEW.TXT",
       {"Access denied - Z:\\NEW.TXT", "        0 file(s) copied"},
       1,
       {"LOG-KRX"}},
      {"COPY NOTES.TXT C:\\LOG*",
       {"NOTES.TXT", "Cannot copy NOTES.TXT - invalid character in a DOS name",
        "        0 file(s) copied"},
       1,
       {"LOG-KRX"}},
      {"COPY", {"Required parameter missing"}, 1, {"LOG-KRX"}},
      {"COPY *.DOC C:\\LOG-KRX EXTRA", {"Too many parameters - EXTRA"}, 1, {"LOG-KRX"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Drive C: is reset to just LOG-KRX so that every case starts from the same tree.
    fs::remove_all(driveC.path());
    fs::create_directories(driveC / "LOG-KRX");

    const CommandResult result = Run(c.line);

    EXPECT_EQ(result.lines, c.output);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(TreeOf(driveC.path()), c.driveC);
  }
}

// The existing "guide1.doc" is overwritten in place rather than joined by a second "GUIDE1.DOC",
// and it keeps its lower-case name.
TEST_F(CopyTest, ExistingFilesAreReplacedUnderTheirOwnNames) {
  WriteFile(driveC / "LOG-KRX" / "guide1.doc", "old guide");

  EXPECT_EQ(Run("COPY *.DOC C:\\LOG-KRX").status, 0);
  EXPECT_EQ(Run("COPY NOTES.TXT C:\\LOG-KRX\\GUIDE2.DOC").status, 0);

  EXPECT_EQ(TreeOf(driveC / "LOG-KRX"), (Lines{"GUIDE2.DOC", "guide1.doc"}));
  EXPECT_EQ(ReadFile(driveC / "LOG-KRX" / "guide1.doc"), "first guide");
  EXPECT_EQ(ReadFile(driveC / "LOG-KRX" / "GUIDE2.DOC"), "notes");
}

TEST_F(CopyTest, ACopyKeepsItsSourcesTime) {
  // The source is dated 400 days back, so a copy that took the current time would fail the
  // comparison.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  fs::last_write_time(dist / "GUIDE1.DOC", old);

  EXPECT_EQ(Run("COPY GUIDE1.DOC C:\\LOG-KRX").status, 0);

  EXPECT_EQ(fs::last_write_time(driveC / "LOG-KRX" / "GUIDE1.DOC"), old);
}

// Run's second argument is called during the copy. Throwing from it must end the command and leave
// no partial 1 MiB file behind.
TEST_F(CopyTest, AnEndAskedForInsideAFileDropsThatCopy) {
  struct Ended {};
  WriteFile(dist / "BIG.DAT", std::string(1 << 20, 'x'));
  const auto endAtOnce = [] { throw Ended{}; };

  EXPECT_THROW(Run("COPY BIG.DAT C:\\LOG-KRX", endAtOnce), Ended);

  EXPECT_EQ(TreeOf(driveC / "LOG-KRX"), Lines{});
}

TEST_F(CopyTest, AFileIsNeverCopiedOntoItself) {
  for (std::string_view line :
       {"COPY GUIDE1.DOC A:\\", "COPY GUIDE1.DOC guide1.doc", "COPY *.DOC"}) {
    SCOPED_TRACE(line);
    const CommandResult result = Run(line);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(HasLine(result.lines, "File cannot be copied onto itself"));
    EXPECT_EQ(result.lines.back(), "        0 file(s) copied");
    EXPECT_EQ(ReadFile(dist / "GUIDE1.DOC"), "first guide");
  }
}

// A copy that fails half-way (here: the file size limit) leaves the old file as it was.
TEST_F(CopyTest, AFailedCopyLeavesTheOldFile) {
  // The source is 200000 bytes, twice the 100000-byte limit set below. The limit lives only inside
  // the lambda, so it is lifted before the checks read files.
  WriteFile(dist / "BIG.DAT", std::string(200000, 'x'));
  WriteFile(driveC / "LOG-KRX" / "BIG.DAT", "old");
  const CommandResult result = [&] {
    FileSizeLimit limit(100000);
    return Run("COPY BIG.DAT C:\\LOG-KRX");
  }();
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(HasLineContaining(result.lines, "Cannot copy BIG.DAT - "));
  EXPECT_EQ(result.lines.back(), "        0 file(s) copied");
  EXPECT_EQ(ReadFile(driveC / "LOG-KRX" / "BIG.DAT"), "old");
}

}  // namespace
}  // namespace krx::test
