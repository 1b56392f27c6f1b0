// Where a column past the right edge lands on the screen: text written there continues on the
// next row, so the cursor that follows it does too.
#pragma once

#include <algorithm>

#include "console/console.h"

namespace krx::install {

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
