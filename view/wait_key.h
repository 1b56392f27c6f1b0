// Waiting for the next key, with the screen shown while the viewer waits.
#pragma once

#include <string>

#include "console/console.h"

namespace krx::view {

// The key text of the next key, as it comes.
std::string WaitKey(Console& con);

// The key text of the next key, a lower-case letter a to z made upper case.
std::string WaitKeyText(Console& con);

}  // namespace krx::view
