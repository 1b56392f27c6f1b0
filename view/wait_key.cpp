// Key waits: the screen is shown, then the next key is taken from the keyboard buffer.
#include "view/wait_key.h"

#include "base/ascii_upper.h"

namespace krx::view {

std::string WaitKey(Console& con) {
  WaitForKey(con);
  return TakeKey(con);
}

std::string WaitKeyText(Console& con) {
  std::string keyText = WaitKey(con);
  if (keyText.size() == 1) keyText = AsciiUpper(keyText);
  return keyText;
}

}  // namespace krx::view
