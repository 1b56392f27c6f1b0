// The command loop: page, overlay, key, command, end-of-file guard, until Esc.
#pragma once

#include "view/viewer_state.h"

namespace krx::view {

// Runs from the text position until Esc is pressed (also as the key that closes the help box).
void RunCommandLoop(Viewer& viewer);

}  // namespace krx::view
