// Upper case as the viewer knows it: the letters a to z only, every other byte unchanged.
#pragma once

#include <string>
#include <string_view>

namespace krx::view {

constexpr char UpperAscii(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
}

inline std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) ch = UpperAscii(ch);
  return upper;
}

}  // namespace krx::view
