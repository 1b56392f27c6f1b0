// Framed boxes with their attribute-only drop shadows, and the upward window slide.
#include "console/boxes.h"

#include <algorithm>

namespace krx {
namespace {

// One row of frame characters per style 0 to 7, in the order of the Frame enumerators below;
// BoxStyle indexes it directly by style.
constexpr std::array<std::array<uint8_t, 8>, 8> kFrames = {{
    {32, 32, 32, 32, 32, 32, 32, 32},
    {218, 191, 192, 217, 196, 179, 196, 179},
    {201, 187, 200, 188, 205, 186, 205, 186},
    {213, 184, 212, 190, 205, 179, 205, 179},
    {214, 183, 211, 189, 196, 186, 196, 186},
    {219, 219, 219, 219, 223, 221, 220, 222},
    {220, 220, 223, 223, 220, 221, 223, 222},
    {219, 219, 219, 219, 223, 219, 220, 219},
}};

enum Frame { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kTop, kLeft, kBottom, kRight };

// Cells are placed by row and column arithmetic on the linear grid, without clipping.
Cell* CellAt(Console& con, int row, int col) {
  // A column past 80 runs on into the next row: row 3, column 81 is index 240, the cell of row 4,
  // column 1. Only indexes outside the grid give null.
  const int index = (row - 1) * kScreenCols + (col - 1);
  if (index < 0 || index >= kScreenCells) return nullptr;
  return &con.screen.cells[index];
}

void Put(Console& con, int row, int col, uint8_t ch, int attr) {
  if (Cell* cell = CellAt(con, row, col)) *cell = Cell{ch, static_cast<uint8_t>(attr)};
}

// A run of `count` equal cells from (row, col); a run wider than the screen is not written.
void PutRun(Console& con, int row, int col, int count, uint8_t ch, int attr) {
  // The whole run is skipped rather than cut short.
  if (count > kScreenCols) return;
  for (int i = 0; i < count; ++i) Put(con, row, col + i, ch, attr);
}

// One frame row: its first character, the run between, and its last character.
void FrameRow(Console& con, const BoxParams& box, int row, uint8_t first, uint8_t middle,
              uint8_t last, int width) {
  Put(con, row, box.leftColumn, first, box.frameAttr);
  if (box.rightColumn == box.leftColumn) return;
  PutRun(con, row, box.leftColumn + 1, width, middle, box.frameAttr);
  Put(con, row, box.rightColumn, last, box.frameAttr);
}

void ShadeBand(Console& con, int firstRow, int lastRow, int firstCol, int lastCol, int attr) {
  const DisplayInfo& display = con.settings.displayInfo;
  // A band reaching the last column or row of the display, or left of column 1, is dropped whole,
  // so a shadow never lands on column 80 or row 25.
  if (firstCol < 1 || lastCol > display.columns - 1 || lastRow > display.rows - 1) return;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int col = firstCol; col <= lastCol; ++col) {
      if (Cell* cell = CellAt(con, row, col)) cell->attr = static_cast<uint8_t>(attr);
    }
  }
}

void DrawShadow(Console& con, const BoxParams& box) {
  const int h = box.shadowHeight;
  const int s = box.shadowWidth;
  // Only the low byte counts, and 0 there means no shadow.
  const int attr = box.shadowAttr & 0xFF;
  if (attr == 0 || box.shadowDirection < 0 || box.shadowDirection > 3) return;
  const bool right = box.shadowDirection == 0 || box.shadowDirection == 2;
  const bool below = box.shadowDirection == 0 || box.shadowDirection == 1;
  const int dx = right ? s : -s;
  const int dy = below ? h : -h;
  // A shadow above that would start above row 1 is dropped whole, side band included, and a
  // one-column box gets no shadow unless the height is 0.
  if (h != 0 && (!below && box.topRow - h < 1)) return;
  if (h != 0 && box.rightColumn == box.leftColumn) return;

  if (h != 0) {
    // Example, direction 0 with width 2 and height 1 on a box of columns 10-20, rows 5-8: the
    // bottom band is row 9, columns 12-22, and the side band is columns 21-22, rows 6-9.
    const int firstRow = below ? box.bottomRow + 1 : box.topRow - h;
    ShadeBand(con, firstRow, firstRow + h - 1, box.leftColumn + dx, box.rightColumn + dx, attr);
  }
  // The side band needs a box of more than one row.
  if (s != 0 && box.bottomRow != box.topRow) {
    const int firstCol = right ? box.rightColumn + 1 : box.leftColumn - s;
    const int firstRow = box.topRow + dy;
    if (firstRow >= 1 && firstCol >= 1) {
      ShadeBand(con, firstRow, box.bottomRow + dy, firstCol, firstCol + s - 1, attr);
    }
  }
}

}  // namespace

std::array<uint8_t, 8> BoxStyle(int style) {
  // Other styles repeat their low byte in all eight positions, so style 299 gives character 43
  // everywhere.
  if (style >= 0 && style < static_cast<int>(kFrames.size())) return kFrames[style];
  const auto ch = static_cast<uint8_t>(style & 0xFF);
  return {ch, ch, ch, ch, ch, ch, ch, ch};
}

void DrawBox(Console& con, int left, int right, int top, int bottom, int style, int frameAttr,
             int fillAttr, int shadowAttr) {
  // The parameters stay in the console settings, so SlideWindowUp later works on this rectangle
  // and fill attribute.
  BoxParams& box = con.settings.boxParams;
  box.leftColumn = static_cast<int16_t>(left);
  box.rightColumn = static_cast<int16_t>(right);
  box.topRow = static_cast<int16_t>(top);
  box.bottomRow = static_cast<int16_t>(bottom);
  box.style = static_cast<int16_t>(style);
  box.frameAttr = static_cast<int16_t>(frameAttr & 0xFF);
  box.fillAttr = static_cast<int16_t>(fillAttr);
  box.shadowAttr = static_cast<int16_t>(shadowAttr);

  const auto frame = BoxStyle(style);
  // The cells between the corners: columns 10 and 20 give 9.
  const int width = right != left ? right - left - 1 : 0;
  FrameRow(con, box, top, frame[kTopLeft], frame[kTop], frame[kTopRight], width);
  if (bottom != top) {
    for (int row = top + 1; row < bottom; ++row) {
      Put(con, row, left, frame[kLeft], box.frameAttr);
      if (right == left) continue;
      // A fill attribute whose low byte is 0 leaves the interior cells as they were.
      if ((fillAttr & 0xFF) != 0) PutRun(con, row, left + 1, width, ' ', fillAttr & 0xFF);
      Put(con, row, right, frame[kRight], box.frameAttr);
    }
    FrameRow(con, box, bottom, frame[kBottomLeft], frame[kBottom], frame[kBottomRight], width);
  }
  DrawShadow(con, box);
}

void SlideWindowUp(Console& con) {
  const BoxParams& box = con.settings.boxParams;
  // Without a slide amount, the display's row count is used (25 after InitConsole).
  const int n = box.slideAmount != 0 ? box.slideAmount : con.settings.displayInfo.rows;
  const auto fillChar =
      static_cast<uint8_t>((box.slideFillChar & 0xFF) != 0 ? box.slideFillChar : 32);
  const Cell fill{fillChar, static_cast<uint8_t>(box.fillAttr)};
  const int left = box.leftColumn;
  const int right = box.rightColumn;
  auto fillRows = [&](int first, int last) {
    for (int row = first; row <= last; ++row) {
      for (int col = left; col <= right; ++col) {
        if (Cell* cell = CellAt(con, row, col)) *cell = fill;
      }
    }
  };
  // When the slide is at least the bottom row, nothing is moved: rows 1 to the bottom row are
  // filled across the box's columns.
  if (n >= box.bottomRow) {
    fillRows(1, box.bottomRow);
    return;
  }
  // Each destination row lies above its source, so every source is read before it is overwritten.
  // Example: top 5, bottom 20, n 3 copies rows 5-20 into rows 2-17 and fills rows 18-20.
  const int d = std::max(1, box.topRow - n);
  for (int row = d; row <= box.bottomRow - n; ++row) {
    for (int col = left; col <= right; ++col) {
      Cell* to = CellAt(con, row, col);
      Cell* from = CellAt(con, row + n, col);
      if (to && from) *to = *from;
    }
  }
  fillRows(box.bottomRow - n + 1, box.bottomRow);
}

}  // namespace krx
