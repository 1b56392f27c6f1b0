// Scan codes of the keys of a US PC keyboard, and keys as characters and key text.
#include "console/keys.h"

#include <cctype>
#include <string_view>

namespace krx {
namespace {

// The characters on each key, unshifted and shifted, in scan-code order from scan code 2.
struct KeyRow {
  // Scan code of the first character; each later one adds its position, so 'w' at position 1 of
  // the row from 16 gives 17, as does 'W'.
  int16_t firstScan;
  std::string_view plain;
  std::string_view shifted;
};

constexpr KeyRow kRows[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

}  // namespace

int16_t UsScanCode(unsigned char ch) {
  switch (ch) {
    // Control characters with keys of their own are caught first, because the Ctrl-letter range
    // below would send 8, 9, 10 and 13 to the keys of H, I, J and M.
    case keys::Esc.ch:
      return scan::Esc;
    case keys::Backspace.ch:
    case 127:
      return scan::Backspace;
    case keys::Tab.ch:
      return scan::Tab;
    case keys::Enter.ch:
    case 10:
      return scan::Enter;
    case ' ':
      return 57;
    default:
      break;
  }
  // LetterScanCode calls back here with the lower-case letter, which the rows find, so the
  // recursion ends there.
  if (ch >= 1 && ch <= 26) return LetterScanCode(static_cast<char>('A' + ch - 1));
  for (const KeyRow& row : kRows) {
    for (std::string_view keys : {row.plain, row.shifted}) {
      if (auto at = keys.find(static_cast<char>(ch)); at != std::string_view::npos) {
        return static_cast<int16_t>(row.firstScan + at);
      }
    }
  }
  return 0;
}

int16_t LetterScanCode(char letter) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower < 'a' || lower > 'z') return 0;
  return UsScanCode(static_cast<unsigned char>(lower));
}

PcKey CharKey(unsigned char ch) { return PcKey{UsScanCode(ch), static_cast<int16_t>(ch)}; }

PcKey CtrlKey(char letter) {
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  // Either case gives the same result: 'c' or 'C' gives character 3 with the scan code of C.
  return PcKey{LetterScanCode(letter), static_cast<int16_t>(upper - 'A' + 1)};
}

std::string KeyText(PcKey key) {
  if (key.ch != 0) return std::string(1, static_cast<char>(key.ch));
  // An extended key becomes two bytes: 0, then the scan code.
  return std::string{'\0', static_cast<char>(key.scan)};
}

}  // namespace krx
