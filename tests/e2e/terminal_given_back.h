// The check that a program run in a pseudo-terminal gave the terminal back as a shell needs it,
// however it ended.
#pragma once

#include <gtest/gtest.h>

#include "tests/e2e/pty_screen.h"

namespace krx::test {

// Line editing, echo and signal keys on again, the normal screen, the cursor shown.
inline void ExpectTerminalGivenBack(const PtyScreen& pty) {
  EXPECT_TRUE(pty.LineMode()) << pty.Dump();
  EXPECT_FALSE(pty.AlternateScreen()) << pty.Dump();
  EXPECT_TRUE(pty.Cursor().visible) << pty.Dump();
}

}  // namespace krx::test
