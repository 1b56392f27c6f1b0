// The line printer on the host: a file that output is appended to, or a command that reads it.
#include "dos/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/descriptor.h"

namespace krx::dos {
namespace {

using std::chrono::milliseconds;

constexpr std::string_view kDefaultSetting = "|lpr";
constexpr milliseconds kNoLimit{-1};
// How often to look again where nothing can be waited on: a FIFO getting a reader, a command
// reading its input.
constexpr milliseconds kLookAgain{20};
// The exit statuses sh gives for a command it cannot find, and one it finds but cannot run.
constexpr int kShellNotFound = 127;
constexpr int kShellCannotRun = 126;
// Of what a command says on its standard error, the end is kept for the reason of its failure:
// at most this many bytes, and of them this many last lines.
constexpr std::size_t kWordsKept = 1024;
constexpr std::size_t kLinesKept = 4;

enum class Written { kAll, kGivenUp, kFailed };

// Writes every byte to a descriptor that does not block, waiting whenever it takes no more. A
// failure leaves its reason in errno.
Written WriteWaiting(int fd, std::string_view bytes, const PrinterWait& wait) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait(fd, POLLOUT, kNoLimit)) return Written::kGivenUp;
    } else if (written == 0) {
      errno = EIO;
      return Written::kFailed;
    } else if (errno != EINTR) {
      return Written::kFailed;
    }
  }
  return Written::kAll;
}

// How a command ended, as its wait status tells it: sh's own statuses for a command it could not
// find or run, any other exit status, or the signal.
std::string EndedHow(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  const int code = WEXITSTATUS(status);
  const std::string exitStatus = "exit status " + std::to_string(code);
  if (code == kShellNotFound) return "command not found (" + exitStatus + ")";
  if (code == kShellCannotRun) return "command cannot be run (" + exitStatus + ")";
  return "ended with " + exitStatus;
}

// How a command ended that did not read the whole job.
std::string StoppedHow(int status) {
  const bool endedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return endedWell ? "the command ended before reading the whole job" : EndedHow(status);
}

// Appends to a host file, opened on the first Send and again after a failure. A FIFO without a
// reader is waited for like a printer not yet on line.
class FilePrinter : public Printer {
 public:
  FilePrinter(std::filesystem::path path, std::string setting)
      : Printer(std::move(setting)), path_(std::move(path)) {}

  PrintResult Send(std::string_view bytes, const PrinterWait& wait) override {
    if (!file_.valid()) {
      if (PrintResult opened = Open(wait); opened != PrintOutcome::kDone) return opened;
    }
    const Written written = WriteWaiting(file_.get(), bytes, wait);
    if (written == Written::kAll) return {};
    // A job given up or failed is abandoned.
    const std::string reason = std::strerror(errno);
    Abandon();
    if (written == Written::kGivenUp) return {PrintOutcome::kStopped};
    return Failed(PrintOutcome::kFailed, reason);
  }

  // Every byte is in the file once written.
  PrintResult EndJob(const PrinterWait&) override { return {}; }

  void Abandon() override { file_ = UniqueFd(); }

 private:
  PrintResult Open(const PrinterWait& wait) {
    for (;;) {
      const int fd = open(path_.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
      if (fd >= 0) {
        file_ = UniqueFd(fd);
        return {};
      }
      if (errno == EINTR) continue;
      if (errno != ENXIO) return Failed(PrintOutcome::kFailed, std::strerror(errno));
      if (!wait(-1, 0, kLookAgain)) return {PrintOutcome::kStopped};
    }
  }

  std::filesystem::path path_;
  UniqueFd file_;
};

// The last lines of what a command said, as one line that is safe to print on a terminal: control
// characters become blanks, the lines are joined by " / ". Empty when it said nothing.
std::string LastLines(std::string_view said) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : said) {
    if (c == '\n' || c == '\r') {
      if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    }
  }
  if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
  std::string joined;
  const std::size_t first = lines.size() > kLinesKept ? lines.size() - kLinesKept : 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    joined += (joined.empty() ? "" : " / ") + lines[i];
  }
  return joined;
}

// Pipes each job to a run of a command by /bin/sh, started when the job begins. The command's
// own output is discarded and its standard error collected, so that neither can scribble over
// the screen; the last lines it said are part of the reason of a failure. It runs in a process
// group of its own, so that a job given up ends with everything the command started. Like a
// printer port, a job is printed only when the command has taken every byte and then ended
// well; a command that cannot start, stops reading or fails loses the job.
class PipePrinter : public Printer {
 public:
  PipePrinter(std::string command, std::string setting)
      : Printer(std::move(setting)), command_(std::move(command)) {}
  ~PipePrinter() override { Abandon(); }
  PipePrinter(const PipePrinter&) = delete;
  PipePrinter& operator=(const PipePrinter&) = delete;

  PrintResult Send(std::string_view bytes, const PrinterWait& wait) override {
    if (child_ < 0) {
      if (const int error = Start(); error != 0) {
        return Failed(PrintOutcome::kJobLost,
                      std::string("cannot start /bin/sh: ") + std::strerror(error));
      }
    }
    const Written written = WriteWaiting(input_.get(), bytes, Listening(wait));
    if (written == Written::kAll) return {};
    // A job given up or failed is abandoned: the command is killed here once it stopped taking
    // the job, unless it had ended by itself.
    Abandon();
    if (written == Written::kGivenUp) return {PrintOutcome::kStopped};
    const bool killedHere = WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    return FailedSaying(killedHere ? "the command stopped reading" : StoppedHow(status_));
  }

  PrintResult EndJob(const PrinterWait& wait) override {
    if (child_ < 0) return {};
    const PrinterWait listening = Listening(wait);
    for (;;) {
      int unread = 0;
      if (ioctl(input_.get(), FIONREAD, &unread) != 0) break;
      if (unread == 0) break;
      if (Reaped()) {  // ended before it took everything
        input_ = UniqueFd();
        return FailedSaying(StoppedHow(status_));
      }
      if (!listening(-1, 0, kLookAgain)) return GivenUp();
    }
    input_ = UniqueFd();  // the command sees the end of its input
    while (!Reaped()) {
      if (!listening(-1, 0, kLookAgain)) return GivenUp();
    }
    const bool printed = WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
    if (printed) return {};
    return FailedSaying(EndedHow(status_));
  }

  void Abandon() override {
    input_ = UniqueFd();
    if (child_ < 0) return;
    kill(-child_, SIGKILL);
    while (waitpid(child_, &status_, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
  }

 private:
  // Starts the command; 0, or the errno value that kept it from starting.
  int Start() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return errno;
    const UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);
    if (fcntl(writeEnd.get(), F_SETFL, O_NONBLOCK) != 0) return errno;
    if (pipe2(fds, O_CLOEXEC) != 0) return errno;
    UniqueFd wordsEnd(fds[0]);
    const UniqueFd saidEnd(fds[1]);
    if (fcntl(wordsEnd.get(), F_SETFL, O_NONBLOCK) != 0) return errno;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, readEnd.get(), STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, saidEnd.get(), STDERR_FILENO);

    // The command gets the signal handling a freshly started program expects.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::string shell = "/bin/sh";
    std::string option = "-c";
    char* argv[] = {shell.data(), option.data(), command_.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, shell.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return failed;
    child_ = pid;
    input_ = std::move(writeEnd);
    words_ = std::move(wordsEnd);
    said_.clear();
    return 0;
  }

  // Takes in what the command has said on its standard error so far, keeping only the end, so
  // that it never waits on a full pipe however much it says.
  void Listen() {
    if (!words_.valid()) return;
    std::array<char, 512> block;
    for (;;) {
      const ssize_t got = read(words_.get(), block.data(), block.size());
      if (got > 0) {
        said_.append(block.data(), static_cast<std::size_t>(got));
        if (said_.size() > kWordsKept) said_.erase(0, said_.size() - kWordsKept);
      } else if (got == 0 || errno != EINTR) {
        return;
      }
    }
  }

  // The caller's wait, listening to the command before and after it; the command may be saying
  // something while nothing else happens, so the wait is never longer than a short look.
  PrinterWait Listening(const PrinterWait& wait) {
    return [this, &wait](int fd, short events, milliseconds timeout) {
      Listen();
      const bool goOn =
          wait(fd, events, timeout < milliseconds(0) ? kLookAgain : std::min(timeout, kLookAgain));
      Listen();
      return goOn;
    };
  }

  // The job lost for `how` the command ended, with its last words when it said anything.
  PrintResult FailedSaying(const std::string& how) {
    Listen();
    const std::string words = LastLines(said_);
    return Failed(PrintOutcome::kJobLost, words.empty() ? how : how + ": " + words);
  }

  // True once the command has ended and been reaped; its status is then in status_.
  bool Reaped() {
    if (waitpid(child_, &status_, WNOHANG) != child_) return false;
    child_ = -1;
    return true;
  }

  PrintResult GivenUp() {
    Abandon();
    return {PrintOutcome::kStopped};
  }

  std::string command_;
  pid_t child_ = -1;
  int status_ = 0;
  UniqueFd input_;
  UniqueFd words_;    // the read end of the command's standard error
  std::string said_;  // the end of what the current run of the command said there
};

}  // namespace

std::unique_ptr<Printer> OpenPrinter(std::string_view setting) {
  std::string named = "KRX_PRINTER=" + std::string(setting);
  if (setting.empty()) {
    setting = kDefaultSetting;
    named = std::string(kDefaultSetting) + " (KRX_PRINTER not set)";
  }
  if (setting.front() == '|') {
    return std::make_unique<PipePrinter>(std::string(setting.substr(1)), std::move(named));
  }
  // Taken as an absolute path now, so the file stays the same whatever the program does later.
  std::error_code ignored;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(setting), ignored);
  return std::make_unique<FilePrinter>(path.empty() ? std::filesystem::path(setting) : path,
                                       std::move(named));
}

}  // namespace krx::dos
