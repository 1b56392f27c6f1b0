// The printer backends: appending to a host file or FIFO, and piping each job to a command that
// may fail, stall or take its time, without ever blocking the caller.
#include "dos/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace krx::dos {
namespace {

using namespace std::chrono_literals;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// As in the programs, a reader that went away is a failed write, not the end of the process.
[[maybe_unused]] const bool kBrokenPipesIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;

// More than a pipe holds, so a command that does not read makes the write wait for it.
const std::string kMoreThanAPipeHolds(1 << 20, 'x');

// The caller's wait, as a user who types nothing: it waits for the device (a little at a time, as
// the user's keys would end it), and gives the job up when `giveUp` says so, given the number of
// the call. It counts its calls.
struct TestWait {
  TestWait() = default;
  explicit TestWait(std::function<bool(int call)> giveUpWhen) : giveUp(std::move(giveUpWhen)) {}

  std::function<bool(int call)> giveUp = [](int) { return false; };
  int calls = 0;
  int fdsWaitedOn = 0;

  PrinterWait operator()() {
    return [this](int fd, short events, std::chrono::milliseconds timeout) {
      ++calls;
      if (fd >= 0) ++fdsWaitedOn;
      if (giveUp(calls)) return false;
      pollfd device{fd, events, 0};
      poll(&device, 1, timeout < 0ms ? 50 : static_cast<int>(std::min(timeout, 50ms).count()));
      return true;
    };
  }
};

PrintResult SendAll(Printer& printer, std::initializer_list<std::string_view> pieces,
                    const PrinterWait& wait) {
  for (std::string_view piece : pieces) {
    if (const PrintResult result = printer.Send(piece, wait); result != PrintOutcome::kDone)
      return result;
  }
  return printer.EndJob(wait);
}

TEST(FilePrinter, AppendsToWhatTheFileHeld) {
  TempDir dir;
  WriteFile(dir / "printer.txt", "earlier job\r\n");
  auto printer = OpenPrinter((dir / "printer.txt").string());
  TestWait wait;
  EXPECT_EQ(SendAll(*printer, {"\f\r\n", "line \xC9\xCD\r\n"}, wait()), PrintOutcome::kDone);
  printer.reset();
  EXPECT_EQ(ReadFile(dir / "printer.txt"), "earlier job\r\n\f\r\nline \xC9\xCD\r\n");
  EXPECT_EQ(wait.calls, 0);
}

TEST(FilePrinter, AFileThatCannotBeOpenedFailsAndALaterSendTriesAgain) {
  TempDir dir;
  auto printer = OpenPrinter((dir / "missing" / "printer.txt").string());
  TestWait wait;
  const PrintResult result = printer->Send("first\r\n", wait());
  EXPECT_EQ(result, PrintOutcome::kFailed);
  EXPECT_EQ(result.failure, "KRX_PRINTER=" + (dir / "missing" / "printer.txt").string() +
                                ": No such file or directory");
  std::filesystem::create_directory(dir / "missing");
  EXPECT_EQ(printer->Send("second\r\n", wait()), PrintOutcome::kDone);
  printer.reset();
  EXPECT_EQ(ReadFile(dir / "missing" / "printer.txt"), "second\r\n");
}

TEST(FilePrinter, ARelativeSettingStaysTheFileItNamedAtTheStart) {
  TempDir dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  auto printer = OpenPrinter("printer.txt");
  std::filesystem::current_path(before);
  TestWait wait;
  EXPECT_EQ(printer->Send("text\r\n", wait()), PrintOutcome::kDone);
  printer.reset();
  EXPECT_EQ(ReadFile(dir / "printer.txt"), "text\r\n");
}

TEST(FilePrinter, AFullDeviceIsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  auto printer = OpenPrinter("/dev/full");
  TestWait wait;
  const PrintResult result = printer->Send("line\r\n", wait());
  EXPECT_EQ(result, PrintOutcome::kFailed);
  EXPECT_EQ(result.failure, "KRX_PRINTER=/dev/full: No space left on device");
}

// A FIFO nobody reads yet is waited for, answering the caller all the while; once a reader
// comes, the job goes to it.
TEST(FilePrinter, AFifoWithoutAReaderIsWaitedFor) {
  TempDir dir;
  const std::filesystem::path fifo = dir / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto printer = OpenPrinter(fifo.string());

  TestWait givingUp([](int call) { return call == 3; });
  EXPECT_EQ(printer->Send("\f\r\n", givingUp()), PrintOutcome::kStopped);
  EXPECT_EQ(givingUp.calls, 3);

  // The reader comes once the printer has waited for it.
  std::string received;
  std::thread reader;
  TestWait patient([&](int call) {
    if (call == 1) {
      reader = std::thread([&] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        char bytes[64];
        for (ssize_t got; (got = read(fd, bytes, sizeof bytes)) > 0;) received.append(bytes, got);
        close(fd);
      });
    }
    return false;
  });
  EXPECT_EQ(SendAll(*printer, {"\f\r\n", "line\r\n"}, patient()), PrintOutcome::kDone);
  EXPECT_GT(patient.calls, 0);
  printer.reset();
  if (reader.joinable()) reader.join();
  EXPECT_EQ(received, "\f\r\nline\r\n");
}

TEST(FilePrinter, AFifoWhoseReaderStopsReadingCanBeGivenUp) {
  TempDir dir;
  const std::filesystem::path fifo = dir / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // opened, never read
  auto printer = OpenPrinter(fifo.string());
  TestWait wait([](int) { return true; });
  EXPECT_EQ(printer->Send(kMoreThanAPipeHolds, wait()), PrintOutcome::kStopped);
  EXPECT_EQ(wait.fdsWaitedOn, 1);
  close(reader);
}

TEST(PipePrinter, SendsEveryByteOfAJobToTheCommand) {
  TempDir dir;
  const std::string out = (dir / "out.txt").string();
  auto printer = OpenPrinter("|cat > '" + out + "'");
  TestWait wait;
  EXPECT_EQ(SendAll(*printer, {"\f\r\n", "first \xB3 line\r\n", "second line\r\n"}, wait()),
            PrintOutcome::kDone);
  EXPECT_EQ(ReadFile(out), "\f\r\nfirst \xB3 line\r\nsecond line\r\n");
}

// Each of these commands does not print the job: it cannot start, does not take what is sent, or
// takes it all and then fails. The job is lost, the test lives on (a broken pipe must not end
// the program), and the printer tells why.
TEST(PipePrinter, ACommandThatDoesNotPrintTheJobLosesItAndTellsWhy) {
  const std::string endedEarly = "the command ended before reading the whole job";
  const struct {
    std::string command;
    std::string failure;
  } cases[] = {
      {"|krx-no-such-printer-command",
       "command not found (exit status 127): /bin/sh: 1: krx-no-such-printer-command: not found"},
      {"|exit 3", "ended with exit status 3"},
      {"|", endedEarly},
      {"|sleep 0.2", endedEarly},  // still running when the job is sent, gone before it reads
      {"|cat > /dev/null; exit 3", "ended with exit status 3"},
      {"|cat > /dev/null; kill -9 $$", "killed by signal 9 (Killed)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    auto printer = OpenPrinter(c.command);
    TestWait wait;
    const PrintResult result = SendAll(*printer, {"\f\r\n", "line\r\n"}, wait());
    EXPECT_EQ(result, PrintOutcome::kJobLost);
    EXPECT_EQ(result.failure, "KRX_PRINTER=" + c.command + ": " + c.failure);
  }
}

// What a failing command says on its standard error ends its reason: its last four lines, of at
// most its last kilobyte, on one line with control characters blanked. However much it says, it
// never stalls on a full pipe, and nothing of it reaches the program's own standard error.
TEST(PipePrinter, AFailingCommandsLastWordsArePartOfTheReason) {
  const struct {
    std::string command;
    std::string words;
  } cases[] = {
      {"|cat > /dev/null; echo 'lpr: Error - no default destination' >&2; exit 1",
       "ended with exit status 1: lpr: Error - no default destination"},
      {"|cat > /dev/null; printf 'one\\n\\ntwo\\nthree\\nfour\\nfive\\033[2J\\n' >&2; exit 2",
       "ended with exit status 2: two / three / four / five [2J"},
      {"|head -c 3 > /dev/null; seq 1 100000 >&2; echo last >&2",
       "the command ended before reading the whole job: 99998 / 99999 / 100000 / last"},
      {"|cat > /dev/null; printf 'no line end' >&2; kill -9 $$",
       "killed by signal 9 (Killed): no line end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    auto printer = OpenPrinter(c.command);
    TestWait wait;
    const PrintResult result = SendAll(*printer, {"\f\r\n", kMoreThanAPipeHolds}, wait());
    EXPECT_EQ(result, PrintOutcome::kJobLost);
    EXPECT_EQ(result.failure, "KRX_PRINTER=" + c.command + ": " + c.words);
  }
}

// A command that says a great deal while it reads is listened to as it goes, so it never waits on
// its standard error, and a job it prints has no failure.
TEST(PipePrinter, ACommandThatTalksWhileItPrintsIsNotStalled) {
  auto printer = OpenPrinter("|while read -r line; do echo \"took $line\" >&2; done");
  TestWait wait;
  std::string job;
  for (int i = 0; i < 5000; ++i) job += "line " + std::to_string(i) + " of the guide\n";
  const PrintResult result = SendAll(*printer, {job}, wait());
  EXPECT_EQ(result, PrintOutcome::kDone);
  EXPECT_EQ(result.failure, "");
}

TEST(PipePrinter, ACommandThatDiesMidwayLosesTheJob) {
  auto printer = OpenPrinter("|head -c 5 > /dev/null");
  TestWait wait;
  EXPECT_EQ(printer->Send("12345", wait()), PrintOutcome::kDone);
  const PrintResult result = printer->Send(kMoreThanAPipeHolds, wait());
  EXPECT_EQ(result, PrintOutcome::kJobLost);
  EXPECT_EQ(result.failure,
            "KRX_PRINTER=|head -c 5 > /dev/null: the command ended before reading the whole job");
}

TEST(PipePrinter, AJobAfterALostOneGoesToAFreshRunOfTheCommand) {
  TempDir dir;
  const std::string out = (dir / "out.txt").string();
  // The first run of the command gives up at once; later runs copy their input.
  const std::string command =
      "|if [ -e '" + out + "' ]; then cat >> '" + out + "'; else : > '" + out + "'; exit 1; fi";
  auto printer = OpenPrinter(command);
  TestWait wait;
  EXPECT_EQ(SendAll(*printer, {kMoreThanAPipeHolds}, wait()), PrintOutcome::kJobLost);
  EXPECT_EQ(SendAll(*printer, {"retried line\r\n"}, wait()), PrintOutcome::kDone);
  EXPECT_EQ(ReadFile(out), "retried line\r\n");
}

// Whether the process the command started, whose number it wrote to a file, ends within a
// second (an unreaped process counts as ended: the test's own parent may never reap it).
bool Ended(const std::filesystem::path& pidFile) {
  const int process = static_cast<int>(syscall(SYS_pidfd_open, std::stoi(ReadFile(pidFile)), 0));
  if (process < 0) return errno == ESRCH;
  pollfd ended{process, POLLIN, 0};
  const bool gone = poll(&ended, 1, 1000) == 1;
  close(process);
  return gone;
}

// A command that stops reading, or one that takes its time to finish, is waited for through the
// caller's wait; giving up ends it and everything it started.
TEST(PipePrinter, AStalledOrSlowCommandIsGivenUpAndKilled) {
  TempDir dir;
  const std::string pidFile = (dir / "pid").string();
  const struct {
    const char* name;
    std::string command;
  } cases[] = {
      {"stops reading", "sleep 1000 & echo $! > '" + pidFile + "'; wait"},
      {"slow to finish", "cat > /dev/null; sleep 1000 & echo $! > '" + pidFile + "'; wait"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(pidFile);
    auto printer = OpenPrinter("|" + c.command);
    // Given up once the command has started its sleep.
    TestWait wait([&](int) {
      return std::filesystem::exists(pidFile) && std::filesystem::file_size(pidFile) > 0;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendAll(*printer, {kMoreThanAPipeHolds}, wait()), PrintOutcome::kStopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(Ended(pidFile));
  }
}

}  // namespace
}  // namespace krx::dos
