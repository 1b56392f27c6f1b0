// Everything drawn over the text rows and on row 25: the status line, the match mark, the name
// tag, the command help box and the working notice.
#pragma once

#include <array>
#include <string_view>

#include "console/console.h"
#include "view/viewer.h"

namespace krx::view {

// Row 25: the title, our hints for the keys the legend leaves out, and the key legend.
inline constexpr std::string_view kStatusText =
    " View-KRX"
    "   <F> Find   <N>/<F3> Find next "
    "<Home><End><PgUp><PgDn><\x18\x19> <H> <Esc> ";
static_assert(kStatusText.size() == 80);

// The command help box: single lines at the sides, double above and below (box style 3), a title
// on the top edge, a footer on the bottom edge, and the commands from its second interior row.
inline constexpr int kHelpBoxTop = 10, kHelpBoxBottom = 17, kHelpBoxLeft = 24, kHelpBoxRight = 56;
inline constexpr int kHelpBoxStyle = 3;
inline constexpr std::string_view kHelpTitle = " VIEW-KRX COMMANDS ";
inline constexpr int kHelpTitleColumn = 31;
inline constexpr std::string_view kHelpFooter = " HIT ANY KEY ";
inline constexpr int kHelpFooterColumn = 35;
inline constexpr std::array<std::string_view, 4> kHelpLines = {
    "  <F>.....FIND TEXT IN FILE",
    "  <N>.....NEXT FIND",
    "  <Home>..JUMP TO TOP OF FILE",
    "  <End>...JUMP TO END OF FILE",
};

inline constexpr std::string_view kWorkingNotice = " Working... ";
inline constexpr int kWorkingNoticeColumn = 69;

// After every page: the status line with the match mark when a search asked for it, and the
// name tag on the first page.
void DrawStatusOverlay(Viewer& viewer);

void ShowHelp(Console& con);

// Shows the notice at once, before a command that may read for a while.
void ShowWorking(Console& con);

}  // namespace krx::view
