// Starting the installer in a pseudo-terminal on a distribution folder with drive C: mounted.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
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

// Waits until the row shows `text`; a failure carries the screen. The helpers below return such
// results, so that a test asserts them and stops at a screen that did not come instead of typing
// on into another one.
[[nodiscard]] inline ::testing::AssertionResult Shows(PtyScreen& pty, int row,
                                                      std::string_view text) {
  if (pty.WaitForText(row, text)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "waiting for " << text << "\n" << pty.Dump();
}

// Waits for a text on a row, then types a key.
[[nodiscard]] inline ::testing::AssertionResult Answer(PtyScreen& pty, int row,
                                                       std::string_view text,
                                                       std::string_view key) {
  ::testing::AssertionResult shown = Shows(pty, row, text);
  if (shown) pty.Press(key);
  return shown;
}

// A question the installer asks, on its row, and the key that answers it.
struct Step {
  int row;
  std::string_view text;
  std::string_view key;
};

// Answers the questions in order; stops at the first that does not come.
[[nodiscard]] inline ::testing::AssertionResult AnswerAll(PtyScreen& pty,
                                                          std::initializer_list<Step> steps) {
  for (const Step& step : steps) {
    if (::testing::AssertionResult shown = Answer(pty, step.row, step.text, step.key); !shown) {
      return shown;
    }
  }
  return ::testing::AssertionSuccess();
}

// From a new target folder on: LOG-KRX alone, no callsign database, every other package declined,
// up to the question whether to print the guides (not answered).
[[nodiscard]] inline ::testing::AssertionResult InstallLogKrxAlone(PtyScreen& pty) {
  ::testing::AssertionResult reached =
      AnswerAll(pty, {{21, "MAKE NEW DIRECTORY (Y/N)?", "Y"},
                      {10, "Do you want to install LOG-KRX (Y/N)?", "Y"},
                      {25, "HIT ANY KEY", "x"},
                      {10, "Are you using the SAM callsign database program (Y/N)?", "N"},
                      {10, "Are you using the BuckMaster CD-ROM (April 95+) (Y/N)?", "N"},
                      {10, "Do you want to install JR-KRX (Y/N)?", "N"},
                      {10, "Do you want to install RIG-KRX (Y/N)?", "N"},
                      {10, "Do you want to install REGISTERED USER utilities (Y/N)?", "N"}});
  return reached ? Shows(pty, 24, "PRINT user's guides (Y/N)?") : reached;
}

// Waits for the welcome screen's blinking prompt and answers it.
[[nodiscard]] inline ::testing::AssertionResult PassWelcome(PtyScreen& pty) {
  return Answer(pty, 21, " HIT ANY KEY ", " ");
}

// Passes the title and welcome screens and keeps the default target C:\LOG-KRX.
[[nodiscard]] inline ::testing::AssertionResult KeepDefaultTarget(PtyScreen& pty) {
  ::testing::AssertionResult reached = PassWelcome(pty);
  if (reached) reached = Answer(pty, 19, "DIRECTORY: \\LOG-KRX", tty::Enter);
  if (reached) pty.Press(tty::Enter);
  return reached;
}

}  // namespace krx::test
