// Host programs the end-to-end tests start beside ours (DOSBox, a print scheduler and its
// clients): found where Debian installs them, run to their end within a deadline, or kept
// running and stopped by their process id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krx::test {

struct HostCommand {
  std::vector<std::string> argv;  // argv[0] is the program's path
  // Set on top of the test's own environment; an empty value removes the variable.
  std::map<std::string, std::string> env;
  std::filesystem::path cwd;  // empty: the test's own
};

// The program's path: on the PATH, or in the folders Debian keeps administrators' programs in
// (a scheduler lives in /usr/sbin); nullopt when it is nowhere.
std::optional<std::filesystem::path> FindHostProgram(std::string_view name);

struct HostRun {
  std::optional<int> status;  // 128 + signal for a signal; nullopt: killed at the deadline
  std::string output;         // standard output and standard error, as they came
};

// Runs the program with standard input from /dev/null until it ends, or kills it (and whatever
// it started) when it still runs at the deadline.
HostRun RunHostProgram(const HostCommand& command, std::chrono::milliseconds deadline);

// A program kept running in the background, its output going to `log`; stopped by its process
// id when the object goes (SIGTERM, then SIGKILL if it has not ended within 10 s).
class HostDaemon {
 public:
  HostDaemon(const HostCommand& command, const std::filesystem::path& log);
  ~HostDaemon();
  HostDaemon(const HostDaemon&) = delete;
  HostDaemon& operator=(const HostDaemon&) = delete;

  // Whether it still runs; once it has ended, its status (as HostRun's) is kept.
  bool Running();
  std::optional<int> Status() const { return status_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace krx::test
