// The WHERE TO INSTALL dialog, the normalisation of the directory entry, and the making of a
// new target directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "install/detail/steps.h"
#include "install/installer.h"
#include "tests/install/installer_fixture.h"
#include "tests/support/memory_backend.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;
using install::ProgramEnd;

// Read together, the rows show the rules: blanks become underscores, a missing leading backslash
// is added, trailing backslashes are dropped, letter case is kept, and a bare root or empty entry
// gives the empty string. For example "  LOGS" has two leading blanks, which become "__", and the
// backslash then goes in front to give "\__LOGS".
TEST(NormaliseTargetDirTest, Table) {
  struct Case {
    std::string entry;
    std::string dir;
  };
  const Case cases[] = {
      {"\\LOG-KRX", "\\LOG-KRX"},
      {"\\HAM\\LOG", "\\HAM\\LOG"},
      {"MY LOGS", "\\MY_LOGS"},
      {"\\MY OLD LOGS", "\\MY_OLD_LOGS"},
      {"  LOGS", "\\__LOGS"},
      {"log", "\\log"},  // the case is left to targetPath
      {"\\", ""},        // the root
      {"", ""},
      {"A", "\\A"},  // one letter gets its backslash like longer entries
      {"HAM\\", "\\HAM"},
      {"\\HAM\\LOG\\", "\\HAM\\LOG"},
      {"\\\\", ""},
      {"MY LOGS\\", "\\MY_LOGS"},
  };
  // Streaming the entry names the failing row, since the table runs inside one test.
  for (const Case& c : cases) EXPECT_EQ(install::NormaliseTargetDir(c.entry), c.dir) << c.entry;
}

// A parent is expected only when the path is at least two levels deep, and it is then the drive
// plus the first directory alone. "C:\A\B\C" gives "C:\A", while one level or a bare drive gives
// "".
TEST(FirstLevelParentTest, Table) {
  struct Case {
    std::string targetPath;
    std::string parent;
  };
  const Case cases[] = {
      {"C:\\HAM\\LOG", "C:\\HAM"}, {"C:\\A\\B\\C", "C:\\A"}, {"C:\\LOG-KRX", ""}, {"C:", ""},
      {"D:\\X\\Y", "D:\\X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(install::FirstLevelParent(c.targetPath), c.parent) << c.targetPath;
  }
}

// The dialog's defaults C: and \LOG-KRX set, as the installer's start sets them.
class LocationRig : public InstallerRig {
 public:
  // Each rig starts from these defaults, and tests that need other values overwrite them before
  // calling the dialog.
  LocationRig() {
    in().state.targetDisk = "C:";
    in().state.targetDir = "\\LOG-KRX";
  }
  // Keys are queued in the order given and are consumed by the next dialog call, so scripts must
  // be set before that call.
  void Script(const std::vector<PcKey>& typed) {
    for (const PcKey& key : typed) keys.Script(key);
  }
  void Type(std::string_view text) { keys.ScriptText(text); }
  // Relative paths use '/' and are resolved under the host folder behind drive C:. A plain file of
  // that name does not count.
  bool OnDriveC(const std::string& relative) const { return fs::is_directory(driveC / relative); }
  bool DriveCEmpty() const { return fs::is_empty(driveC.path()); }
};

class TargetLocationTest : public ::testing::Test, public LocationRig {};

// Two Enters accept DISK and then DIRECTORY unchanged. Each row is 35 cells wide: the title row is
// "\xD5\xCD WHERE TO INSTALL " (20 cells) plus 14 rules plus a corner. The cursor column 57 is 43
// plus the 14 cells of "│  DIRECTORY: ".
TEST_F(TargetLocationTest, DrawsTheBoxWithBothFieldsAndKeepsTheDefaults) {
  Script({keys::Enter, keys::Enter});
  install::AskTargetLocation(in());
  EXPECT_EQ(in().state.targetPath, "C:\\LOG-KRX");
  EXPECT_EQ(in().state.targetDir, "\\LOG-KRX");

  EXPECT_EQ(Row(14, 43, 77), "\xD5\xCD WHERE TO INSTALL " + std::string(14, '\xCD') + "\xB8");
  EXPECT_EQ(Row(17, 43, 77), "\xB3  DISK: C:" + std::string(23, ' ') + "\xB3");
  EXPECT_EQ(Row(19, 43, 77), "\xB3  DIRECTORY: \\LOG-KRX" + std::string(12, ' ') + "\xB3");
  EXPECT_EQ(Row(23, 43, 77), "\xD4" + std::string(33, '\xCD') + "\xBE");
  for (int col = 43; col <= 77; ++col) EXPECT_EQ(Attr(14, col), 31) << col;
  EXPECT_EQ(Attr(19, 60), 31);
  // Cell 24,79 is where a shadow would fall below and right of the box, and it keeps the plain
  // attribute.
  EXPECT_EQ(Attr(24, 79), 7) << "no shadow";
  // The cursor was left in the DIRECTORY field, at its first place.
  EXPECT_EQ(screen().cursor, (CursorState{19, 57, true}));
}

// Each case builds its own LocationRig so that queued keys and state never carry over between
// cases. The expectations show that typed lower case ends up upper-cased in targetDir, unlike
// NormaliseTargetDir called alone.
TEST_F(TargetLocationTest, EditedEntriesAreNormalisedIntoTheTargetPath) {
  struct Case {
    std::string disk;  // typed over the start of the DISK field
    std::vector<PcKey> clearDir;
    std::string dir;  // typed into the emptied DIRECTORY field
    std::string targetDisk, targetDir, targetPath;
  };
  // The default "\LOG-KRX" has eight characters, so eight Del presses empty the field.
  const std::vector<PcKey> clear(8, keys::Del);
  const Case cases[] = {
      {"", clear, "my logs", "C:", "\\MY_LOGS", "C:\\MY_LOGS"},
      {"d", clear, "\\ham\\log", "D:", "\\HAM\\LOG", "D:\\HAM\\LOG"},
      {"", clear, "\\", "C:", "", "C:"},
      {"", clear, "x", "C:", "\\X", "C:\\X"},
      {"", clear, "\\old\\", "C:", "\\OLD", "C:\\OLD"},
  };
  for (const Case& c : cases) {
    LocationRig f;
    f.Type(c.disk);
    f.Script({keys::Enter});
    f.Script(c.clearDir);
    f.Type(c.dir);
    f.Script({keys::Enter});
    install::AskTargetLocation(f.in());
    // The typed directory labels the case in failure messages.
    EXPECT_EQ(f.in().state.targetDisk, c.targetDisk) << c.dir;
    EXPECT_EQ(f.in().state.targetDir, c.targetDir) << c.dir;
    EXPECT_EQ(f.in().state.targetPath, c.targetPath) << c.dir;
  }
}

// A preset lower-case disk is stored as it was, but the path built from it is upper-cased.
TEST_F(TargetLocationTest, TheDiskIsKeptAsLeftAndOnlyThePathIsUpperCased) {
  in().state.targetDisk = "c:";
  Script({keys::Enter, keys::Enter});
  install::AskTargetLocation(in());
  EXPECT_EQ(in().state.targetDisk, "c:");
  EXPECT_EQ(in().state.targetPath, "C:\\LOG-KRX");
}

// Up and PgDn each leave their field just as Enter does, so the defaults go through.
TEST_F(TargetLocationTest, KeysOtherThanEscGoOnToTheNextStep) {
  Script({keys::Up, keys::PgDn});
  install::AskTargetLocation(in());
  EXPECT_EQ(in().state.targetPath, "C:\\LOG-KRX");
}

// Esc must throw ProgramEnd with kExitCancelled rather than return. The box stays drawn,
// targetPath stays empty and nothing is made on C:, even after the disk was changed.
TEST_F(TargetLocationTest, EscInEitherFieldEndsTheRunWithTheBoxOnScreen) {
  struct Case {
    const char* what;
    std::vector<PcKey> typed;
  };
  const Case cases[] = {
      {"Esc in DISK", {keys::Esc}},
      {"Esc in DIRECTORY after a changed disk", {CharKey('d'), keys::Enter, keys::Esc}},
  };
  for (const Case& c : cases) {
    LocationRig f;
    f.Script(c.typed);
    try {
      install::AskTargetLocation(f.in());
      ADD_FAILURE() << c.what << ": the dialog returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, install::kExitCancelled) << c.what;
    }
    EXPECT_EQ(f.Row(14, 45, 62), " WHERE TO INSTALL ") << c.what;
    EXPECT_TRUE(f.in().state.targetPath.empty()) << c.what;
    EXPECT_TRUE(f.DriveCEmpty()) << c.what;
  }
}

// "y" answers the prompt for a path two levels deep where neither level exists, so both get made.
// One bell rings, and the answer is echoed as upper-case Y on row 21.
TEST_F(TargetLocationTest, YesMakesTheMissingFirstLevelParentAndTheTarget) {
  in().state.targetPath = "C:\\HAM\\LOG";
  Type("y");
  install::OfferNewDirectory(in());
  EXPECT_TRUE(OnDriveC("HAM/LOG"));
  EXPECT_EQ(keys.Bells(), 1);
  EXPECT_EQ(Row(21, 46, 72), "MAKE NEW DIRECTORY (Y/N)? Y");
}

// The existing lower-case "ham" is found and reused, its file survives, and LOG is made inside it
// with the case taken from targetPath.
TEST_F(TargetLocationTest, YesWithTheParentPresentMakesOnlyTheTarget) {
  fs::create_directories(driveC / "ham");
  DriveCFile("ham/keep.txt");
  in().state.targetPath = "C:\\HAM\\LOG";
  Type("Y");
  install::OfferNewDirectory(in());
  EXPECT_TRUE(OnDriveC("ham/LOG"));
  EXPECT_TRUE(fs::exists(driveC / "ham/keep.txt"));
  EXPECT_FALSE(OnDriveC("HAM")) << "the parent was found, not made again under a new name";
}

TEST_F(TargetLocationTest, YesAtTheFirstLevelMakesTheTarget) {
  in().state.targetPath = "C:\\LOG-KRX";
  Type("y");
  install::OfferNewDirectory(in());
  EXPECT_TRUE(OnDriveC("LOG-KRX"));
}

// Each case must throw DosError. Only the first-level parent is ever made, so for "C:\A\B\C" the
// missing B makes the call fail. "TAKEN" is made as a file in every rig, and drive Q: is not set
// up.
TEST_F(TargetLocationTest, ADirectoryTheSystemRefusesEndsTheRunWithItsError) {
  struct Case {
    const char* what;
    std::string targetPath;
    bool readOnlyDrive;
  };
  const Case cases[] = {
      {"a deeper level is missing", "C:\\A\\B\\C", false},
      {"the drive's folder is read-only", "C:\\LOG-KRX", true},
      {"a file has the name", "C:\\TAKEN", false},
      {"the name is longer than the host allows", "C:\\" + std::string(300, 'N'), false},
      {"the drive is not there", "Q:\\LOG-KRX", false},
  };
  for (const Case& c : cases) {
    // Permissions do not hold the superuser back.
    if (c.readOnlyDrive && geteuid() == 0) continue;
    LocationRig f;
    f.DriveCFile("TAKEN");
    f.in().state.targetPath = c.targetPath;
    if (c.readOnlyDrive) {
      // Every permission is removed and then only owner read and search are added back, so the
      // folder can be listed but nothing can be made in it.
      fs::permissions(f.driveC.path(), fs::perms::all, fs::perm_options::remove);
      fs::permissions(f.driveC.path(), fs::perms::owner_read | fs::perms::owner_exec,
                      fs::perm_options::add);
    }
    f.Type("y");
    EXPECT_THROW(install::OfferNewDirectory(f.in()), dos::DosError) << c.what;
  }
}

// "n" reopens the location dialog with the previous entries, and two Enters accept them. The
// prompt row is blanked over its 33 cells, and nothing is made on C:.
TEST_F(TargetLocationTest, NoAsksForTheLocationAgainWithTheLastEntries) {
  in().state.targetDir = "\\HAM\\LOG";
  in().state.targetPath = "C:\\HAM\\LOG";
  Type("n");
  Script({keys::Enter, keys::Enter});
  install::OfferNewDirectory(in());
  EXPECT_EQ(Row(17, 46, 53), "DISK: C:");
  EXPECT_EQ(Row(19, 46, 64), "DIRECTORY: \\HAM\\LOG");
  EXPECT_EQ(Row(21, 44, 76), std::string(33, ' '));
  EXPECT_EQ(in().state.targetPath, "C:\\HAM\\LOG");
  EXPECT_TRUE(DriveCEmpty());
}

}  // namespace
}  // namespace krx::test
