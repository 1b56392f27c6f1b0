// The 25 x 80 text screen: cells of (code page 437 byte, attribute byte) and the cursor.
#pragma once

#include <array>
#include <cstdint>

namespace krx {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenCols;

// Attributes the console itself uses: grey on black for clearing and teletype output.
inline constexpr uint8_t kTextAttr = 7;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = kTextAttr;
  bool operator==(const Cell&) const = default;
};

struct CursorState {
  int row = 1;  // 1..25
  int col = 1;  // 1..80
  bool visible = true;
  bool operator==(const CursorState&) const = default;
};

// Cells in row-major order; cell (row, col) is index (row - 1) * 80 + (col - 1).
struct Screen {
  std::array<Cell, kScreenCells> cells{};
  CursorState cursor;

  Cell& at(int row, int col) { return cells[(row - 1) * kScreenCols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells[(row - 1) * kScreenCols + (col - 1)]; }
};

}  // namespace krx
