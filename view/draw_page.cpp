// The page drawer: reads each line afresh from the text channel; nothing is cached.
#include "view/draw_page.h"

#include <string>

namespace krx::view {

void DrawPage(Viewer& viewer) {
  ViewerState& state = viewer.state;
  state.linesShown = 0;
  // A page that follows on from the last one is read afresh too: the file may have changed.
  viewer.text.SetTextPosition(viewer.text.TextPosition());
  for (int row = 1; row <= kPageRows; ++row) {
    if (viewer.text.AtEndOfText()) {
      const std::string blank(kLineWidth, ' ');
      for (; row <= kPageRows; ++row) PrintAt(viewer.con, blank, row, 1, state.textAttr);
      return;
    }
    if (row >= 2) state.rowStart[row] = viewer.text.TextPosition();
    viewer.text.ReadTextLine(state.lineBuffer);
    if (const size_t formFeed = state.lineBuffer.find(kFormFeed); formFeed != std::string::npos) {
      state.lineBuffer.erase(0, formFeed + 1);
      state.lineBuffer.resize(kLineWidth, ' ');
    }
    PrintAt(viewer.con, state.lineBuffer, row, 1, state.textAttr);
    state.linesShown = row;
  }
}

}  // namespace krx::view
