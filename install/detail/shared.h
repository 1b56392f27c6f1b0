// What several installer steps share: texts and names, the dialog box at the lower right, and
// where a column past the right edge lands on the screen.
#pragma once

#include <algorithm>
#include <string_view>

#include "console/boxes.h"
#include "console/console.h"
#include "install/installer.h"

namespace krx::install {

inline constexpr std::string_view kYesNoSuffix = " (Y/N)?";
inline constexpr std::string_view kGuidePattern = "*.DOC";
inline constexpr std::string_view kCopyCommand = "COPY ";
inline constexpr std::string_view kInterpreterVariable = "COMSPEC";
inline constexpr std::string_view kRootInterpreter = "\\COMMAND.COM";

// The box at the lower right that the welcome text and the location dialog both stand in.
// Column where the texts inside the box begin.
inline constexpr int kDialogTextColumn = 46;

// Double lines above and below, single at the sides, no shadow.
inline void DrawDialogBox(Installer& in) {
  constexpr int kLeft = 43, kRight = 77, kTop = 14, kBottom = 23, kStyle = 3;
  DrawBox(in.con, kLeft, kRight, kTop, kBottom, kStyle, in.HighlightAttr, in.HighlightAttr, 0);
}

// Where a column past the right edge lands on the screen: text written there continues on the
// next row, so the cursor that follows it does too.
struct ScreenPlace {
  int row;
  int col;
};

// The cell `column - 1` cells after the start of `row`, counted in the screen's row-by-row
// order; a place beyond the last cell is held on the last cell so the cursor never leaves the
// screen.
inline ScreenPlace PlaceOnScreen(int row, int column) {
  const int cell = std::clamp((row - 1) * kScreenCols + (column - 1), 0, kScreenCells - 1);
  return {cell / kScreenCols + 1, cell % kScreenCols + 1};
}

}  // namespace krx::install
