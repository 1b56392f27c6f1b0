// Find and find next: ask for the text, then search from the top or from the line after the
// page's first line; a match becomes the first line of the next page.
#include "view/find.h"

#include <string>

#include "base/ascii_upper.h"
#include "view/input_line.h"
#include "view/status_overlay.h"
#include "view/text_search.h"

namespace krx::view {
namespace {

void SearchFrom(Viewer& viewer, int64_t start) {
  viewer.state.redrawStatus = true;
  ShowWorking(viewer.con);
  const SearchResult found = SearchText(viewer.text, start, viewer.state.pattern);
  if (found.matchColumn > 0) viewer.state.matchColumn = found.matchColumn;
  viewer.text.SetTextPosition(found.position);
}

}  // namespace

void FindText(Viewer& viewer) {
  PrintAt(viewer.con, std::string(kFindPrompt) + std::string(kFindPromptBlanks, ' '),
          kFindPromptRow, kFindPromptColumn, kOverlayAttr);
  SetCursor(viewer.con, kFindPromptRow, kFindInputColumn, 1);
  viewer.state.pattern = AsciiUpper(InputLine(viewer.con, ""));
  SearchFrom(viewer, 1);
}

void FindNext(Viewer& viewer) {
  const ViewerState& state = viewer.state;
  if (state.linesShown >= 2) {
    SearchFrom(viewer, state.rowStart[2]);
  } else {
    viewer.text.SetTextPosition(state.topPos);
  }
}

}  // namespace krx::view
