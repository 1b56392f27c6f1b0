// Finding the folder the user's DOSBox mounts as C:: which configuration file is read, and how
// its [autoexec] section is read.
#include "dos/dosbox.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace krx::dos {
namespace {

namespace fs = std::filesystem;

// This path is only a label carried into results and messages; the parse tests read no file.
const fs::path kConfig = "/home/u/.dosbox/dosbox-0.74-3.conf";

// Only lines inside [autoexec] count, with the section name matched in any case; "~" expands with
// the given home, options may come before or after the drive, and "c:" or a leading '@' are
// accepted. A later mount replaces an earlier one, "mount -u c" or "imgmount -u c" clears it, and
// an image for another drive is ignored.
TEST(DosBoxConfigTest, TheLastMountOfCInAutoexecIsDriveC) {
  const struct {
    const char* name;
    std::string text;
    std::optional<std::string> folder;  // nullopt: no C: mounted
    int line;
  } cases[] = {
      {"plain", "[autoexec]\nmount c /home/u/dos\n", "/home/u/dos", 2},
      {"any case", "[AutoExec]\nMOUNT C /home/u/dos", "/home/u/dos", 2},
      {"quoted, with blanks", "[autoexec]\nmount C \"/home/u/dos games\" -t dir\n",
       "/home/u/dos games", 2},
      {"home", "[autoexec]\nmount c ~/dos\n", "/home/u/dos", 2},
      {"home alone", "[autoexec]\nmount c ~\n", "/home/u", 2},
      {"options after", "[autoexec]\nmount c /d -t dir -freesize 512\n", "/d", 2},
      {"options before", "[autoexec]\nmount -t dir -label KRX c /d\n", "/d", 2},
      {"drive with colon", "[autoexec]\nmount c: /d\n", "/d", 2},
      {"no echo mark", "[autoexec]\n@mount c /d\n", "/d", 2},
      {"CR LF, blanks around", "[autoexec]\r\n  mount c /d  \r\n", "/d", 2},
      {"later replaces earlier", "[autoexec]\nmount c /a\nc:\nmount c /b\n", "/b", 4},
      {"comments and blank lines counted, not read",
       "[sdl]\nfullscreen=false\n\n[autoexec]\n# mount c /not\n\nmount c /d\n", "/d", 7},
      {"in another section", "[dosbox]\nmount c /d\n", std::nullopt, 0},
      {"after autoexec, in another section", "[autoexec]\n[dos]\nmount c /d\n", std::nullopt, 0},
      {"another drive", "[autoexec]\nmount d /cdrom -t cdrom\n", std::nullopt, 0},
      {"unmounted again", "[autoexec]\nmount c /d\nmount -u c\n", std::nullopt, 0},
      {"an image for another drive", "[autoexec]\nimgmount d /cd.iso -t iso\nmount c /d\n", "/d",
       3},
      {"an image replaced by a folder", "[autoexec]\nimgmount c /hd.img\nmount c /d\n", "/d", 3},
      {"an image unmounted", "[autoexec]\nimgmount c /hd.img\nimgmount -u c\n", std::nullopt, 0},
      {"no autoexec", "[cpu]\ncycles=max\n", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DosBoxConfigResult found = ParseDosBoxDriveC(c.text, kConfig, "/home/u");
    // None of these texts is refused; lacking a C: mount gives no driveC rather than a refusal.
    EXPECT_EQ(found.refusal, "");
    const std::optional<DosBoxDriveC>& driveC = found.driveC;
    ASSERT_EQ(driveC.has_value(), c.folder.has_value());
    if (!driveC) continue;
    EXPECT_EQ(driveC->folder, fs::path(*c.folder));
    EXPECT_EQ(driveC->configFile, kConfig);
    EXPECT_EQ(driveC->line, c.line);
  }
}

// A relative folder, "~" with no HOME, a mount naming no folder, or any imgmount of C: (even after
// a folder mount, and with options before the drive) is refused.
TEST(DosBoxConfigTest, AMountOfCThatCannotBeFollowedNamesTheFileAndLine) {
  const struct {
    std::string text;
    std::string home;
    std::string message;
  } cases[] = {
      {"[autoexec]\n\nmount c\n", "/home/u", ":3: mount c names no folder"},
      {"[autoexec]\nmount c -t dir\n", "/home/u", ":2: mount c names no folder"},
      {"[autoexec]\nmount c dos\n", "/home/u", ":2: mount c on dos, a folder not given from"},
      {"[autoexec]\nmount c ~/dos\n", "", ":2: mount c on ~/dos, and HOME is not set"},
      {"[autoexec]\nmount c /d\nimgmount c /home/u/hd.img -t hdd -fs fat\n", "/home/u",
       ":3: imgmount c makes C: a disk image, which this installer cannot write into"},
      {"[autoexec]\nIMGMOUNT -t hdd C: hd.img\n", "/home/u",
       ":2: imgmount c makes C: a disk image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DosBoxConfigResult found = ParseDosBoxDriveC(c.text, kConfig, c.home);
    EXPECT_FALSE(found.driveC);
    // The refusal must start with the configuration path followed by ":line:" and the message; a
    // shorter expected message checks only its opening words.
    EXPECT_EQ(found.refusal.find(kConfig.string() + c.message), 0u) << found.refusal;
  }
}

// A host of files given by the test: their texts, and those that cannot be read.
struct FakeHost {
  // Each entry is a file path and its text; nullopt marks a file that exists but cannot be read.
  std::map<fs::path, std::optional<std::string>> files;

  DosBoxConfigHost Host(std::string xdgConfigHome = "") const {
    DosBoxConfigHost host;
    host.home = "/home/u";
    host.xdgConfigHome = std::move(xdgConfigHome);
    // Both lambdas capture `this`, so the FakeHost must outlive the DosBoxConfigHost it returns;
    // listing keeps the file names whose parent is exactly `folder`.
    host.listFolder = [this](const fs::path& folder) {
      std::vector<std::string> names;
      for (const auto& [file, text] : files) {
        if (file.parent_path() == folder) names.push_back(file.filename().string());
      }
      return names;
    };
    host.readFile = [this](const fs::path& file) {
      const auto found = files.find(file);
      if (found == files.end()) return ConfigFileText{};
      return ConfigFileText{true, found->second, "Permission denied"};
    };
    return host;
  }
};

// From ~/.dosbox only the newest dosbox-*.conf is a candidate, and notes.txt is never one; it is
// followed by the staging file under the XDG config home (~/.config when that is empty) and then
// the Flatpak path, so there are 3 candidates.
TEST(DosBoxConfigTest, TheNewestVersionOfTheOldConfigurationComesFirst) {
  FakeHost fake;
  for (const char* name : {"dosbox-0.73.conf", "dosbox-0.74.conf", "dosbox-0.74-3.conf",
                           "dosbox-0.74-2.conf", "notes.txt"}) {
    fake.files["/home/u/.dosbox/" + std::string(name)] = "";
  }
  const std::vector<fs::path> candidates = DosBoxConfigCandidates(fake.Host());
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], "/home/u/.dosbox/dosbox-0.74-3.conf");
  EXPECT_EQ(candidates[1], "/home/u/.config/dosbox/dosbox-staging.conf");
  EXPECT_EQ(candidates[2],
            "/home/u/.var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf");

  // Version parts compare as numbers, so 0.100 is newer than 0.74-3 although it sorts earlier as
  // text.
  fake.files["/home/u/.dosbox/dosbox-0.100.conf"] = "";  // numbers compare by value
  EXPECT_EQ(DosBoxConfigCandidates(fake.Host("/xdg"))[0], "/home/u/.dosbox/dosbox-0.100.conf");
  EXPECT_EQ(DosBoxConfigCandidates(fake.Host("/xdg"))[1], "/xdg/dosbox/dosbox-staging.conf");
}

// Candidates are tried in order and the first that mounts C: wins, so the old file's /a beats
// staging's /b.
TEST(DosBoxConfigTest, TheFirstConfigurationThatMountsCIsTheOneFollowed) {
  const std::string mountsA = "[autoexec]\nmount c /a\n";
  const std::string mountsB = "[autoexec]\nmount c /b\n";
  const fs::path old = "/home/u/.dosbox/dosbox-0.74-3.conf";
  const fs::path staging = "/home/u/.config/dosbox/dosbox-staging.conf";

  FakeHost both{{{old, mountsA}, {staging, mountsB}}};
  EXPECT_EQ(FindDosBoxDriveC(both.Host()).driveC->folder, "/a");

  FakeHost stagingOnly{{{staging, mountsB}}};
  const std::optional<DosBoxDriveC> driveC = FindDosBoxDriveC(stagingOnly.Host()).driveC;
  ASSERT_TRUE(driveC);
  EXPECT_EQ(driveC->folder, "/b");
  EXPECT_EQ(driveC->configFile, staging);

  // A configuration that mounts no C: (as DOSBox writes one on its first start) leaves it to the
  // next.
  FakeHost firstMountsNone{{{old, "[autoexec]\n"}, {staging, mountsB}}};
  EXPECT_EQ(FindDosBoxDriveC(firstMountsNone.Host()).driveC->folder, "/b");
  FakeHost noneMounts{{{old, "[autoexec]\n"}, {staging, "[autoexec]\nmount d /d\n"}}};
  EXPECT_FALSE(FindDosBoxDriveC(noneMounts.Host()).driveC);

  // With no configuration files at all there is no driveC.
  EXPECT_FALSE(FindDosBoxDriveC(FakeHost{}.Host()).driveC);

  // An unreadable first candidate stops the search with a refusal instead of falling through to
  // the staging file.
  FakeHost unreadable{{{old, std::nullopt}, {staging, mountsB}}};
  EXPECT_EQ(FindDosBoxDriveC(unreadable.Host()).refusal,
            old.string() + ": cannot be read: Permission denied");
}

}  // namespace
}  // namespace krx::dos
