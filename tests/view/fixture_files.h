// Files the viewer tests read: numbered lines with chosen line ends, and a seeded random mix of
// the bytes that matter to the viewer.
#pragma once

#include <cstdio>
#include <random>
#include <string>
#include <string_view>

namespace krx::view::test {

// "Line 1", "Line 2", ... each followed by `ending`; the last one only when `finalEnding`.
inline std::string NumberedLines(int count, std::string_view ending = "\r\n",
                                 bool finalEnding = true) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "Line " + std::to_string(i);
    if (i < count || finalEnding) text += ending;
  }
  return text;
}

// `size` bytes drawn from `alphabet`, the same for the same seed.
inline std::string RandomText(size_t size, std::string_view alphabet, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text(size, ' ');
  for (char& ch : text) ch = alphabet[pick(random)];
  return text;
}

}  // namespace krx::view::test
