// Upper case as the programs know it: the letters a to z only, every other byte (code page 437
// letters included) unchanged.
#pragma once

#include <string>
#include <string_view>

namespace krx {

constexpr char AsciiUpper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

inline std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) ch = AsciiUpper(ch);
  return upper;
}

}  // namespace krx
