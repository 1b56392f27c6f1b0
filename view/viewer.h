// VIEW-KRX from its arguments to its exit status: the record of the run, start-up, the command
// loop (page, overlay, key, command, end-of-file guard, until Esc) and the way out.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "dos/dos_world.h"
#include "view/file_channel.h"

namespace krx::view {

inline constexpr int kPageRows = 24;
inline constexpr int kStatusRow = 25;
// Black on grey: the status line, tags, boxes and notices in either scheme.
inline constexpr int kOverlayAttr = 112;
inline constexpr int kColourTextAttr = 23;
inline constexpr int kMonochromeTextAttr = 7;

struct ViewerState {
  bool monochrome = false;
  int textAttr = kColourTextAttr;
  std::string fileName;  // code page 437, as shown in the name tag
  int64_t topPos = 1;    // text position of the line in row 1
  // By row: where the line shown in that row begins; written only for rows 2 to 24 that show a
  // line, so entries past linesShown are left from an earlier page.
  std::array<int64_t, kPageRows + 1> rowStart{};
  int linesShown = 0;  // rows of the page on the screen that show a line
  int64_t fileLength = 0;
  bool redrawStatus = true;
  bool showNameTag = true;
  int matchColumn = 0;  // 1..80 on row 1, 0 for none
  std::string pattern;  // upper case
  std::string keyText;
  std::string lineBuffer;
};

struct Viewer {
  explicit Viewer(Console& console, size_t blockSize = kDefaultBlockSize)
      : con(console), text(blockSize), bytes(blockSize) {}

  Console& con;
  ViewerState state;
  TextChannel text;
  ByteChannel bytes;
};

// The key text of the next key, as it comes.
std::string WaitKey(Console& con);

// The key text of the next key, a lower-case letter a to z made upper case.
std::string WaitKeyText(Console& con);

// Runs from the text position until Esc is pressed (also as the key that closes the help box).
void RunCommandLoop(Viewer& viewer);

inline constexpr std::string_view kNamePrompt = "Enter the file to view: ";
inline constexpr std::string_view kNotFoundSuffix = " FILE NOT FOUND!";
inline constexpr std::string_view kUnreadableSuffix = " CANNOT BE READ!";

inline constexpr int kExitOk = 0;
inline constexpr int kExitNoFile = 1;  // not found, or found but not readable

// Views the file the arguments name (a host file as typed, or else a DOS name found through the
// DOS world made from `host`), asking for the name when there is none. Gives the exit status.
int RunViewer(Console& con, std::span<const std::string> args, const dos::HostSetup& host);

// Leaves a cleared screen with `message` on row 25 in black on grey and the cursor shown below
// it, as the program's last screen.
void ExitViewer(Console& con, std::string_view message);

}  // namespace krx::view
