// A console backend in memory: scripted keys and a clock that moves only when the program waits.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "console/console.h"

namespace krx {

// Raised when the program waits for a key and the script has none left: ends a test run.
struct ScriptExhausted {};

class MemoryBackend : public ConsoleBackend {
 public:
  // Keys already in the keyboard buffer before the program looks (typed ahead).
  void TypeAhead(PcKey key) { typedAhead_.push_back(key); }
  // Keys the user types one at a time, each when the program next waits for input.
  void Script(PcKey key) { script_.push_back(key); }
  // Types each byte of `text` as a plain key (scan code of its US key, or 0).
  void ScriptText(std::string_view text);

  void SetMonochrome(bool mono) { monochrome_ = mono; }

  const Screen& Shown() const { return shown_; }
  int Bells() const { return bells_; }
  int Presents() const { return presents_; }
  bool ScriptDone() const { return script_.empty(); }

  void Present(const Screen& screen) override;
  bool Monochrome() const override { return monochrome_; }
  void ReadKeys(std::deque<PcKey>& buffer, Nanos timeout) override;
  // A device already ready ends the wait at once; otherwise as ReadKeys.
  void ReadKeysOrDevice(std::deque<PcKey>& buffer, Nanos timeout, int fd, short events) override;
  Nanos Now() override { return now_; }
  void Bell() override { ++bells_; }

 private:
  std::deque<PcKey> typedAhead_;
  std::deque<PcKey> script_;
  Screen shown_;
  Nanos now_{1'000'000'000};
  bool monochrome_ = false;
  int bells_ = 0;
  int presents_ = 0;
};

}  // namespace krx
