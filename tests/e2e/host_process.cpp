// Host programs the end-to-end tests start beside ours: found, run within a deadline, or kept
// running and stopped by their process id.
#include "tests/e2e/host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace krx::test {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A descriptor that becomes readable when the process ends (glibc 2.36's <sys/pidfd.h> cannot be
// used from C++, so the system call is made directly).
int PidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

int StatusOf(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return WEXITSTATUS(waitStatus);
}

// The test's environment with the command's entries set or removed, as "NAME=value" strings.
std::vector<std::string> EnvironmentOf(const HostCommand& command) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : command.env) {
    if (value.empty()) {
      merged.erase(name);
    } else {
      merged[name] = value;
    }
  }
  std::vector<std::string> env;
  for (const auto& [name, value] : merged) env.push_back(name + "=" + value);
  return env;
}

// Starts the program in a process group of its own (so that a kill reaches what it starts), its
// standard output and error on `output`. Everything exec needs is made before the fork.
pid_t Spawn(const HostCommand& command, int output) {
  if (command.argv.empty()) throw std::invalid_argument("a host command needs a program");
  const std::vector<std::string> env = EnvironmentOf(command);
  std::vector<char*> argv;
  for (const std::string& arg : command.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  const std::string cwd = command.cwd.string();
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null < 0) throw std::runtime_error("cannot open /dev/null");

  const pid_t pid = fork();
  if (pid < 0) {
    close(null);
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    setpgid(0, 0);
    dup2(null, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so that a kill right after the fork reaches the group
  close(null);
  return pid;
}

}  // namespace

std::optional<fs::path> FindHostProgram(std::string_view name) {
  std::string folders = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  folders += ":/usr/local/sbin:/usr/sbin:/sbin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

HostRun RunHostProgram(const HostCommand& command, std::chrono::milliseconds deadline) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = Spawn(command, out[1]);
  close(out[1]);
  const int ended = PidFd(pid);
  if (ended < 0) throw std::runtime_error("pidfd_open failed");

  HostRun run;
  bool outputOpen = true;
  bool running = true;
  bool killed = false;
  const auto end = Clock::now() + deadline;
  while (outputOpen || running) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left <= 0ms) {
      kill(-pid, SIGKILL);
      killed = true;
      break;
    }
    pollfd fds[2] = {{outputOpen ? out[0] : -1, POLLIN, 0}, {running ? ended : -1, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) {
      char bytes[4096];
      const ssize_t got = read(out[0], bytes, sizeof bytes);
      if (got > 0) run.output.append(bytes, static_cast<std::size_t>(got));
      if (got == 0 || (got < 0 && errno != EINTR)) outputOpen = false;
    }
    if (fds[1].revents != 0) running = false;
  }
  close(out[0]);
  close(ended);
  int waitStatus = 0;
  waitpid(pid, &waitStatus, 0);
  if (!killed) run.status = StatusOf(waitStatus);
  return run;
}

HostDaemon::HostDaemon(const HostCommand& command, const fs::path& log) {
  const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (output < 0) throw std::runtime_error("cannot write " + log.string());
  try {
    pid_ = Spawn(command, output);
  } catch (...) {
    close(output);
    throw;
  }
  close(output);
}

bool HostDaemon::Running() {
  if (status_) return false;
  int waitStatus = 0;
  if (waitpid(pid_, &waitStatus, WNOHANG) != pid_) return true;
  status_ = StatusOf(waitStatus);
  return false;
}

HostDaemon::~HostDaemon() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  const int ended = PidFd(pid_);
  pollfd fd{ended, POLLIN, 0};
  if (ended < 0 || poll(&fd, 1, 10'000) <= 0) kill(-pid_, SIGKILL);
  if (ended >= 0) close(ended);
  int waitStatus = 0;
  waitpid(pid_, &waitStatus, 0);
}

}  // namespace krx::test
