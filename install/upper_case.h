// Upper-casing as the installer does it: letters a to z only, every other byte (code page 437
// letters included) kept.
#pragma once

#include <string>
#include <string_view>

namespace krx::install {

inline std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace krx::install
