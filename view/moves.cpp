// The moves: backwards by counting CRs through the byte channel, forwards by the line start
// recorded while the page was drawn.
#include "view/moves.h"

#include "view/file_channel.h"
#include "view/status_overlay.h"

namespace krx::view {
namespace {

// From inside a line, or on the CR that ends it, to the first byte of the next line.
void SkipLine(Viewer& viewer) { viewer.text.ReadTextLine(viewer.state.lineBuffer); }

// Starts the page at a scan's result: past the rest of that line, unless at the top.
void StartPageAt(Viewer& viewer, int64_t scanned) {
  viewer.text.SetTextPosition(scanned);
  if (scanned > 1) SkipLine(viewer);
}

}  // namespace

void MoveToTop(Viewer& viewer) { viewer.text.SetTextPosition(1); }

void MovePageUp(Viewer& viewer) {
  ShowWorking(viewer.con);
  StartPageAt(viewer, PageUpScan(viewer.bytes, viewer.state.topPos));
}

void MoveLineUp(Viewer& viewer) {
  StartPageAt(viewer, LineUpScan(viewer.bytes, viewer.state.topPos));
}

void MoveLineDown(Viewer& viewer) {
  const ViewerState& state = viewer.state;
  viewer.text.SetTextPosition(state.linesShown >= 2 ? state.rowStart[2] : state.topPos);
}

void MoveToEnd(Viewer& viewer) {
  ShowWorking(viewer.con);
  GoToLastPage(viewer);
}

void GoToLastPage(Viewer& viewer) {
  const std::optional<int64_t> cr = EndScan(viewer.bytes, viewer.state.fileLength);
  viewer.text.SetTextPosition(cr.value_or(1));
  if (cr) SkipLine(viewer);
}

}  // namespace krx::view
