// The status line, mark, tag, help box and working notice, all in black on grey.
#include "view/status_overlay.h"

#include <string>

#include "console/boxes.h"

namespace krx::view {
namespace {

// The tag ends in column 80; a name too long for row 1 shows its end, where the file name is.
void DrawNameTag(Console& con, std::string_view fileName) {
  constexpr size_t kLongestShown = kScreenCols - 2;
  if (fileName.size() > kLongestShown) fileName.remove_prefix(fileName.size() - kLongestShown);
  std::string tag(1, ' ');
  tag.append(fileName).push_back(' ');
  PrintAt(con, tag, 1, kScreenCols + 1 - static_cast<int>(tag.size()), kOverlayAttr);
}

}  // namespace

void DrawStatusOverlay(Viewer& viewer) {
  ViewerState& state = viewer.state;
  if (state.redrawStatus) {
    state.redrawStatus = false;
    SetCursor(viewer.con, std::nullopt, std::nullopt, 0);
    PrintAt(viewer.con, kStatusText, kStatusRow, 1, kOverlayAttr);
    if (state.matchColumn > 0) {
      PrintAt(viewer.con, state.pattern, 1, state.matchColumn, kOverlayAttr);
      state.matchColumn = 0;
    }
  }
  if (state.showNameTag) {
    DrawNameTag(viewer.con, state.fileName);
    state.showNameTag = false;
  }
}

void ShowHelp(Console& con) {
  DrawBox(con, kHelpBoxLeft, kHelpBoxRight, kHelpBoxTop, kHelpBoxBottom, kHelpBoxStyle,
          kOverlayAttr, kOverlayAttr, 0);
  PrintAt(con, kHelpTitle, kHelpBoxTop, kHelpTitleColumn, kOverlayAttr);
  PrintAt(con, kHelpFooter, kHelpBoxBottom, kHelpFooterColumn, kOverlayAttr);
  int row = kHelpBoxTop + 2;
  for (std::string_view line : kHelpLines)
    PrintAt(con, line, row++, kHelpBoxLeft + 1, kOverlayAttr);
}

void ShowWorking(Console& con) {
  PrintAt(con, kWorkingNotice, 1, kWorkingNoticeColumn, kOverlayAttr);
  Present(con);
}

}  // namespace krx::view
