// Resolving DOS paths: drive prefixes, separators, "." and "..", case-insensitive names.
#include "dos/dos_path.h"

#include <gtest/gtest.h>

#include "tests/dos/dos_fixture.h"
#include "tests/support/host_path_of.h"

namespace krx::dos {
namespace {

struct PathCase {
  const char* dosPath;
  const char* resolved;  // Resolved::DosPath()
  const char* host;      // below c; nullptr: empty (the virtual drive)
};

class ResolveTest : public DosTest, public ::testing::WithParamInterface<PathCase> {};

// The world starts in C:\KIT, so relative cases resolve from \KIT.
TEST_P(ResolveTest, LeadsToTheHostFolderOfItsDrive) {
  Folder("Kit/Sub");
  File("Docs/Read.Me");
  DosWorld world = World(c / "Kit");
  const PathCase& test = GetParam();
  const auto resolved = world.Resolve(test.dosPath);
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(resolved->DosPath(), test.resolved);
  // nullptr means the drive has no host folder at all; an empty string means c itself, the root of
  // C:.
  if (test.host == nullptr) {
    EXPECT_TRUE(HostPathOf(*resolved).empty());
  } else {
    EXPECT_EQ(HostPathOf(*resolved), *test.host ? c / test.host : c);
  }
}

// Existing names take their host spelling ("KIT" becomes "Kit"), '/' and repeated separators count
// as one separator, a trailing separator is dropped, ".." stops at the root, and "" or "." give
// the current directory; Z: has no host folder and its names are upper-cased.
const PathCase kPathCases[] = {
    PathCase{"C:\\KIT", "C:\\Kit", "Kit"},
    PathCase{"\\kit\\sub", "C:\\Kit\\Sub", "Kit/Sub"},
    PathCase{"sub", "C:\\Kit\\Sub", "Kit/Sub"},
    PathCase{"c:sub", "C:\\Kit\\Sub", "Kit/Sub"},
    PathCase{"..\\docs\\READ.ME", "C:\\Docs\\Read.Me", "Docs/Read.Me"},
    PathCase{"/kit/./sub/", "C:\\Kit\\Sub", "Kit/Sub"},
    PathCase{"\\\\KIT\\\\\\SUB", "C:\\Kit\\Sub", "Kit/Sub"},
    PathCase{"", "C:\\Kit", "Kit"},
    PathCase{".", "C:\\Kit", "Kit"},
    PathCase{"..\\..\\..", "C:\\", ""},
    PathCase{"SUB\\..\\..\\DOCS", "C:\\Docs", "Docs"},
    // Names not found are kept as given, for making new files.
    PathCase{"C:\\NEW\\File.Txt", "C:\\NEW\\File.Txt", "NEW/File.Txt"},
    PathCase{"sub\\New", "C:\\Kit\\Sub\\New", "Kit/Sub/New"},
    PathCase{"Z:command.com", "Z:\\COMMAND.COM", nullptr},
    PathCase{"z:\\", "Z:\\", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Paths, ResolveTest, ::testing::ValuesIn(kPathCases));

// Q: is unmounted, and '1' and '*' are not drive letters, so no path resolves for them.
TEST_F(DosTest, ResolveIsEmptyForDrivesThatAreNotThere) {
  DosWorld world = World();
  EXPECT_FALSE(world.Resolve("Q:\\X").has_value());
  EXPECT_FALSE(world.Resolve("1:\\X").has_value());
  EXPECT_FALSE(world.Resolve("*:X").has_value());
}

// With two host spellings present, an exact match picks its own file.
TEST_F(DosTest, AnExactSpellingWinsOverOtherCases) {
  File("readme.txt", "small");
  File("README.TXT", "large");
  DosWorld world = World();
  EXPECT_EQ(HostPathOf(*world.Resolve("README.TXT")), c / "README.TXT");
  EXPECT_EQ(HostPathOf(*world.Resolve("readme.txt")), c / "readme.txt");
  // Any other spelling takes one of them, the same one every time.
  EXPECT_EQ(HostPathOf(*world.Resolve("ReadMe.Txt")), HostPathOf(*world.Resolve("rEADME.TXT")));
}

TEST_F(DosTest, NamesAreCp437OnTheDosSideAndUtf8OnTheHost) {
  File("\xC3\x89T\xC3\x89.TXT", "summer");  // "ÉTÉ.TXT"
  DosWorld world = World();
  // Find lists with attribute 0, and only the one .TXT file exists.
  const auto found = world.Find("*.TXT", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "\x90T\x90.TXT");
  EXPECT_TRUE(FileExists(world, "\x90T\x90.TXT"));
  EXPECT_TRUE(FileExists(world, "\x82t\x82.txt"));  // "été.txt": accented letters fold too
  EXPECT_EQ(Read(HostPathOf(*world.Resolve("\x82T\x82.TXT"))), "summer");

  world.WriteTextFile("\x82T\x82.NEW", {"x"});
  EXPECT_TRUE(fs::exists(c / "\xC3\xA9T\xC3\xA9.NEW"));  // "éTé.NEW"
}

// A host character with no CP437 form is listed as '?', yet resolving the listed name still leads
// back to the original host file.
TEST_F(DosTest, HostNamesCp437CannotShowReadAsQuestionMarks) {
  File("\xE6\x97\xA5.TXT");  // a CJK character
  DosWorld world = World();
  const auto found = world.Find("*.TXT", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "?.TXT");
  EXPECT_EQ(HostPathOf(*world.Resolve(found[0].name)), c / "\xE6\x97\xA5.TXT");
}

// The drive letter is upper-cased, both kinds of separator split parts, and a trailing separator
// is flagged; "C:" alone is relative with no parts, and an embedded NUL refuses the whole path.
TEST(ParseDosPathTest, SplitsDriveRootAndParts) {
  const auto parsed = ParseDosPath("c:\\A/B\\");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->drive, 'C');
  EXPECT_TRUE(parsed->absolute);
  EXPECT_EQ(parsed->parts, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(parsed->trailingSeparator);

  const auto bare = ParseDosPath("C:");
  ASSERT_TRUE(bare.has_value());
  EXPECT_FALSE(bare->absolute);
  EXPECT_TRUE(bare->parts.empty());
  EXPECT_FALSE(bare->trailingSeparator);

  EXPECT_FALSE(ParseDosPath(std::string_view("A\0B", 3)).has_value());
}

// FolderPrefix keeps everything through the last separator or drive colon and LastPart keeps the
// rest; WithoutTrailingSeparators strips trailing separators but leaves a bare root such as "C:\"
// or "\".
TEST(DosPathTextTest, PathsAsTypedSplitAndJoinAtRootsToo) {
  const struct {
    std::string_view path, folder, last, untrailed;
  } cases[] = {
      {"A:\\KIT\\*.DOC", "A:\\KIT\\", "*.DOC", "A:\\KIT\\*.DOC"},
      {"A:*.DOC", "A:", "*.DOC", "A:*.DOC"},
      {"*.DOC", "", "*.DOC", "*.DOC"},
      {"C:\\LOG\\\\", "C:\\LOG\\\\", "", "C:\\LOG"},
      {"C:\\", "C:\\", "", "C:\\"},
      {"\\", "\\", "", "\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderPrefix(c.path), c.folder) << c.path;
    EXPECT_EQ(LastPart(c.path), c.last) << c.path;
    EXPECT_EQ(WithoutTrailingSeparators(c.path), c.untrailed) << c.path;
  }
  // A backslash is added only when the left side is not empty and does not already end in a
  // separator or a colon.
  EXPECT_EQ(JoinDosPath("C:\\X", "A"), "C:\\X\\A");
  EXPECT_EQ(JoinDosPath("C:\\", "A"), "C:\\A");
  EXPECT_EQ(JoinDosPath("C:", "A"), "C:A");
  EXPECT_EQ(JoinDosPath("", "A"), "A");
  EXPECT_EQ(JoinParts({"KIT", "SUB"}), "KIT\\SUB");
  EXPECT_EQ(JoinDirectory({"KIT", "SUB"}), "\\KIT\\SUB");
  EXPECT_EQ(JoinDirectory({}), "\\");
}

}  // namespace
}  // namespace krx::dos
