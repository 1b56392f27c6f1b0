// The installer in a real terminal when the file system or the printer fails under it: a target
// it may not write or a disk that fills up, a signal in the middle of unpacking or copying, and a
// printer command that is missing or dies in the middle of a guide. Each time the user is told,
// the terminal is given back and nothing is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/e2e/installer_session.h"
#include "tests/e2e/pty_screen.h"
#include "tests/e2e/terminal_given_back.h"
#include "tests/support/archive_builder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/host_tree.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInstallQuestion = "Do you want to install LOG-KRX (Y/N)?";
constexpr std::string_view kSamQuestion = "Are you using the SAM callsign database program (Y/N)?";
constexpr std::string_view kBuckMasterQuestion =
    "Are you using the BuckMaster CD-ROM (April 95+) (Y/N)?";
constexpr std::string_view kHitAnyKey = "HIT ANY KEY";

// Lines of text, `size` bytes in all.
std::string GuideText(size_t size) {
  std::string text;
  for (int line = 1; text.size() < size; ++line) {
    text += "Line " + std::to_string(line) + " of the user's guide, with some words on it.\r\n";
  }
  text.resize(size);
  return text;
}

class InstallFaultsTest : public ::testing::Test {
 protected:
  fs::path Target() const { return driveC / "LOG-KRX"; }

  // Up to the package's question on the default target, making it when it is missing.
  [[nodiscard]] static ::testing::AssertionResult ReachInstallQuestion(PtyScreen& pty,
                                                                       bool targetExists) {
    ::testing::AssertionResult reached = KeepDefaultTarget(pty);
    if (reached && !targetExists) reached = Answer(pty, 21, "MAKE NEW DIRECTORY (Y/N)?", "Y");
    return reached ? Shows(pty, 10, kInstallQuestion) : reached;
  }

  // The package installed into a new target, then Y to print GUIDE.DOC on a printer without
  // graphics; called under ASSERT_NO_FATAL_FAILURE, as it stops at a screen that did not come.
  void PrintTheGuide(PtyScreen& pty) {
    fs::remove_all(Target());
    ASSERT_TRUE(ReachInstallQuestion(pty, false));
    pty.Press("Y");
    ASSERT_TRUE(Answer(pty, 25, kHitAnyKey, "x"));
    ASSERT_TRUE(Answer(pty, 10, kSamQuestion, "N"));
    ASSERT_TRUE(Answer(pty, 10, kBuckMasterQuestion, "N"));
    ASSERT_TRUE(Answer(pty, 24, "PRINT user's guides (Y/N)?", "Y"));
    ASSERT_TRUE(Answer(pty, 16, "Does your printer support GRAPHICS characters (Y/N)?", "N"));
    ASSERT_TRUE(Answer(pty, 16, "Do you want to print User's Guide GUIDE.DOC (Y/N)?", "Y"));
  }

  TempDir dist;
  TempDir driveC;
};

// The program as a user for whom the target folder is read-only: as root that takes giving up
// the right to write anywhere.
std::vector<std::string> WithoutOverridingPermissions(const fs::path& program) {
  if (geteuid() != 0) return {program.string()};
  return {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search", "--",
          program.string()};
}

// The package, the guide and the launcher cannot be written: each failure is shown, the run ends
// with a report at the launcher, and the older installation in the target is kept whole.
TEST_F(InstallFaultsTest, ATargetThatCannotBeWrittenLosesNothing) {
  WriteFile(dist / "LOGKRX.EXE", DosStub() + MakeZip({{"LOG-KRX.EXE", GuideText(4000)},
                                                      {"README.TXT", GuideText(2000)}}));
  WriteFile(dist / "GUIDE.DOC", GuideText(8000));
  const struct {
    const char* name;
    int error;
  } cases[] = {{"read-only target", EACCES}, {"full disk", EFBIG}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Target());
    WriteFile(Target() / "LOG-KRX.EXE", "old program");
    WriteFile(Target() / "GUIDE.DOC", "old guide");
    WriteFile(Target() / "LOG.BAT", "old launcher");
    const Tree before = Snapshot(driveC.path());

    PtyOptions options = InstallerOptions(dist.path(), driveC.path());
    std::unique_ptr<PtyScreen> started;
    if (c.error == EACCES) {
      if (geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv";
      options.argv = WithoutOverridingPermissions(options.argv.front());
      fs::permissions(Target(),
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      started = std::make_unique<PtyScreen>(options);
    } else {
      const FileSizeLimit fullAfter(8);  // the program inherits it; every file it writes is longer
      started = std::make_unique<PtyScreen>(options);
    }
    PtyScreen& pty = *started;
    const std::string reason = std::strerror(c.error);

    ASSERT_TRUE(ReachInstallQuestion(pty, true));
    pty.Press("Y");
    ASSERT_TRUE(Answer(pty, 10, "Do you want to UPDATE ALL files on C:\\LOG-KRX (Y/N)?", "Y"));
    ASSERT_TRUE(pty.WaitForText(25, kHitAnyKey)) << pty.Dump();
    // The archive's first lines have scrolled away under the copy's.
    EXPECT_TRUE(pty.Find("Cannot write README.TXT - " + reason)) << pty.Dump();
    EXPECT_TRUE(pty.Find("Cannot copy GUIDE.DOC - " + reason)) << pty.Dump();
    pty.Press("x");
    ASSERT_TRUE(Answer(pty, 10, kSamQuestion, "N"));
    ASSERT_TRUE(Answer(pty, 10, kBuckMasterQuestion, "N"));

    EXPECT_EQ(pty.WaitExit(), 4);
    // Standard error tells every failure of the run in order, the one that ended it last.
    const fs::path launcher = fs::canonical(driveC.path()) / "LOG-KRX" / "LOG.BAT";
    const std::string archive = "install: \"LOGKRX.EXE C:\\LOG-KRX\\  -o\" failed: ";
    const std::string told[] = {
        archive + "Cannot write LOG-KRX.EXE - " + reason,
        archive + "Cannot write README.TXT - " + reason,
        "install: \"COPY *.DOC C:\\LOG-KRX\" failed: Cannot copy GUIDE.DOC - " + reason,
        "install: cannot write C:\\LOG-KRX\\LOG.BAT: " + reason + " (host path " +
            launcher.string() + ")",
    };
    const std::string output = pty.Output();
    size_t after = 0;
    for (const std::string& line : told) {
      const size_t at = output.find(line + "\r\n", after);
      EXPECT_NE(at, std::string::npos) << line << "\n" << output.substr(after);
      if (at == std::string::npos) break;
      after = at + line.size();
    }
    ExpectTerminalGivenBack(pty);
    fs::permissions(Target(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(Snapshot(driveC.path()), before);
  }
}

// The end is asked for soon after the package was chosen, while its 32 MB file is unpacked or
// the 32 MB guide copied (the screen shows neither until the pause, so the moments are only
// aimed at): the program ends within the file it was writing, with every file whole and no
// temporary file left, whenever the signal came.
TEST_F(InstallFaultsTest, ASignalWhileUnpackingOrCopyingLeavesOnlyWholeFiles) {
  const std::string big(32 << 20, '\0');
  WriteFile(dist / "LOGKRX.EXE",
            DosStub() + MakeZip({{"LOG-KRX.EXE", "log program"}, {"BIG.DAT", big}}));
  WriteFile(dist / "GUIDE.DOC", "");
  fs::resize_file(dist / "GUIDE.DOC", big.size());
  // When the signal comes: at once, while a file is being written (or just after), and once the
  // archive is unpacked.
  const struct {
    const char* name;
    std::function<bool(const PtyScreen&)> reached;
  } moments[] = {
      {"at once", [](const PtyScreen&) { return true; }},
      {"while writing",
       [&](const PtyScreen&) {
         return !TemporaryFilesBelow(driveC.path()).empty() || fs::exists(Target() / "BIG.DAT");
       }},
      {"once unpacked", [&](const PtyScreen&) { return fs::exists(Target() / "BIG.DAT"); }},
  };
  for (int signal : {SIGTERM, SIGHUP}) {
    for (const auto& moment : moments) {
      SCOPED_TRACE(std::string(strsignal(signal)) + " " + moment.name);
      fs::remove_all(Target());
      PtyScreen pty(InstallerOptions(dist.path(), driveC.path()));
      ASSERT_TRUE(ReachInstallQuestion(pty, false));
      pty.Press("Y");
      ASSERT_TRUE(pty.WaitUntil(moment.reached, 60s)) << pty.Dump();
      pty.Signal(signal);

      EXPECT_EQ(pty.WaitExit(60s), 128 + signal);
      ExpectTerminalGivenBack(pty);
      EXPECT_EQ(TemporaryFilesBelow(driveC.path()), std::vector<std::string>{});
      for (const char* name : {"BIG.DAT", "GUIDE.DOC"}) {
        std::error_code missing;
        const auto size = fs::file_size(Target() / name, missing);
        if (!missing) {
          EXPECT_EQ(size, big.size()) << name << " was left in part";
        }
      }
    }
  }
}

// Printing fails on a command that cannot be started, on one that stops reading part way and on a
// printer file that cannot be opened: the user is asked to check the printer, and Esc then ends
// the run with the terminal given back and the printer setting and its failure (the command's own
// words, the system's reason) on standard error.
TEST_F(InstallFaultsTest, APrinterCommandThatIsMissingOrDiesMidGuide) {
  WriteFile(dist / "LOGKRX.EXE", DosStub() + MakeZip({{"LOG-KRX.EXE", "log program"}}));
  // Longer than a pipe holds, so the printer command's end is noticed during the guide.
  WriteFile(dist / "GUIDE.DOC", GuideText(256 << 10));
  const struct {
    const char* name;
    std::string printer;
    std::string failure;
  } cases[] = {
      {"missing command", "|no-such-command",
       "command not found (exit status 127): /bin/sh: 1: no-such-command: not found"},
      {"command that dies mid-guide", "|head -c 1000 >/dev/null",
       "the command ended before reading the whole job"},
      {"file that cannot be opened", (driveC / "NO-SUCH" / "PRINTER.TXT").string(),
       "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Target());
    PtyScreen pty(InstallerOptions(dist.path(), driveC.path(), {{"KRX_PRINTER", c.printer}}));
    ASSERT_NO_FATAL_FAILURE(PrintTheGuide(pty));
    ASSERT_TRUE(Answer(pty, 17, "Check Printer - hit any key", tty::Esc));

    EXPECT_EQ(pty.WaitExit(), 5);
    ExpectTerminalGivenBack(pty);
    EXPECT_TRUE(pty.Find("Check Printer - hit any key")) << pty.Dump();
    const std::string line =
        "install: printing given up: KRX_PRINTER=" + c.printer + ": " + c.failure;
    EXPECT_NE(pty.Output().find(line), std::string::npos) << pty.Output();
  }
}

// A command that takes the whole guide and then fails has not printed it: the user is asked to
// check the printer, and the retry gives the guide, whole and once, to a fresh run.
TEST_F(InstallFaultsTest, APrinterCommandThatFailsAfterTakingTheGuideGetsItAgain) {
  WriteFile(dist / "LOGKRX.EXE", DosStub() + MakeZip({{"LOG-KRX.EXE", "log program"}}));
  WriteFile(dist / "GUIDE.DOC", "one\r\ntwo\r\n");
  TempDir spool;
  const std::string tried = (spool / "tried").string();
  const std::string printed = (spool / "printed").string();
  const std::string printer = "|if [ -e '" + tried + "' ]; then cat >> '" + printed +
                              "'; else : > '" + tried + "'; cat > /dev/null; exit 3; fi";
  PtyScreen pty(InstallerOptions(dist.path(), driveC.path(), {{"KRX_PRINTER", printer}}));
  ASSERT_NO_FATAL_FAILURE(PrintTheGuide(pty));
  ASSERT_TRUE(Answer(pty, 17, "Check Printer - hit any key", "x"));
  EXPECT_EQ(pty.WaitExit(), 0);
  ASSERT_TRUE(pty.LastFullScreen()) << pty.Dump();
  EXPECT_EQ(RowText(*pty.LastFullScreen(), 4, 18, 61),
            "The installation was a success! From now on,");
  EXPECT_EQ(ReadFile(printed), "\f\r\none\r\ntwo\r\n");
  // The failure tried again is noted on standard error.
  EXPECT_NE(pty.Output().find("install: printer failed, tried again: KRX_PRINTER=" + printer +
                              ": ended with exit status 3\r\n"),
            std::string::npos)
      << pty.Output();
}

// The installer has taken the answer that starts the printing and sleeps again: it waits for the
// printer (and the keyboard).
bool WaitsOnThePrinter(const PtyScreen& pty) {
  if (!pty.InputTaken()) return false;
  std::ifstream stat("/proc/" + std::to_string(pty.Pid()) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t state = line.rfind(") ");
  return state != std::string::npos && line[state + 2] == 'S';
}

// A printer that takes no bytes (a command that stops reading, a FIFO nobody reads) or a command
// slow to finish never freezes the installer: Ctrl+C and the signals end it at once, and Esc
// asks whether to stop the guide, Y giving it up.
TEST_F(InstallFaultsTest, APrinterThatStallsNeverFreezesTheInstaller) {
  WriteFile(dist / "LOGKRX.EXE", DosStub() + MakeZip({{"LOG-KRX.EXE", "log program"}}));
  WriteFile(dist / "GUIDE.DOC", GuideText(256 << 10));  // more than a pipe holds
  TempDir spool;
  const fs::path fifo = spool / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string stopsReading = "|sleep 1000";
  const std::string slowToFinish = "|cat > /dev/null; sleep 15";

  const auto ctrlC = [](PtyScreen& pty) { pty.Send(tty::CtrlC); };
  const auto signal = [](int number) { return [number](PtyScreen& pty) { pty.Signal(number); }; };
  const auto escYes = [](PtyScreen& pty) {
    pty.Press(tty::Esc);
    ASSERT_TRUE(Answer(pty, 17, "Pausing... Stop print (Y/N)?", "Y"));
  };
  const struct {
    const char* name;
    std::string printer;
    std::function<void(PtyScreen&)> act;
    int status;
  } cases[] = {
      {"command that stops reading, Ctrl+C", stopsReading, ctrlC, 130},
      {"command that stops reading, SIGTERM", stopsReading, signal(SIGTERM), 143},
      {"command that stops reading, SIGHUP", stopsReading, signal(SIGHUP), 129},
      {"command that stops reading, Esc", stopsReading, escYes, 0},
      {"FIFO nobody reads, Ctrl+C", fifo.string(), ctrlC, 130},
      {"FIFO nobody reads, Esc", fifo.string(), escYes, 0},
      {"command slow to finish, Ctrl+C", slowToFinish, ctrlC, 130},
      {"command slow to finish, Esc", slowToFinish, escYes, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyScreen pty(InstallerOptions(dist.path(), driveC.path(), {{"KRX_PRINTER", c.printer}}));
    ASSERT_NO_FATAL_FAILURE(PrintTheGuide(pty));
    ASSERT_TRUE(pty.WaitUntil(WaitsOnThePrinter)) << pty.Dump();
    c.act(pty);
    EXPECT_EQ(pty.WaitExit(3s), c.status) << pty.Dump();
    ExpectTerminalGivenBack(pty);
    EXPECT_EQ(pty.Find("The installation was a success!").has_value(), c.status == 0) << pty.Dump();
  }
}

}  // namespace
}  // namespace krx::test
