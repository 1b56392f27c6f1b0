// Signal handlers that only set flags and wake the key wait.
#include "terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace krx {
namespace {

constexpr std::array kWatched{SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH};

// volatile sig_atomic_t, so that values written by the handler are seen by the code it
// interrupted.
volatile sig_atomic_t endingSignal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t suspendAsked = 0;
// -1 at both ends whenever no watch is running.
int wakePipe[2] = {-1, -1};
std::array<struct sigaction, kWatched.size()> previous{};
bool watching = false;

void OnSignal(int signal) {
  // errno is saved and restored because write may change it under the interrupted code.
  const int savedErrno = errno;
  if (signal == SIGWINCH) {
    resized = 1;
  } else if (signal == SIGTSTP) {
    suspendAsked = 1;
  } else {
    endingSignal = signal;
  }
  // The byte's value is never read; the pipe is non-blocking, so when it is full the write fails
  // rather than blocking inside the handler, and the flag has been set already.
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

bool StartSignalWatch() {
  if (watching) return true;
  // The pipe is made before any handler is installed, so OnSignal never writes to an fd of -1
  // while the watch is on.
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  // Flags left over from an earlier watch are cleared so they do not count in this one.
  endingSignal = 0;
  resized = 0;
  suspendAsked = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal must end the poll of the key wait
  for (size_t i = 0; i < kWatched.size(); ++i) sigaction(kWatched[i], &action, &previous[i]);
  watching = true;
  return true;
}

void StopSignalWatch() {
  if (!watching) return;
  for (size_t i = 0; i < kWatched.size(); ++i) sigaction(kWatched[i], &previous[i], nullptr);
  close(wakePipe[0]);
  close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
  watching = false;
}

void IgnoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

int SignalWakeFd() { return wakePipe[0]; }

void DrainSignalWake() {
  char buffer[64];
  // Reads until the non-blocking pipe is empty and read fails, so a later poll waits again.
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

int EndingSignal() { return endingSignal; }

bool TakeResizeSignal() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

bool TakeSuspendSignal() {
  if (suspendAsked == 0) return false;
  suspendAsked = 0;
  return true;
}

void StopJob() {
  struct sigaction stop {};
  // The default action is restored for the duration of the kill, so SIGTSTP really stops the job
  // rather than only setting suspendAsked.
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  // The signal reaches this process before kill returns, so the stop happens here.
  kill(0, SIGTSTP);
  // Runs once the job is continued and puts OnSignal back for the next Ctrl+Z.
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace krx
