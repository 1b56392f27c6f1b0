// The viewer's record for the whole run, and everything a command works on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "view/byte_channel.h"
#include "view/text_channel.h"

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

}  // namespace krx::view
