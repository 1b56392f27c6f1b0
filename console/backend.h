// What a console needs from the outside world: a place to show the grid, keys, a clock and a bell.
#pragma once

#include <chrono>
#include <deque>
#include <stdexcept>

#include "console/pc_keys.h"
#include "console/screen.h"

namespace krx {

using Nanos = std::chrono::nanoseconds;

// Thrown out of any wait when the user asked the program to end (Ctrl+C, SIGINT, SIGTERM,
// SIGHUP): the program unwinds, restores the terminal and exits with 128 + signal.
struct Interrupted {
  int signal;
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Show the grid and the cursor. Called before every wait and at exit; cheap when little changed.
  virtual void Present(const Screen& screen) = 0;

  // True when only the monochrome adapter's attributes can be shown.
  virtual bool Monochrome() const = 0;

  // Waits up to `timeout` (negative: without limit, zero: only looks) for keys and appends every
  // key that has arrived to `buffer`. Returns early as soon as at least one key was appended.
  virtual void ReadKeys(std::deque<PcKey>& buffer, Nanos timeout) = 0;
  // As ReadKeys, but returns as well once `fd` is ready for `events` (poll(2) flags; fd -1
  // watches nothing): a program waiting on a device keeps answering the keyboard.
  virtual void ReadKeysOrDevice(std::deque<PcKey>& buffer, Nanos timeout, int fd, short events) = 0;

  // Monotonic time since an arbitrary start.
  virtual Nanos Now() = 0;

  // Starts an audible signal; returns at once.
  virtual void Bell() = 0;
};

}  // namespace krx
