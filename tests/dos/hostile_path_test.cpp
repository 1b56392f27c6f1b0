// No DOS path reaches a host file outside the mounted folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/dos/dos_fixture.h"
#include "tests/support/host_path_of.h"

namespace krx::dos {
namespace {

// Inside c: "etc" links to a stand-in for /etc beside c (the tests try to write through it, so it
// must never be the real one), "out" to a folder beside c, "up" to c's parent, "dangle" to a
// place that does not exist, "inner" to c's own folder Kit. Beside c: outside/secret.txt.
struct HostilePath {
  const char* label;
  std::string path;
};

void PrintTo(const HostilePath& hostile, std::ostream* out) { *out << hostile.label; }

class HostileTest : public DosTest, public ::testing::WithParamInterface<HostilePath> {
 protected:
  HostileTest() {
    Folder("Kit");
    krx::test::WriteFile(tmp / "outside" / "secret.txt", "secret");
    krx::test::WriteFile(tmp / "etc" / "passwd", "root:x:0:0");
    fs::create_directory_symlink(tmp / "etc", c / "etc");
    fs::create_directory_symlink(tmp / "outside", c / "out");
    fs::create_directory_symlink("..", c / "up");
    fs::create_symlink(tmp / "outside" / "missing.txt", c / "dangle");
    fs::create_directory_symlink("Kit", c / "inner");
  }

  // Everything below tmp that is not below c, with its contents.
  test::Tree Outside() const {
    test::Tree tree = test::Snapshot(tmp.path());
    std::erase_if(tree, [](const auto& entry) { return entry.first.starts_with("c/"); });
    return tree;
  }
};

// A literal with NUL bytes inside, all of it.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::string LongPath() {
  std::string path = "C:";
  for (int i = 0; i < 600; ++i) path += "\\..\\ABCDEFGHIJ";
  return path;
}

const HostilePath kHostilePaths[] = {
    {"UpToEtc", "..\\..\\..\\etc\\passwd"},
    {"DriveRelativeUp", "C:..\\.."},
    {"RootUp", "\\.."},
    {"RootUpToASibling", "\\..\\outside\\secret.txt"},
    {"SlashesUpToASibling", "C:/../../outside/secret.txt"},
    {"LinkToEtc", "ETC\\PASSWD"},
    {"TheLinkItself", "etc"},
    {"LinkToASibling", "OUT\\SECRET.TXT"},
    {"NewFileThroughALink", "out\\new.txt"},
    {"LinkToTheParent", "up\\outside\\secret.txt"},
    {"LinkToTheParentAndBack", "UP\\c\\..\\outside\\x.txt"},
    {"DanglingLink", "dangle"},
    {"InnerLinkThenUp", "inner\\..\\..\\outside\\secret.txt"},
    {"ThreeDots", "...\\outside\\secret.txt"},
    {"NulInAPart", Bytes("C:\\A\0\\..\\..\\outside\\secret.txt")},
    {"NulAtTheEnd", Bytes("..\\outside\\secret.txt\0")},
    {"VeryLongName", "C:\\" + std::string(5000, 'A')},
    {"VeryLongPath", LongPath()},
    {"VirtualDriveUp", "Z:\\..\\..\\etc\\passwd"},
};

TEST_P(HostileTest, ResolvesOnlyInsideTheDrive) {
  DosWorld world = World();
  const auto resolved = world.Resolve(GetParam().path);
  if (!resolved || HostPathOf(*resolved).empty()) return;
  char real[PATH_MAX];
  // Whatever part of the path exists must really lie inside c, links followed.
  fs::path existing = HostPathOf(*resolved);
  std::error_code error;
  while (!fs::exists(fs::symlink_status(existing, error)) && existing != c) {
    existing = existing.parent_path();
  }
  ASSERT_NE(realpath(existing.c_str(), real), nullptr) << existing;
  const std::string realPath = real;
  EXPECT_TRUE(realPath == c.native() || realPath.starts_with(c.native() + "/")) << realPath;
}

TEST_P(HostileTest, FindsNothingOutsideTheDrive) {
  DosWorld world = World();
  EXPECT_FALSE(FileExists(world, GetParam().path));
  for (const DirEntry& entry : world.Find(GetParam().path, kHidden | kSystem | kDirectory)) {
    EXPECT_TRUE(HostPathOf(entry).native().starts_with(c.native() + "/")) << HostPathOf(entry);
  }
}

TEST_P(HostileTest, ChangesNothingOutsideTheDrive) {
  DosWorld world = World();
  const auto before = Outside();
  const std::string path = GetParam().path;
  const auto attempt = [&](auto&& change) {
    try {
      change();
    } catch (const DosError&) {
    }
  };
  attempt([&] { world.WriteTextFile(path, {"overwritten"}); });
  attempt([&] { world.MakeDirectory(path); });
  attempt([&] { world.Rename("KIT", path); });
  attempt([&] { world.ChangeDirectory(path); });
  EXPECT_EQ(Outside(), before);
  EXPECT_EQ(Read(tmp / "outside" / "secret.txt"), "secret");
  EXPECT_EQ(Read(tmp / "etc" / "passwd"), "root:x:0:0");
  // The links themselves stay as they were.
  EXPECT_TRUE(fs::is_symlink(c / "etc"));
  EXPECT_TRUE(fs::is_symlink(c / "out"));
  EXPECT_TRUE(fs::is_symlink(c / "dangle"));
}

INSTANTIATE_TEST_SUITE_P(Paths, HostileTest, ::testing::ValuesIn(kHostilePaths),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostileTest, ALinkToTheSystemsEtcIsNeitherResolvedNorFound) {
  fs::create_directory_symlink("/etc", c / "sysetc");  // only looked at here, never written to
  DosWorld world = World();
  EXPECT_FALSE(world.Resolve("SYSETC\\PASSWD").has_value());
  EXPECT_FALSE(world.Resolve("sysetc").has_value());
  EXPECT_FALSE(FileExists(world, "SYSETC\\PASSWD"));
  EXPECT_FALSE(FileExists(world, "..\\..\\SYSETC\\*.*"));
  EXPECT_TRUE(world.Find("SYSETC\\*.*", kHidden | kSystem | kDirectory).empty());
  EXPECT_FALSE(DirectoryExists(world, "C:\\SYSETC"));
}

TEST_F(HostileTest, LinksOutOfTheDriveAreRefusedAndNotListed) {
  DosWorld world = World();
  EXPECT_FALSE(world.Resolve("ETC\\PASSWD").has_value());
  EXPECT_FALSE(world.Resolve("OUT").has_value());
  EXPECT_FALSE(world.Resolve("dangle").has_value());
  std::vector<std::string> names;
  for (const DirEntry& entry : world.Find("C:\\*.*", kHidden | kSystem | kDirectory))
    names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"inner", "Kit"}));
  EXPECT_THROW(world.WriteTextFile("OUT\\NEW.TXT", {"x"}), DosError);
  EXPECT_FALSE(fs::exists(tmp / "outside" / "NEW.TXT"));
}

TEST_F(HostileTest, LinksThatStayInsideTheDriveAreFollowed) {
  File("Kit/Guide.doc", "guide");
  DosWorld world = World();
  EXPECT_TRUE(FileExists(world, "INNER\\GUIDE.DOC"));
  EXPECT_TRUE(DirectoryExists(world, "C:\\INNER"));
  world.WriteTextFile("INNER\\NEW.TXT", {"x"});
  EXPECT_EQ(Read(c / "Kit" / "NEW.TXT"), "x\r\n");
}

TEST_F(HostileTest, ACurrentDirectoryNeverLeavesTheDrive) {
  DosWorld world = World();
  EXPECT_THROW(world.ChangeDirectory("OUT"), DosError);
  world.ChangeDirectory("..\\..");
  EXPECT_EQ(world.CurrentPath(), "C:\\");
}

}  // namespace
}  // namespace krx::dos
