// Framed boxes with drop shadows, and the window slide of the title screen.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"

namespace krx {

// Frame characters of a style: TL, TR, BL, BR, top, left, bottom, right.
std::array<uint8_t, 8> BoxStyle(int style);

// Columns first, then rows, as the callers pass them.
void DrawBox(Console& con, int left, int right, int top, int bottom, int style, int frameAttr,
             int fillAttr, int shadowAttr);

void SlideWindowUp(Console& con);

}  // namespace krx
