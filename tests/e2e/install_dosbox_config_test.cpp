// The installer on the user's DOSBox configuration in a real terminal: without KRX_DRIVE_C the
// installation lands in the folder the configuration mounts as C:, and the line after the kept
// screen tells how to start it in DOSBox; a configuration that mounts C: on a missing folder ends
// the run with the file, its line and the folder on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/installer_session.h"
#include "tests/e2e/pty_screen.h"
#include "tests/support/archive_builder.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

class InstallDosBoxConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dist / "LOGKRX.EXE", DosStub() + MakeZip({{"LOG-KRX.EXE", "log program"}}));
  }

  fs::path Config() const { return home / ".dosbox" / "dosbox-0.74-3.conf"; }

  // The installer in `dist` with only HOME (holding the configuration) to go by.
  PtyOptions Options() const {
    PtyOptions options;
    options.argv = {ProgramPath("install").string()};
    options.env = {{"HOME", home.path().string()}};
    options.cwd = dist.path();
    return options;
  }

  void WriteConfig(const fs::path& driveC) const {
    WriteFile(Config(), "[cpu]\ncycles=max\n\n[autoexec]\n# where my programs are\nmount C \"" +
                            driveC.string() + "\" -t dir\n");
  }

  TempDir dist;
  TempDir home;
  TempDir scratch;
};

TEST_F(InstallDosBoxConfig, ADefaultInstallationLandsWhereDosBoxMountsC) {
  const fs::path games = scratch / "dos games";
  fs::create_directory(games);
  WriteConfig(games);

  PtyScreen pty(Options());
  ASSERT_TRUE(KeepDefaultTarget(pty));
  ASSERT_TRUE(Answer(pty, 21, "MAKE NEW DIRECTORY (Y/N)?", "Y"));
  ASSERT_TRUE(Answer(pty, 10, "Do you want to install LOG-KRX (Y/N)?", "Y"));
  ASSERT_TRUE(Answer(pty, 25, "HIT ANY KEY", "x"));
  ASSERT_TRUE(Answer(pty, 10, "Are you using the SAM callsign database program (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 10, "Are you using the BuckMaster CD-ROM (April 95+) (Y/N)?", "N"));
  ASSERT_TRUE(Answer(pty, 24, "PRINT user's guides (Y/N)?", "N"));
  EXPECT_EQ(pty.WaitExit(), 0) << pty.Dump();

  EXPECT_TRUE(fs::is_regular_file(games / "LOG-KRX" / "LOG-KRX.EXE"));
  EXPECT_FALSE(fs::exists(home / ".local"));
  // The configuration mounts C: already: the line only goes there and starts the program.
  EXPECT_TRUE(pty.Output().ends_with("\r\ndosbox -c 'c:' -c 'cd \\LOG-KRX' -c 'LOG-KRX'\r\n"))
      << pty.Output().substr(pty.Output().size() - std::min<size_t>(200, pty.Output().size()));
  EXPECT_TRUE(pty.Find("dosbox -c 'c:' -c 'cd \\LOG-KRX' -c 'LOG-KRX'")) << pty.Dump();
}

TEST_F(InstallDosBoxConfig, AConfigurationMountingAMissingFolderEndsTheRun) {
  const fs::path gone = scratch / "dos games";
  WriteConfig(gone);

  PtyScreen pty(Options());
  ASSERT_TRUE(KeepDefaultTarget(pty));
  ASSERT_TRUE(Answer(pty, 21, "MAKE NEW DIRECTORY (Y/N)?", "Y"));
  EXPECT_EQ(pty.WaitExit(), 4) << pty.Dump();
  EXPECT_NE(
      pty.Output().find("install: cannot make directory C:\\LOG-KRX: invalid drive (line 6 of " +
                        Config().string() + " mounts C: on " + gone.string() +
                        ": No such file or directory)"),
      std::string::npos)
      << pty.Output();
  EXPECT_EQ(pty.Output().find("dosbox -c"), std::string::npos);
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_FALSE(fs::exists(home / ".local"));
}

}  // namespace
}  // namespace krx::test
