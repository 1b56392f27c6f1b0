// The ESC delay from the ESCDELAY setting, read as ncurses reads it.
#include <gtest/gtest.h>

#include <chrono>

#include "terminal/backend.h"

namespace krx {
namespace {

using std::chrono::milliseconds;

TEST(EscDelay, AWholeNumberOfMillisecondsOrElseTheDefault) {
  const struct {
    const char* setting;
    Nanos delay;
  } cases[] = {
      {nullptr, milliseconds(100)},
      {"250", milliseconds(250)},
      {"0", milliseconds(0)},  // every ESC at once is the Esc key
      {" +40", milliseconds(40)},
      {"0x40", milliseconds(64)},
      {"010", milliseconds(8)},
      {"2147483647", milliseconds(2147483647)},
      // Not a number of milliseconds, in full: the default.
      {"", milliseconds(100)},
      {"-5", milliseconds(100)},
      {"50ms", milliseconds(100)},
      {"08", milliseconds(100)},
      {"fast", milliseconds(100)},
      {"2147483648", milliseconds(100)},
      {"99999999999999999999", milliseconds(100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    EXPECT_EQ(TerminalBackend::EscDelayOf(c.setting), c.delay);
  }
}

}  // namespace
}  // namespace krx
