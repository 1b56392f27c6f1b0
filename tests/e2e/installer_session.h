// Starting the installer in a pseudo-terminal on a distribution folder with drive C: mounted.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "tests/e2e/pty_screen.h"

namespace krx::test {

// The installer started in `dist` (its drive A:) with `driveC` mounted as C:, and any further
// host variables.
inline PtyOptions InstallerOptions(const std::filesystem::path& dist,
                                   const std::filesystem::path& driveC,
                                   std::map<std::string, std::string> more = {}) {
  PtyOptions options;
  options.argv = {ProgramPath("install").string()};
  options.env = std::move(more);
  options.env["KRX_DRIVE_C"] = driveC.string();
  options.cwd = dist;
  return options;
}

// Waits for the welcome screen's blinking prompt and answers it.
inline void PassWelcome(PtyScreen& pty) {
  ASSERT_TRUE(pty.WaitForText(21, " HIT ANY KEY ")) << pty.Dump();
  pty.Press(" ");
}

// Waits for a text on a row, then types a key.
inline void Answer(PtyScreen& pty, int row, std::string_view text, std::string_view key) {
  ASSERT_TRUE(pty.WaitForText(row, text)) << "waiting for " << text << "\n" << pty.Dump();
  pty.Press(key);
}

// Passes the title and welcome screens and keeps the default target C:\LOG-KRX.
inline void KeepDefaultTarget(PtyScreen& pty) {
  PassWelcome(pty);
  ASSERT_TRUE(pty.WaitForText(19, "DIRECTORY: \\LOG-KRX")) << pty.Dump();
  pty.Press(tty::Enter);
  pty.Press(tty::Enter);
}

}  // namespace krx::test
