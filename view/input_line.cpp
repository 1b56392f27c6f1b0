// Line input at the cursor: typed characters keep the attributes of the cells they land in.
#include "view/input_line.h"

#include <algorithm>

#include "view/command_line.h"
#include "view/viewer.h"

namespace krx::view {
namespace {

// Positions as cell numbers in reading order; echo that would fall below the screen is kept in
// the line but not shown, and the cursor waits in the last cell.
int CursorCell(const Console& con) {
  return (con.screen.cursor.row - 1) * kScreenCols + (con.screen.cursor.col - 1);
}

void MoveCursorTo(Console& con, int cell) {
  cell = std::clamp(cell, 0, kScreenCells - 1);
  SetCursor(con, cell / kScreenCols + 1, cell % kScreenCols + 1);
}

void EchoAt(Console& con, std::string_view text, int cell) {
  if (cell < kScreenCells) PrintAt(con, text, cell / kScreenCols + 1, cell % kScreenCols + 1, 0);
}

}  // namespace

std::string InputLine(Console& con, std::string_view prompt) {
  const int promptCell = CursorCell(con);
  EchoAt(con, prompt, promptCell);
  const int lineCell = promptCell + static_cast<int>(prompt.size());
  std::string line;
  for (;;) {
    MoveCursorTo(con, lineCell + static_cast<int>(line.size()));
    const std::string key = WaitKey(con);
    if (key.size() != 1) continue;  // keys without a character do nothing here
    const char ch = key.front();
    if (ch == keys::Enter.ch) break;
    if (ch == keys::Backspace.ch || ch == keys::Esc.ch) {
      const size_t keep = ch == keys::Backspace.ch && !line.empty() ? line.size() - 1 : 0;
      EchoAt(con, std::string(line.size() - keep, ' '), lineCell + static_cast<int>(keep));
      line.resize(keep);
    } else if (line.size() < kMaxInputChars) {
      EchoAt(con, key, lineCell + static_cast<int>(line.size()));
      line += ch;
    }
  }
  const int lastRow = std::min(CursorCell(con) / kScreenCols + 1, kScreenRows - 1);
  SetCursor(con, lastRow + 1, 1);
  return FirstField(line);
}

}  // namespace krx::view
