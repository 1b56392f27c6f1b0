// The DOS world's clock: local time to the nearest second, as a clock showing whole seconds
// reads it.
#include <time.h>

#include "tests/dos/dos_fixture.h"

namespace krx::dos {
namespace {

// Read in the second half of a second, where rounding and cutting differ.
TEST_F(DosTest, LocalTimeIsToTheNearestSecond) {
  const DosWorld world = World();
  for (int tries = 0; tries < 10; ++tries) {
    timespec before{};
    timespec after{};
    clock_gettime(CLOCK_REALTIME, &before);
    if (before.tv_nsec < 500'000'000) {
      // Waits for the clock to reach the middle of this second.
      const timespec middle{before.tv_sec, 500'000'000};
      clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &middle, nullptr);
      clock_gettime(CLOCK_REALTIME, &before);
    }
    std::tm local = world.LocalTime();
    clock_gettime(CLOCK_REALTIME, &after);
    if (before.tv_sec == after.tv_sec && before.tv_nsec >= 500'000'000) {
      EXPECT_EQ(mktime(&local), before.tv_sec + 1);
      return;
    }
  }
  FAIL() << "the clock was never read in the second half of a second";
}

}  // namespace
}  // namespace krx::dos
