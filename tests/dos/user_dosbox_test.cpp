// The DOS world and the user's DOSBox: C: where the user's DOSBox configuration mounts it, a
// configuration that cannot be followed named in the refusal, what --help says of each drive,
// and the shell command that starts DOSBox where the world stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dos/dos_world.h"
#include "tests/support/temp_dir.h"

namespace krx::dos {
namespace {

namespace fs = std::filesystem;

class UserDosBoxTest : public ::testing::Test {
 protected:
  fs::path Home() const { return tmp / "home"; }
  fs::path Config() const { return Home() / ".dosbox" / "dosbox-0.74-3.conf"; }
  fs::path DefaultC() const { return Home() / ".local" / "share" / "krx" / "drive_c"; }

  void WriteConfig(const std::string& autoexec) const {
    krx::test::WriteFile(Config(), "[sdl]\nfullscreen=false\n\n[autoexec]\n" + autoexec);
  }

  HostSetup Setup(const std::map<std::string, std::string>& extra = {}) const {
    HostSetup setup;
    setup.environment = {{"HOME", Home().string()}};
    for (const auto& [name, value] : extra) setup.environment[name] = value;
    setup.currentDirectory = tmp / "kit";
    return setup;
  }

  // What making C:\LOG-KRX gives: nothing, or the refusal's host side.
  static std::string MakeDirectoryRefusal(DosWorld& world) {
    try {
      world.MakeDirectory("C:\\LOG-KRX");
      return {};
    } catch (const DosError& error) {
      return error.hostNote();
    }
  }

  krx::test::TempDir tmp;
};

TEST_F(UserDosBoxTest, CIsTheFolderTheConfigurationMounts) {
  const fs::path games = tmp / "dos games";
  fs::create_directories(games);
  fs::create_directories(tmp / "kit");
  WriteConfig("# my games\nmount c \"" + games.string() + "\" -freesize 512\nc:\n");
  DosWorld world(Setup());
  EXPECT_EQ(MakeDirectoryRefusal(world), "");
  EXPECT_TRUE(fs::is_directory(games / "LOG-KRX"));
  EXPECT_FALSE(fs::exists(DefaultC()));
  EXPECT_EQ(world.DriveOrigins(), (std::vector<std::string>{
                                      "A: " + (tmp / "kit").string() + " (the current folder)",
                                      "C: " + games.string() + " (DOSBox configuration " +
                                          Config().string() + ", line 6)",
                                      "Z: COMMAND.COM only (built in)",
                                  }));

  // Started inside it, C: is where the run stands.
  DosWorld inside(HostSetup{Setup().environment, games / "LOG-KRX"});
  EXPECT_EQ(inside.CurrentPath(), "C:\\LOG-KRX");
}

TEST_F(UserDosBoxTest, WithoutAConfigurationThatMountsCTheDefaultApplies) {
  const struct {
    const char* name;
    std::string config;  // empty: no configuration at all
  } cases[] = {
      {"no configuration", ""},
      {"one that mounts only D:", "[autoexec]\nmount d /tmp\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Home());
    if (!c.config.empty()) krx::test::WriteFile(Config(), c.config);
    DosWorld world(Setup());
    EXPECT_EQ(MakeDirectoryRefusal(world), "");
    EXPECT_TRUE(fs::is_directory(DefaultC() / "LOG-KRX"));
    EXPECT_EQ(world.DriveOrigins()[1],
              "C: " + DefaultC().string() + " (the default, made when first needed)");
  }
}

// A configuration that decides C: but cannot be followed leaves C: unusable, and the refusal names
// the file (and the line, where there is one) and the folder; nothing is made anywhere.
TEST_F(UserDosBoxTest, AConfigurationThatCannotBeFollowedLeavesCUnusable) {
  const fs::path missing = tmp / "no such folder";
  const struct {
    const char* name;
    std::string autoexec;  // empty: the configuration is a folder, which cannot be read
    std::string note;
  } cases[] = {
      {"cannot be read", "",
       "C: cannot be used: " + Config().string() + ": cannot be read: Is a directory"},
      {"mounts a missing folder", "mount c \"" + missing.string() + "\"\n",
       "line 5 of " + Config().string() + " mounts C: on " + missing.string() +
           ": No such file or directory"},
      {"mounts a relative folder", "mount c dos\n",
       "C: cannot be used: " + Config().string() + ":5: mount c on dos, a folder not given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Home());
    if (c.autoexec.empty()) {
      fs::create_directories(Config());
    } else {
      WriteConfig(c.autoexec);
    }
    DosWorld world(Setup());
    EXPECT_FALSE(world.DriveValid('C'));
    EXPECT_EQ(MakeDirectoryRefusal(world).rfind(c.note, 0), 0u) << MakeDirectoryRefusal(world);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(DefaultC()));
  }

  // KRX_DRIVE_C decides alone: the configuration is not read at all.
  fs::create_directory(tmp / "c");
  DosWorld world(Setup({{"KRX_DRIVE_C", (tmp / "c").string()}}));
  EXPECT_EQ(MakeDirectoryRefusal(world), "");
  EXPECT_TRUE(fs::is_directory(tmp / "c" / "LOG-KRX"));
}

TEST_F(UserDosBoxTest, TheStartLineMountsOnlyWhatTheConfigurationDoesNot) {
  const fs::path games = tmp / "dos games";
  const fs::path odd = tmp / "it's \"odd\" $HOME";
  fs::create_directories(games / "LOG-KRX");
  fs::create_directories(odd / "RIG-KRX");
  WriteConfig("mount c \"" + games.string() + "\"\n");

  DosWorld configured(Setup());
  configured.ChangeDrive('C');
  configured.ChangeDirectory("\\LOG-KRX");
  EXPECT_EQ(configured.DosBoxStartLine("LOG"), "dosbox -c 'c:' -c 'cd \\LOG-KRX' -c 'LOG'");

  DosWorld mounted(Setup({{"KRX_DRIVE_C", odd.string()}}));
  mounted.ChangeDrive('C');
  mounted.ChangeDirectory("\\RIG-KRX");
  EXPECT_EQ(mounted.DosBoxStartLine("RIG-KRX"),
            "dosbox -c 'mount c \"" + tmp.path().string() +
                "/it'\\''s \"odd\" $HOME\"' -c 'c:' -c 'cd \\RIG-KRX' -c 'RIG-KRX'");
}

}  // namespace
}  // namespace krx::dos
