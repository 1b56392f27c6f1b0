// Everything drawn over the text rows and on row 25: the status line, the match mark, the name
// tag, the command help box and the working notice.
#pragma once

#include <array>
#include <string_view>

#include "console/console.h"
#include "view/viewer_state.h"

namespace krx::view {

// Row 25: the title, our hints for the keys the legend leaves out, and the key legend.
inline constexpr std::string_view kStatusText =
    " View-KRX"
    "   <F> Find   <N>/<F3> Find next "
    "<Home><End><PgUp><PgDn><\x18\x19> <H> <Esc> ";
static_assert(kStatusText.size() == 80);

inline constexpr std::array<std::string_view, 8> kHelpBox = {
    "\xD5\xCD\xCD\xCD\xCD\xCD\xCD VIEW-KRX COMMANDS \xCD\xCD\xCD\xCD\xCD\xCD\xB8",
    "\xB3                               \xB3",
    "\xB3  <F>.....FIND TEXT IN FILE    \xB3",
    "\xB3  <N>.....NEXT FIND            \xB3",
    "\xB3  <Home>..JUMP TO TOP OF FILE  \xB3",
    "\xB3  <End>...JUMP TO END OF FILE  \xB3",
    "\xB3                               \xB3",
    "\xD4\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD HIT ANY KEY \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBE",
};
inline constexpr int kHelpBoxRow = 10;
inline constexpr int kHelpBoxColumn = 24;

inline constexpr std::string_view kWorkingNotice = " Working... ";
inline constexpr int kWorkingNoticeColumn = 69;

// After every page: the status line with the match mark when a search asked for it, and the
// name tag on the first page.
void DrawStatusOverlay(Viewer& viewer);

void ShowHelp(Console& con);

// Shows the notice at once, before a command that may read for a while.
void ShowWorking(Console& con);

}  // namespace krx::view
