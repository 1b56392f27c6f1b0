// Current drive and directories, and where a session starts.
#include <gtest/gtest.h>

#include "tests/dos/dos_fixture.h"

namespace krx::dos {
namespace {

TEST_F(DosTest, EachDriveKeepsItsOwnCurrentDirectory) {
  Folder("Kit/Sub");
  fs::create_directories(tmp / "d" / "Data");
  // KRX_DRIVE_D mounts tmp/d as D:, and the host's current directory c/Kit makes C:\KIT the start,
  // upper-cased.
  DosWorld world(HostSettings(c / "Kit", {{"KRX_DRIVE_D", (tmp / "d").string()}}));
  EXPECT_EQ(world.CurrentPath(), "C:\\KIT");

  world.ChangeDirectory("D:data");  // another drive's directory; the current drive stays
  EXPECT_EQ(world.CurrentDrive(), 'C');
  // The drive letter is accepted in either case, and the host folder "Data" is reported as \DATA.
  EXPECT_EQ(world.CurrentDirectory('D'), "\\DATA");
  EXPECT_EQ(world.CurrentDirectory('d'), "\\DATA");
  EXPECT_EQ(world.CurrentPath(), "C:\\KIT");

  world.ChangeDrive('d');
  EXPECT_EQ(world.CurrentPath(), "D:\\DATA");
  // A relative name goes to the current directory of the current drive, landing in the host folder
  // under its own spelling "Data".
  world.WriteTextFile("NEW.TXT", {"x"});
  EXPECT_TRUE(fs::exists(tmp / "d" / "Data" / "NEW.TXT"));
  // "C:SUB" resolves from C:'s own current directory \KIT while D: is current, and Resolve keeps
  // the host spelling where CurrentPath upper-cases.
  EXPECT_EQ(world.Resolve("C:SUB")->DosPath(), "C:\\Kit\\Sub");

  world.ChangeDirectory("C:\\");
  world.ChangeDrive('C');
  EXPECT_EQ(world.CurrentPath(), "C:\\");
  EXPECT_EQ(world.CurrentDirectory('D'), "\\DATA");
  world.ChangeDirectory("kit\\SUB");
  EXPECT_EQ(world.CurrentDirectory(), "\\KIT\\SUB");
  world.ChangeDirectory("..");
  EXPECT_EQ(world.CurrentDirectory(), "\\KIT");
}

// Every refused change below leaves the current path at C:\.
TEST_F(DosTest, RefusedChangesNameWhatFailed) {
  File("Kit.txt");
  DosWorld world = World();
  try {
    world.ChangeDirectory("\\NOPE");
    FAIL() << "no error";
  } catch (const DosError& error) {
    // dosPath() holds the path as the caller gave it, and what() includes it too.
    EXPECT_EQ(error.dosPath(), "\\NOPE");
    EXPECT_NE(error.operation().find("change directory"), std::string::npos);
    EXPECT_FALSE(error.reason().empty());
    EXPECT_NE(std::string(error.what()).find("\\NOPE"), std::string::npos);
  }
  EXPECT_THROW(world.ChangeDirectory("KIT.TXT"), DosError);  // a file is no directory
  // Q: is not mounted and '1' is no drive letter, so the requests at 320 to 322 throw.
  EXPECT_THROW(world.ChangeDirectory("Q:\\"), DosError);
  EXPECT_THROW(world.ChangeDrive('Q'), DosError);
  EXPECT_THROW(world.ChangeDrive('1'), DosError);
  EXPECT_EQ(world.CurrentPath(), "C:\\");
}

struct StartCase {
  const char* name;
  const char* hostDirectory;                  // below tmp
  std::map<std::string, std::string> mounts;  // drive variable -> folder below tmp
  const char* currentPath;
};

class StartTest : public DosTest, public ::testing::WithParamInterface<StartCase> {};

// The tree gives C: a deep folder, a folder outside every drive, a default C: under HOME, one
// under an XDG folder, and a symlink to c.
TEST_P(StartTest, StartsWhereTheHostIs) {
  const StartCase& test = GetParam();
  fs::create_directories(tmp / "c" / "Kit" / "Sub" / "deep");
  fs::create_directories(tmp / "elsewhere");
  fs::create_directories(tmp / "home" / ".local" / "share" / "krx" / "drive_c" / "kit");
  fs::create_directories(tmp / "xdg" / "krx" / "drive_c" / "Logs");
  fs::create_directory_symlink(tmp / "c", tmp / "link-to-c");
  HostSetup setup;
  setup.environment["HOME"] = (tmp / "home").string();
  // Each mount variable points at a folder below tmp; HOME is set in every case.
  for (const auto& [name, folder] : test.mounts) setup.environment[name] = (tmp / folder).string();
  setup.currentDirectory = tmp / test.hostDirectory;
  DosWorld world(setup);
  EXPECT_EQ(world.CurrentPath(), test.currentPath);
}

// ThroughALink shows a host directory reached through a symlink still maps into C:; in
// TheDeepestMount both C: and E: hold the folder and E:, mounted deeper at c/Kit, wins; with no
// mount variable C: is HOME/.local/share/krx/drive_c, or XDG_DATA_HOME/krx/drive_c when that is
// set.
INSTANTIATE_TEST_SUITE_P(
    Places, StartTest,
    ::testing::Values(
        StartCase{"InsideC", "c/Kit", {{"KRX_DRIVE_C", "c"}}, "C:\\KIT"},
        StartCase{"AtTheRootOfC", "c", {{"KRX_DRIVE_C", "c"}}, "C:\\"},
        StartCase{"ThroughALink", "link-to-c/Kit/Sub", {{"KRX_DRIVE_C", "c"}}, "C:\\KIT\\SUB"},
        StartCase{"OutsideEveryDrive", "elsewhere", {{"KRX_DRIVE_C", "c"}}, "A:\\"},
        StartCase{"TheDeepestMount",
                  "c/Kit/Sub/deep",
                  {{"KRX_DRIVE_C", "c"}, {"KRX_DRIVE_E", "c/Kit"}},
                  "E:\\SUB\\DEEP"},
        StartCase{"DefaultC", "home/.local/share/krx/drive_c/kit", {}, "C:\\KIT"},
        StartCase{
            "DefaultCUnderXdg", "xdg/krx/drive_c/Logs", {{"XDG_DATA_HOME", "xdg"}}, "C:\\LOGS"}),
    [](const auto& info) { return std::string(info.param.name); });

// A host directory outside every drive is mounted as A:, its names are found in any case, and C:
// stays at its root.
TEST_F(DosTest, OutsideEveryDriveTheHostDirectoryBecomesA) {
  krx::test::WriteFile(tmp / "kit" / "LOGKRX.EXE", "archive");
  DosWorld world = World(tmp / "kit");
  EXPECT_EQ(world.CurrentPath(), "A:\\");
  EXPECT_TRUE(FileExists(world, "LOGKRX.EXE"));
  EXPECT_TRUE(FileExists(world, "A:\\logkrx.exe"));
  EXPECT_EQ(world.CurrentDirectory('C'), "\\");
  EXPECT_TRUE(DirectoryExists(world, "C:\\"));
}

TEST_F(DosTest, TheDefaultDriveCIsMadeWhenFirstNeeded) {
  HostSetup setup;
  setup.environment["HOME"] = (tmp / "home").string();
  setup.currentDirectory = tmp.path();
  const fs::path driveC = tmp / "home" / ".local" / "share" / "krx" / "drive_c";
  DosWorld world(setup);
  EXPECT_TRUE(DirectoryExists(world, "C:\\"));
  EXPECT_FALSE(fs::exists(driveC));  // a question makes nothing
  world.MakeDirectory("C:\\LOG-KRX");
  EXPECT_TRUE(fs::is_directory(driveC / "LOG-KRX"));
}

// A mount on a missing folder, or one whose value is empty, makes no valid drive, and the missing
// folder is not created.
TEST_F(DosTest, AMountOnAMissingFolderIsNoValidDrive) {
  DosWorld world(
      HostSettings({}, {{"KRX_DRIVE_D", (tmp / "missing").string()}, {"KRX_DRIVE_E", ""}}));
  EXPECT_FALSE(world.DriveValid('D'));
  EXPECT_FALSE(world.DriveValid('E'));
  EXPECT_FALSE(fs::exists(tmp / "missing"));
  EXPECT_FALSE(DirectoryExists(world, "D:\\"));
  EXPECT_THROW(world.ChangeDrive('D'), DosError);
}

}  // namespace
}  // namespace krx::dos
