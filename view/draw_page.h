// Drawing a page: rows 1 to 24 from the text position, and where each row's line begins.
#pragma once

#include "view/viewer.h"

namespace krx::view {

// Rows below the end of the text are blank in the text attribute; a line holding a form feed
// shows what follows its first form feed. Leaves the text position after the last line shown.
void DrawPage(Viewer& viewer);

}  // namespace krx::view
