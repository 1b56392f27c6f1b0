// The line printer on the host: a file that output is appended to, or a command that reads it.
#include "dos/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "base/unique_fd.h"
#include "base/write_all.h"

namespace krx::dos {
namespace {

constexpr std::string_view kDefaultSetting = "|lpr";

// Appends to a host file, opened on the first Send and again after a failure.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::filesystem::path path) : path_(std::move(path)) {}

  bool Send(std::string_view bytes) override {
    if (!fd_.valid()) {
      fd_ =
          UniqueFd(open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    }
    if (!fd_.valid()) return false;
    if (WriteAll(fd_.get(), bytes)) return true;
    fd_ = UniqueFd();
    return false;
  }

 private:
  std::filesystem::path path_;
  UniqueFd fd_;
};

// Pipes to a command run by /bin/sh, started on the first Send and again after a failure. The
// command's own output is discarded so that it cannot scribble over the screen. Like a printer
// port, a Send is done only when the command has taken the bytes: a command that cannot be
// started, or ends or stops reading before it took them, is a printer failure.
class PipePrinter : public Printer {
 public:
  explicit PipePrinter(std::string command) : command_(std::move(command)) {
    // A reader that went away must show as a failed write, not end the program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
  }
  ~PipePrinter() override { Stop(); }
  PipePrinter(const PipePrinter&) = delete;
  PipePrinter& operator=(const PipePrinter&) = delete;

  bool Send(std::string_view bytes) override {
    if (child_ < 0 && !Start()) return false;
    if (WriteAll(input_.get(), bytes) && Taken()) return true;
    Stop();
    return false;
  }

 private:
  bool Start() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const UniqueFd output(fds[0]);
    UniqueFd input(fds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.get(), STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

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
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string shell = "/bin/sh";
    std::string option = "-c";
    char* argv[] = {shell.data(), option.data(), command_.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, shell.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    child_ = pid;
    input_ = std::move(input);
    return true;
  }

  // Waits until the command has read everything sent so far; false when it ended first.
  bool Taken() {
    constexpr std::chrono::microseconds kLongestPause{10000};
    for (auto pause = std::chrono::microseconds(50);; pause = std::min(2 * pause, kLongestPause)) {
      int unread = 0;
      if (ioctl(input_.get(), FIONREAD, &unread) != 0) return false;
      if (unread == 0) return true;
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) != 0) {
        child_ = -1;
        return false;
      }
      std::this_thread::sleep_for(pause);
    }
  }

  void Stop() {
    input_ = UniqueFd();
    if (child_ >= 0) {
      int status = 0;
      while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
    }
    child_ = -1;
  }

  std::string command_;
  pid_t child_ = -1;
  UniqueFd input_;
};

}  // namespace

std::unique_ptr<Printer> OpenPrinter(std::string_view setting) {
  if (setting.empty()) setting = kDefaultSetting;
  if (setting.front() == '|') return std::make_unique<PipePrinter>(std::string(setting.substr(1)));
  // Taken as an absolute path now, so the file stays the same whatever the program does later.
  std::error_code ignored;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(setting), ignored);
  return std::make_unique<FilePrinter>(path.empty() ? std::filesystem::path(setting) : path);
}

}  // namespace krx::dos
