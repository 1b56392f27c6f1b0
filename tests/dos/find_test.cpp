// Directory search: attribute filters, order, the virtual drive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/dos/dos_fixture.h"
#include "tests/support/host_path_of.h"

namespace krx::dos {
namespace {

// Keeps only the names, so whole results can be compared in order.
std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  return names;
}

// A mask passed to Find, and the names it should return, sorted.
struct FilterCase {
  uint8_t attrMask;
  std::vector<std::string> names;
};

class FindFilterTest : public DosTest, public ::testing::WithParamInterface<FilterCase> {};

// A.DOC ordinary, RO.DOC read-only, .HIDDEN.DOC hidden, SUB.DOC a directory.
TEST_P(FindFilterTest, IncludesSpecialEntriesOnlyWithTheirBit) {
  File("A.DOC");
  File("RO.DOC");
  // Taking away the write bits is what makes RO.DOC read-only, and the leading dot is what makes
  // .HIDDEN.DOC hidden.
  fs::permissions(c / "RO.DOC", fs::perms::owner_read | fs::perms::group_read);
  File(".HIDDEN.DOC");
  Folder("SUB.DOC");
  EXPECT_EQ(Names(World().Find("*.DOC", GetParam().attrMask)), GetParam().names);
}

// Ordinary and read-only files come back under any mask, 0 included. Hidden entries need kHidden
// and directories need kDirectory, and kSystem adds nothing here. Sorting puts ".HIDDEN.DOC"
// first.
INSTANTIATE_TEST_SUITE_P(Masks, FindFilterTest,
                         ::testing::Values(FilterCase{0, {"A.DOC", "RO.DOC"}},
                                           FilterCase{kReadOnly, {"A.DOC", "RO.DOC"}},
                                           FilterCase{kHidden, {".HIDDEN.DOC", "A.DOC", "RO.DOC"}},
                                           FilterCase{kSystem, {"A.DOC", "RO.DOC"}},
                                           FilterCase{kDirectory, {"A.DOC", "RO.DOC", "SUB.DOC"}},
                                           FilterCase{
                                               kHidden | kSystem | kDirectory,
                                               {".HIDDEN.DOC", "A.DOC", "RO.DOC", "SUB.DOC"}}));

TEST_F(DosTest, FindReportsAttributesSizeAndHostPath) {
  File("A.DOC", "12345");
  File("RO.DOC");
  fs::permissions(c / "RO.DOC", fs::perms::owner_read);
  File(".HIDDEN.DOC");
  Folder("SUB.DOC");
  const auto found = World().Find("*.DOC", kHidden | kDirectory);
  ASSERT_EQ(found.size(), 4u);
  // In sorted order the four entries are .HIDDEN.DOC, A.DOC, RO.DOC and SUB.DOC. Each has exactly
  // one attribute bit or none, A.DOC's size is its 5 bytes, and its host path is the file under c.
  EXPECT_EQ(found[0].attr, kHidden);
  EXPECT_EQ(found[1].attr, 0);
  EXPECT_EQ(found[1].size, 5u);
  EXPECT_EQ(HostPathOf(found[1]), c / "A.DOC");
  EXPECT_EQ(found[2].attr, kReadOnly);
  EXPECT_EQ(found[3].attr, kDirectory);
}

TEST_F(DosTest, FindSortsByNameIgnoringCaseAndKeepsTheHostsCase) {
  File("b.txt");
  File("C.TXT");
  File("a.TXT");
  File("Readme");
  // Sorting ignores case ("a.TXT", "b.txt", "C.TXT"), and a name with no extension still matches
  // "*.*".
  EXPECT_EQ(Names(World().Find("*.*", 0)),
            (std::vector<std::string>{"a.TXT", "b.txt", "C.TXT", "Readme"}));
}

TEST_F(DosTest, FindNeverListsDotEntriesOrSpecialFiles) {
  Folder("Kit/Inner");
  File("Kit/X.TXT");
  ASSERT_EQ(mkfifo((c / "Kit" / "PIPE").c_str(), 0644), 0);
  DosWorld world = World(c / "Kit");
  EXPECT_EQ(Names(world.Find("*.*", kHidden | kSystem | kDirectory)),
            (std::vector<std::string>{"Inner", "X.TXT"}));
  EXPECT_TRUE(world.Find("C:\\*.*", 0).empty());
}

TEST_F(DosTest, FindSearchesTheFolderItsPatternNames) {
  File("Kit/Docs/LOG.DOC");
  File("Kit/Docs/JR.DOC");
  File("Kit/OTHER.DOC");
  DosWorld world = World();
  // The folder part of the pattern is matched regardless of case, and forward slashes act as
  // separators. A missing folder, a file used as a folder, or a pattern ending in a separator
  // finds nothing.
  EXPECT_EQ(Names(world.Find("kit\\docs\\*.doc", 0)),
            (std::vector<std::string>{"JR.DOC", "LOG.DOC"}));
  EXPECT_EQ(Names(world.Find("C:/KIT/DOCS/LOG.DOC", 0)), (std::vector<std::string>{"LOG.DOC"}));
  EXPECT_TRUE(world.Find("kit\\nothing\\*.doc", 0).empty());
  EXPECT_TRUE(world.Find("kit\\other.doc\\*.*", 0).empty());
  EXPECT_TRUE(world.Find("kit\\docs\\", kDirectory).empty());
}

// Z: lists COMMAND.COM alone, refuses every operation that would change it, and answers the
// drive-relative "z:command.com" too.
TEST_F(DosTest, DriveZHoldsOnlyTheCommandInterpreter) {
  DosWorld world = World();
  const auto found = world.Find("Z:\\*.*", kHidden | kSystem | kDirectory);
  ASSERT_EQ(Names(found), (std::vector<std::string>{"COMMAND.COM"}));
  EXPECT_TRUE(FileExists(world, "Z:\\COMMAND.COM"));
  EXPECT_TRUE(FileExists(world, "z:command.com"));
  EXPECT_FALSE(FileExists(world, "Z:\\OTHER.COM"));
  EXPECT_TRUE(DirectoryExists(world, "Z:\\"));
  EXPECT_THROW(world.WriteTextFile("Z:\\NEW.BAT", {"x"}), DosError);
  EXPECT_THROW(world.MakeDirectory("Z:\\DOS"), DosError);
  EXPECT_THROW(world.Rename("Z:\\COMMAND.COM", "Z:\\OLD.COM"), DosError);
  EXPECT_THROW(world.ChangeDirectory("Z:\\DOS"), DosError);
  EXPECT_TRUE(FileExists(world, "Z:\\COMMAND.COM"));
}

}  // namespace
}  // namespace krx::dos
