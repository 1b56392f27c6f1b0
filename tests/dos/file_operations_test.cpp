// Making directories, renaming and writing text files on a drive.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "tests/dos/dos_fixture.h"
#include "tests/support/without_privilege.h"

namespace krx::dos {
namespace {

TEST_F(DosTest, MakeDirectoryMakesOneLevelAsNamed) {
  DosWorld world = World();
  world.MakeDirectory("C:\\Ham");
  world.MakeDirectory("ham\\LOG-KRX");
  EXPECT_TRUE(fs::is_directory(c / "Ham" / "LOG-KRX"));
  EXPECT_TRUE(DirectoryExists(world, "C:\\HAM\\LOG-KRX"));
}

TEST_F(DosTest, MakeDirectoryRefusesWhatItCannotMake) {
  Folder("Kit");
  File("Note.txt");
  DosWorld world = World();
  // Turns each call into one "dosPath: reason" string, or "made" if nothing was thrown, and checks
  // that every DosError reports the operation "make directory".
  const auto refusal = [&](std::string_view path) -> std::string {
    try {
      world.MakeDirectory(path);
    } catch (const DosError& error) {
      EXPECT_EQ(error.operation(), "make directory");
      return error.dosPath() + ": " + error.reason();
    }
    return "made";
  };
  EXPECT_EQ(refusal("C:\\MISSING\\LOG"), "C:\\MISSING\\LOG: No such file or directory");
  // The error's DOS path has the drive filled in and the host's case ("Kit"), not the case that
  // was typed. The root counts as existing too.
  EXPECT_EQ(refusal("\\KIT"), "C:\\Kit: File exists");
  EXPECT_EQ(refusal("C:\\"), "C:\\: File exists");
  // A file standing in the middle of the path is "Not a directory", and an unknown drive letter is
  // an invalid drive.
  EXPECT_EQ(refusal("NOTE.TXT\\SUB"), "C:\\Note.txt\\SUB: Not a directory");
  EXPECT_EQ(refusal("Q:\\LOG"), "Q:\\LOG: invalid drive");
  // Only one level is made, so a missing parent leaves nothing new on the host.
  EXPECT_FALSE(fs::exists(c / "MISSING"));
}

// As DOS refuses them: the characters it does not accept in names (a slash is a separator here).
TEST_F(DosTest, MakeDirectoryRefusesNamesDosDoesNotAccept) {
  DosWorld world = World();
  // The string_view covers the literal up to its terminator, so each listed character is tried,
  // the two control bytes included.
  for (const char ch : std::string_view("*?\"[]|<>+=;,\x01\x1f")) {
    const std::string name = std::string("LOG") + ch;
    try {
      world.MakeDirectory("C:\\" + name);
      ADD_FAILURE() << name << " was made";
    } catch (const DosError& error) {
      EXPECT_EQ(error.reason(), "invalid character in a DOS name") << name;
    }
  }
  // Hyphen, underscore, dot, space, parentheses and '#' are accepted. The listing after it also
  // proves that no refused name left a folder behind.
  world.MakeDirectory("C:\\LOG-KRX_2.0 (#1)");
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(c)) made.push_back(entry.path().filename());
  EXPECT_EQ(made, std::vector<std::string>{"LOG-KRX_2.0 (#1)"});
}

// Beyond its DOS words, a refusal says what the host side has to do with it: the variable that
// would mount a drive, the folder behind a drive that cannot be used and why, or the host path.
TEST_F(DosTest, ARefusalNamesTheHostSide) {
  // A regular file placed where a folder is expected, for the cases that mount a file or point
  // HOME at one.
  krx::test::WriteFile(tmp / "file", "not a folder");
  const std::string prefix = "cannot make directory ";
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string path;
    std::string refusal;
  } cases[] = {
      {"drive not mounted",
       {},
       "D:\\LOG-KRX",
       "D:\\LOG-KRX: invalid drive (D: is not mounted; KRX_DRIVE_D=<folder> mounts it)"},
      {"mounted folder missing",
       {{"KRX_DRIVE_D", (tmp / "missing").string()}},
       "D:\\LOG-KRX",
       "D:\\LOG-KRX: invalid drive (KRX_DRIVE_D folder " + (tmp / "missing").string() +
           ": No such file or directory)"},
      {"mounted folder a file",
       {{"KRX_DRIVE_D", (tmp / "file").string()}},
       "D:\\LOG-KRX",
       "D:\\LOG-KRX: invalid drive (KRX_DRIVE_D folder " + (tmp / "file").string() +
           ": Not a directory)"},
      {"default C: that cannot be made",
       {{"KRX_DRIVE_C", ""}, {"HOME", (tmp / "file").string()}},
       "C:\\LOG-KRX",
       "C:\\LOG-KRX: invalid drive (C: folder " +
           (tmp / "file" / ".local" / "share" / "krx" / "drive_c").string() + ": Not a directory)"},
      {"refused by the system",
       {},
       "C:\\MISSING\\LOG",
       "C:\\MISSING\\LOG: No such file or directory (host path " +
           (c / "MISSING" / "LOG").string() + ")"},
  };
  // Each case gets its own world from its host environment. what() is "cannot make directory ",
  // then the DOS path and reason, then the host note in parentheses. With KRX_DRIVE_C empty, C:
  // falls back to a folder below HOME/.local/share/krx; here HOME is a file, so that folder cannot
  // be made.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    DosWorld world(HostSettings({}, test.environment));
    try {
      world.MakeDirectory(test.path);
      ADD_FAILURE() << "made";
    } catch (const DosError& error) {
      EXPECT_EQ(error.what(), prefix + test.refusal);
    }
  }
  try {
    // ChangeDrive reports the same host note on its own, without the DOS words.
    DosWorld(HostSettings()).ChangeDrive('D');
    ADD_FAILURE() << "changed";
  } catch (const DosError& error) {
    EXPECT_EQ(error.hostNote(), "D: is not mounted; KRX_DRIVE_D=<folder> mounts it");
  }
}

TEST_F(DosTest, RenameGivesANewNameButNeverReplaces) {
  File("Kit/DXCC.LIB", "library");
  File("Kit/DXCC.OLD", "older");
  File("Kit/OTHER.LIB", "other");
  DosWorld world = World(c / "Kit");

  // Renaming onto an existing name is refused whatever case the target is typed in, and both files
  // keep their contents.
  EXPECT_THROW(world.Rename("DXCC.LIB", "dxcc.old"), DosError);
  EXPECT_EQ(Read(c / "Kit" / "DXCC.LIB"), "library");
  EXPECT_EQ(Read(c / "Kit" / "DXCC.OLD"), "older");

  // The source is matched regardless of case, and the new name is taken as typed.
  world.Rename("other.lib", "NEW.LIB");
  EXPECT_FALSE(fs::exists(c / "Kit" / "OTHER.LIB"));
  EXPECT_EQ(Read(c / "Kit" / "NEW.LIB"), "other");

  world.Rename("C:\\KIT", "C:\\Kit2");  // directories too
  EXPECT_TRUE(fs::is_directory(c / "Kit2"));
}

TEST_F(DosTest, RenameRefusesMissingSourcesAndOtherDrives) {
  File("A.TXT");
  fs::create_directories(tmp / "d");
  DosWorld world(HostSettings({}, {{"KRX_DRIVE_D", (tmp / "d").string()}}));
  EXPECT_THROW(world.Rename("MISSING.TXT", "B.TXT"), DosError);
  EXPECT_FALSE(fs::exists(c / "B.TXT"));
  // A rename to another drive is refused even when that drive is mounted, and so is one to an
  // unmounted drive. A.TXT stays where it was.
  EXPECT_THROW(world.Rename("A.TXT", "D:\\A.TXT"), DosError);
  EXPECT_THROW(world.Rename("A.TXT", "Q:\\A.TXT"), DosError);
  EXPECT_TRUE(fs::exists(c / "A.TXT"));
  EXPECT_FALSE(fs::exists(tmp / "d" / "A.TXT"));
}

TEST_F(DosTest, WriteTextFileEndsEveryLineWithCrLf) {
  DosWorld world = World();
  world.WriteTextFile("LOG.BAT", {"BUCKTSR", "LOG-KRX %1 %2", "", "BUCKTSR /U"});
  // Every line ends in CR LF, the empty line and the last one included.
  EXPECT_EQ(Read(c / "LOG.BAT"), "BUCKTSR\r\nLOG-KRX %1 %2\r\n\r\nBUCKTSR /U\r\n");
  world.WriteTextFile("log.bat", {"LOG-KRX %1 %2"});  // replaces, whatever the case
  EXPECT_EQ(Read(c / "LOG.BAT"), "LOG-KRX %1 %2\r\n");
  // An empty list of lines gives an empty file.
  world.WriteTextFile("EMPTY.BAT", {});
  EXPECT_EQ(Read(c / "EMPTY.BAT"), "");
  // No temporary file is left beside the target after the writes.
  EXPECT_EQ(test::TemporaryFilesBelow(c), std::vector<std::string>{});
}

TEST_F(DosTest, WriteTextFileGivesNewFilesTheUsualPermissions) {
  DosWorld world = World();
  // The mask is fixed at 022 for this write, so rw-r--r-- (0666 with 022 masked off) is expected
  // whatever the runner's mask was. The old mask is restored before checking.
  const mode_t mask = umask(022);
  world.WriteTextFile("NEW.BAT", {"x"});
  umask(mask);
  EXPECT_EQ(fs::status(c / "NEW.BAT").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST_F(DosTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  File("Kit/LOG.BAT", "old");
  fs::permissions(c / "Kit" / "LOG.BAT", fs::perms::owner_read);  // read-only: DOS refuses
  Folder("Kit/JR.BAT");                                           // a folder of that name
  DosWorld world = World(c / "Kit");
  // The read-only target is refused rather than replaced, and the folder named JR.BAT is not
  // replaced either.
  EXPECT_THROW(world.WriteTextFile("LOG.BAT", {"new"}), DosError);
  EXPECT_EQ(Read(c / "Kit" / "LOG.BAT"), "old");
  EXPECT_THROW(world.WriteTextFile("JR.BAT", {"new"}), DosError);
  EXPECT_TRUE(fs::is_directory(c / "Kit" / "JR.BAT"));
  // A missing folder and a bare root also fail. After all four failures, no temporary file remains
  // in Kit or in C:.
  EXPECT_THROW(world.WriteTextFile("MISSING\\LOG.BAT", {"new"}), DosError);
  EXPECT_THROW(world.WriteTextFile("C:\\", {"new"}), DosError);
  EXPECT_EQ(test::TemporaryFilesBelow(c / "Kit"), std::vector<std::string>{});
  EXPECT_EQ(test::TemporaryFilesBelow(c), std::vector<std::string>{});
}

TEST_F(DosTest, AWriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  File("Kit/LOG.BAT", "old");
  // Kit can be read and searched but not written, so no new entry can be made in it.
  fs::permissions(c / "Kit", fs::perms::owner_read | fs::perms::owner_exec);
  krx::test::WithoutPrivilege([&] {
    DosWorld world = World();
    try {
      world.WriteTextFile("KIT\\LOG.BAT", {"new"});
      FAIL() << "no error";
    } catch (const DosError& error) {
      // The DOS path carries the host's case "Kit", and the reason is the system's own text.
      EXPECT_EQ(error.dosPath(), "C:\\Kit\\LOG.BAT");
      EXPECT_EQ(error.reason(), "Permission denied");
    }
  });
  // The old contents are checked after the block has run.
  EXPECT_EQ(Read(c / "Kit" / "LOG.BAT"), "old");
}

}  // namespace
}  // namespace krx::dos
