// The installer's quiet tests FileExists and DirectoryExists.
#include <gtest/gtest.h>

#include "tests/dos/dos_fixture.h"

namespace krx::dos {
namespace {

// The answers FileExists and DirectoryExists should give for one path, in a world whose current
// directory is C:\.
struct ExistsCase {
  std::string path;
  bool fileExists;
  bool directoryExists;
};

class ExistsTest : public DosTest, public ::testing::WithParamInterface<ExistsCase> {};

// C: holds Kit\Sub, Kit\File.exe, .Hidden\, Guide.txt and the hidden .guide.doc; the current
// directory is C:\.
TEST_P(ExistsTest, AnswersAsTheInstallerExpects) {
  Folder("Kit/Sub");
  File("Kit/File.exe");
  Folder(".Hidden");
  File("Guide.txt");
  File(".guide.doc");
  DosWorld world = World();
  const ExistsCase& test = GetParam();
  EXPECT_EQ(FileExists(world, test.path), test.fileExists) << "FileExists " << test.path;
  EXPECT_EQ(DirectoryExists(world, test.path), test.directoryExists)
      << "DirectoryExists " << test.path;
}

// A trailing backslash makes DirectoryExists false, except on a root, and "C:" alone is false.
// Wildcards count: "K*" matches the Kit folder, and "*.DOC" matches the hidden .guide.doc. An
// unmounted Q: gives false, and the virtual Z: holds COMMAND.COM.
const ExistsCase kExistsCases[] = {
    ExistsCase{"", false, false},
    ExistsCase{"\\", false, true},
    ExistsCase{"C:\\", false, true},
    ExistsCase{"c:\\", false, true},
    ExistsCase{"C:x", false, true},  // three characters: only the drive counts
    ExistsCase{"Q:\\", false, false},
    ExistsCase{"Z:\\", false, true},
    ExistsCase{"C:", false, false},
    ExistsCase{"KIT", false, true},
    ExistsCase{"C:\\KIT", false, true},
    ExistsCase{"C:\\KIT\\", false, false},
    ExistsCase{"\\kit\\sub", false, true},
    ExistsCase{"kit\\sub\\", false, false},
    ExistsCase{".HIDDEN", false, true},
    ExistsCase{"K*", false, true},
    ExistsCase{"GUIDE.TXT", true, false},
    ExistsCase{"guide.txt", true, false},
    ExistsCase{"*.DOC", true, false},  // the only match is hidden
    ExistsCase{"KIT\\FILE.EXE", true, false},
    ExistsCase{"C:\\KIT\\*.EXE", true, false},
    ExistsCase{"KIT\\*.COM", false, false},
    ExistsCase{"NOPE\\*.*", false, false},
    ExistsCase{"C:\\NOPE", false, false},
    ExistsCase{"Q:\\X.TXT", false, false},
    ExistsCase{"Z:\\COMMAND.COM", true, false},
};

INSTANTIATE_TEST_SUITE_P(Paths, ExistsTest, ::testing::ValuesIn(kExistsCases));

// The world is built before its A: folder is removed, and afterwards the root test, "A:\" and a
// wildcard file search all answer false. The drive's folder is looked at on each call, not just
// when the world starts.
TEST_F(DosTest, TheRootTestNeedsAValidCurrentDrive) {
  const fs::path gone = tmp / "gone";
  fs::create_directory(gone);
  DosWorld world = World(gone);  // not inside C:, so A: is mounted there
  ASSERT_EQ(world.CurrentDrive(), 'A');
  EXPECT_TRUE(DirectoryExists(world, "\\"));
  fs::remove(gone);
  EXPECT_FALSE(DirectoryExists(world, "\\"));
  EXPECT_FALSE(DirectoryExists(world, "A:\\"));
  EXPECT_FALSE(FileExists(world, "*.*"));
}

}  // namespace
}  // namespace krx::dos
