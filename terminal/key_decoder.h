// Turns the bytes a terminal sends for its keys into PC key events (scan code, character code).
//
// Printable ASCII carries the scan code of its key on a US keyboard; Enter 28/13, Esc 1/27,
// Backspace 14/8, Tab 15/9, Shift+Tab 15/0; cursor and editing keys and F1-F12 their extended
// codes with character 0 (xterm, VT220, rxvt and Linux console forms; a modifier on a cursor key
// is ignored, on an F key it selects the PC's shifted, Ctrl or Alt code); Ctrl+letter the
// letter's scan code with character 1-26, except Ctrl+C, which ends the program, and Ctrl+Z,
// which suspends it; Alt+key (ESC then the key) the key's scan code with character 0. A
// non-ASCII UTF-8 character becomes its CP437 code with scan code 57, the space bar's: a real key
// that no key table of the programs treats specially, so the character is taken as typed;
// characters CP437 lacks are dropped. Sequences that mean nothing here (mouse reports, answers to
// queries, malformed input) are dropped.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "console/console.h"

namespace krx {

// Scan code given to characters typed that are not ASCII.
inline constexpr int16_t kTypedCharScan = 57;

class KeyDecoder {
 public:
  // Decodes every complete key in the bytes received so far; an incomplete sequence at the end
  // waits for more bytes (see Waiting).
  void Feed(std::string_view bytes);

  // No byte has come within the ESC delay: a waiting lone ESC becomes the Esc key, ESC with one
  // byte that might have begun a sequence becomes that Alt key, anything else waiting is dropped.
  void EscTimeout();

  // True while an incomplete sequence waits for more bytes; the caller times the ESC delay.
  bool Waiting() const { return !pending_.empty(); }
  // Bytes held back for an incomplete sequence: never more than one sequence can be long.
  size_t PendingBytes() const { return pending_.size(); }

  // Moves the decoded keys, oldest first, to the end of `out`.
  void TakeKeys(std::deque<PcKey>& out);

  // True once Ctrl+C has been typed: the program is to end.
  bool Interrupted() const { return interrupted_; }
  // True once for every batch of Ctrl+Z typed: the program is to be suspended.
  bool TakeSuspend();

 private:
  void Decode(bool noMoreBytes);

  std::string pending_;
  std::deque<PcKey> keys_;
  bool interrupted_ = false;
  bool suspendAsked_ = false;
};

}  // namespace krx
