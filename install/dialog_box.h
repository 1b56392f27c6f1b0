// The box at the lower right that the welcome text and the location dialog both stand in.
#pragma once

#include "console/boxes.h"
#include "install/installer.h"

namespace krx::install {

// Column where the texts inside the box begin.
inline constexpr int kDialogTextColumn = 46;

// Double lines above and below, single at the sides, no shadow.
inline void DrawDialogBox(Installer& in) {
  constexpr int kLeft = 43, kRight = 77, kTop = 14, kBottom = 23, kStyle = 3;
  DrawBox(in.con, kLeft, kRight, kTop, kBottom, kStyle, in.HighlightAttr, in.HighlightAttr, 0);
}

}  // namespace krx::install
