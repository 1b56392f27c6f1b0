// Scan codes of the keys of a US PC keyboard, for turning typed characters into PC keys.
#pragma once

#include <cstdint>

namespace krx {

// Scan code (set 1) of the key that types the ASCII character `ch` on a US keyboard, with or
// without Shift or Ctrl; 0 when no key types it.
int16_t UsScanCode(unsigned char ch);

// Scan code of the key of a letter 'A'..'Z' (either case), for Ctrl and Alt combinations.
int16_t LetterScanCode(char letter);

}  // namespace krx
