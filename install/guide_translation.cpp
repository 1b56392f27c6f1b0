// The plain-ASCII stand-ins for line-drawing characters on printers without them.
#include "install/guide_translation.h"

#include <algorithm>
#include <array>

namespace krx::install {
namespace {

// Checked in this order; the first list holding a code decides.
constexpr std::array<unsigned char, 8> kHyphenCodes{183, 189, 191, 192, 193, 196, 217, 218};
constexpr std::array<unsigned char, 10> kEqualsCodes{184, 187, 188, 190, 200,
                                                     201, 202, 205, 212, 213};
// The remaining line pieces; 196 and 205 inside this span were taken by the lists above.
constexpr unsigned char kFirstLineCode = 179;
constexpr unsigned char kLastLineCode = 216;

}  // namespace

char PlainPrintChar(unsigned char code) {
  if (code < 128) return static_cast<char>(code);
  if (std::ranges::find(kHyphenCodes, code) != kHyphenCodes.end()) return '-';
  if (std::ranges::find(kEqualsCodes, code) != kEqualsCodes.end()) return '=';
  if (code >= kFirstLineCode && code <= kLastLineCode) return '|';
  return ' ';
}

std::string PlainPrintLine(std::string_view line) {
  std::string plain(line);
  for (char& ch : plain) ch = PlainPrintChar(static_cast<unsigned char>(ch));
  return plain;
}

}  // namespace krx::install
