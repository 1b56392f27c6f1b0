// A console backend in memory: scripted keys and a clock that moves only when the program waits.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "console/backend.h"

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

// A plain key for a character as a US keyboard makes it (scan code of its key, 0 if none).
PcKey CharKey(unsigned char ch);

// Named keys with their scan codes, for scripts.
namespace keys {
inline constexpr PcKey Esc{1, 27};
inline constexpr PcKey Enter{28, 13};
inline constexpr PcKey Backspace{14, 8};
inline constexpr PcKey Tab{15, 9};
inline constexpr PcKey Home{71, 0};
inline constexpr PcKey Up{72, 0};
inline constexpr PcKey PgUp{73, 0};
inline constexpr PcKey Left{75, 0};
inline constexpr PcKey Right{77, 0};
inline constexpr PcKey End{79, 0};
inline constexpr PcKey Down{80, 0};
inline constexpr PcKey PgDn{81, 0};
inline constexpr PcKey Ins{82, 0};
inline constexpr PcKey Del{83, 0};
inline constexpr PcKey F1{59, 0};
inline constexpr PcKey F3{61, 0};
}  // namespace keys

}  // namespace krx
