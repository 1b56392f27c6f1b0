// The installer printing the user's guides through lpr into a CUPS scheduler of the test's own:
// its own configuration, its own local socket and a queue whose device writes each job into the
// test's folder. Nothing of the machine's own CUPS is used, and the scheduler is stopped by its
// process id at the end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/host_process.h"
#include "tests/e2e/installer_session.h"
#include "tests/e2e/pty_screen.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kQueue = "krxq";
constexpr std::string_view kPrintQuestion = "Do you want to print User's Guide ";
constexpr std::string_view kSuccess = "The installation was a success!";
constexpr auto kSchedulerDeadline = 20s;

fs::path DemoDistribution() {
  return ProgramPath("install").parent_path().parent_path() / "demo" / "dist";
}

// The device the queue prints on: each job's bytes, unchanged, into job-<id> in the folder its
// URI names. CUPS runs it as root only while no one else may change it (mode 0700). A file: device
// would not do: CUPS writes to one only through a filter, and a raw queue runs none, so its jobs
// end as completed with nothing written.
constexpr std::string_view kBackend =
    "#!/bin/sh\n"
    "# Asked which devices it offers (no arguments): none to discover.\n"
    "[ $# -eq 0 ] && exit 0\n"
    "folder=\"${DEVICE_URI#krxfile:}\"\n"
    "cat ${6:+\"$6\"} > \"$folder/job-$1\"\n";

// Waits until `done` holds, looking again every 20 ms; false at the deadline.
template <typename Condition>
bool WaitFor(Condition done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The LOG-KRX package alone into a new C:\LOG-KRX, up to the question whether to print.
::testing::AssertionResult InstallUpToPrinting(PtyScreen& pty) {
  ::testing::AssertionResult reached = KeepDefaultTarget(pty);
  if (reached) reached = InstallLogKrxAlone(pty);
  if (!reached) return reached;
  pty.Press("Y");
  return Answer(pty, 16, "Does your printer support GRAPHICS characters (Y/N)?", "Y");
}

// Y to every guide the installer offers, each question a row lower than the one before, until
// the success box; the number of guides printed.
::testing::AssertionResult PrintEveryGuide(PtyScreen& pty, int& printed) {
  printed = 0;
  for (;;) {
    const int row = 16 + printed;
    const bool shown = pty.WaitUntil([row](const PtyScreen& screen) {
      return screen.Row(row).find(kPrintQuestion) != std::string::npos ||
             screen.Find(kSuccess).has_value();
    });
    if (!shown) return ::testing::AssertionFailure() << "no guide question\n" << pty.Dump();
    if (pty.Find(kSuccess)) return ::testing::AssertionSuccess();
    if (row == 22) return ::testing::AssertionFailure() << "more guides than rows\n" << pty.Dump();
    pty.Press("Y");
    ++printed;
  }
}

class PrintSpooler : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) {
      GTEST_SKIP() << "the CUPS scheduler can only be started as root here (it runs the test's "
                      "queue device as root and gives its folders to the lp group); run as root";
    }
    for (const char* program : {"cupsd", "lpadmin", "lpstat", "lpr"}) {
      tools[program] = FindHostProgram(program).value_or(fs::path());
      if (tools[program].empty()) {
        GTEST_SKIP() << program
                     << " is missing (scripts/setup.sh test installs cups-daemon, cups-client "
                        "and cups-bsd)";
      }
    }
    ASSERT_TRUE(fs::is_directory(DemoDistribution())) << DemoDistribution() << " was not built";
    fs::copy(DemoDistribution(), dist.path(), fs::copy_options::recursive);
    ASSERT_NO_FATAL_FAILURE(StartScheduler());
  }

  // The scheduler on the folder's own configuration, listening on the folder's socket only;
  // its programs are the system's, but for the queue's device.
  void StartScheduler() {
    const fs::path root = cups.path();
    for (const char* folder : {"conf", "spool/tmp", "cache", "state", "log", "bin/backend"}) {
      fs::create_directories(root / folder);
    }
    for (const char* folder : {"daemon", "filter", "notifier", "driver", "cgi-bin", "monitor"}) {
      const fs::path system = fs::path("/usr/lib/cups") / folder;
      if (fs::exists(system)) fs::create_directory_symlink(system, root / "bin" / folder);
    }
    WriteFile(root / "bin/backend/krxfile", kBackend);
    fs::permissions(root / "bin/backend/krxfile", fs::perms::owner_all);
    fs::create_directory(jobs.path() / "out");

    WriteFile(root / "conf/cupsd.conf", "Listen " + Socket() +
                                            "\n"
                                            "LogLevel warn\n"
                                            "WebInterface No\n"
                                            "Browsing No\n"
                                            "BrowseLocalProtocols none\n"
                                            "DefaultAuthType None\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n"
                                            "</Location>\n"
                                            "<Policy default>\n  <Limit All>\n"
                                            "    Order deny,allow\n  </Limit>\n</Policy>\n");
    const std::map<std::string, std::string> files = {
        {"ServerRoot", "conf"},    {"ServerBin", "bin"},        {"RequestRoot", "spool"},
        {"TempDir", "spool/tmp"},  {"CacheDir", "cache"},       {"StateDir", "state"},
        {"ErrorLog", "log/error"}, {"AccessLog", "log/access"}, {"PageLog", "log/page"},
        {"Printcap", "printcap"},
    };
    std::string filesConf = "SystemGroup root\n";
    for (const auto& [directive, path] : files) {
      filesConf += directive + " " + (root / path).string() + "\n";
    }
    WriteFile(root / "conf/cups-files.conf", filesConf);

    HostCommand start;
    start.argv = {tools["cupsd"].string(),
                  "-f",
                  "-c",
                  (root / "conf/cupsd.conf").string(),
                  "-s",
                  (root / "conf/cups-files.conf").string()};
    scheduler.emplace(start, root / "log/cupsd.out");
    // lpstat -r ends with status 0 either way; its words tell.
    const bool up = WaitFor(
        [this] {
          return !scheduler->Running() ||
                 Client({"lpstat", "-r"}).output == "scheduler is running\n";
        },
        kSchedulerDeadline);
    ASSERT_TRUE(up && scheduler->Running())
        << "the scheduler did not start:\n"
        << ReadFile(root / "log/cupsd.out") << ReadFile(root / "log/error");

    const HostRun added = Client({"lpadmin", "-p", std::string(kQueue), "-E", "-v",
                                  "krxfile:" + (jobs.path() / "out").string()});
    ASSERT_EQ(added.status, 0) << added.output << ReadFile(root / "log/error");
  }

  std::string Socket() const { return (cups / "cups.sock").string(); }

  // A CUPS client program talking to the test's scheduler.
  HostRun Client(std::vector<std::string> argv) {
    argv[0] = tools[argv[0]].string();
    return RunHostProgram({argv, {{"CUPS_SERVER", Socket()}}, {}}, 10s);
  }

  // Each job's bytes, in the order the jobs came, once the queue has printed them all.
  std::vector<std::string> PrintedJobs(std::size_t count) {
    std::map<int, std::string> byId;
    const bool done = WaitFor(
        [&] {
          // Asked first: once no job is pending, every job's file is whole.
          const HostRun pending = Client({"lpstat", "-o", std::string(kQueue)});
          byId.clear();
          for (const fs::directory_entry& job : fs::directory_iterator(jobs / "out")) {
            byId[std::stoi(job.path().filename().string().substr(4))] = ReadFile(job.path());
          }
          return pending.status == 0 && pending.output.empty() && byId.size() >= count;
        },
        kSchedulerDeadline);
    EXPECT_TRUE(done) << "the queue printed " << byId.size() << " of " << count << " jobs\n"
                      << ReadFile(cups / "log/error");
    std::vector<std::string> printed;
    for (const auto& [id, bytes] : byId) printed.push_back(bytes);
    return printed;
  }

  std::map<std::string, fs::path> tools;
  TempDir dist;
  TempDir cups;
  TempDir jobs;
  std::optional<HostDaemon> scheduler;
};

// The guides printed through lpr arrive in the queue byte for byte as the file printer gets them,
// one job a guide.
TEST_F(PrintSpooler, GuidesThroughLprArriveAsTheFilePrinterGetsThem) {
  int throughLpr = 0;
  {
    TempDir driveC;
    PtyScreen pty(InstallerOptions(
        dist.path(), driveC.path(),
        {{"KRX_PRINTER", "|lpr -P " + std::string(kQueue)}, {"CUPS_SERVER", Socket()}}));
    ASSERT_TRUE(InstallUpToPrinting(pty));
    ASSERT_TRUE(PrintEveryGuide(pty, throughLpr));
    ASSERT_EQ(pty.WaitExit(), 0) << pty.Output();
  }
  ASSERT_GE(throughLpr, 2) << "the demo kit has two guides";
  const std::vector<std::string> jobsPrinted = PrintedJobs(static_cast<std::size_t>(throughLpr));
  ASSERT_EQ(jobsPrinted.size(), static_cast<std::size_t>(throughLpr));

  int toFile = 0;
  const fs::path paper = jobs / "paper";
  {
    TempDir driveC;
    PtyScreen pty(InstallerOptions(dist.path(), driveC.path(), {{"KRX_PRINTER", paper.string()}}));
    ASSERT_TRUE(InstallUpToPrinting(pty));
    ASSERT_TRUE(PrintEveryGuide(pty, toFile));
    ASSERT_EQ(pty.WaitExit(), 0) << pty.Output();
  }
  ASSERT_EQ(toFile, throughLpr);

  // The file printer appends the guides one after the other; each job is one of them, whole.
  const std::string onFile = ReadFile(paper);
  std::size_t at = 0;
  for (std::size_t k = 0; k < jobsPrinted.size(); ++k) {
    SCOPED_TRACE("job " + std::to_string(k + 1));
    ASSERT_TRUE(jobsPrinted[k].starts_with("\f\r\n")) << "a guide starts on a new page";
    EXPECT_EQ(onFile.substr(at, jobsPrinted[k].size()), jobsPrinted[k]);
    at += jobsPrinted[k].size();
  }
  EXPECT_EQ(at, onFile.size()) << "the file printer got more than the queue";
  EXPECT_NE(onFile.find_first_of("\xB3\xC4\xDA"), std::string::npos)
      << "no line-drawing byte went through";
}

// The default printer, lpr, with no default destination: the user is asked to check the printer,
// Esc ends the run with status 5, and lpr's own words are part of the reason.
TEST_F(PrintSpooler, LprWithoutADefaultDestinationEndsWithItsOwnWords) {
  TempDir driveC;
  PtyScreen pty(InstallerOptions(dist.path(), driveC.path(), {{"CUPS_SERVER", Socket()}}));
  ASSERT_TRUE(InstallUpToPrinting(pty));
  ASSERT_TRUE(Answer(pty, 16, kPrintQuestion, "Y"));
  ASSERT_TRUE(Answer(pty, 17, "Check Printer - hit any key", tty::Esc));
  EXPECT_EQ(pty.WaitExit(), 5);

  const HostRun lpr = Client({"lpr", "/dev/null"});
  ASSERT_NE(lpr.status, 0) << "lpr found a default destination";
  // lpr names itself as started ("/usr/bin/lpr: "); what follows is the same in every run.
  const std::string line = lpr.output.substr(0, lpr.output.find('\n'));
  const std::size_t colon = line.find(": ");
  ASSERT_NE(colon, std::string::npos) << lpr.output;
  const std::string words = line.substr(colon + 2);
  const std::size_t given =
      pty.Output().find("install: printing given up: |lpr (KRX_PRINTER not set): ");
  ASSERT_NE(given, std::string::npos) << pty.Output();
  const std::string told = pty.Output().substr(given, pty.Output().find('\n', given) - given);
  EXPECT_NE(told.find(words), std::string::npos) << told << "\nlpr said: " << words;
}

}  // namespace
}  // namespace krx::test
