// Code page 437 to and from UTF-8: every byte goes there and back, and what CP437 cannot hold or
// is not UTF-8 becomes '?', one for each byte that does not start a whole character.
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace krx {
namespace {

TEST(Cp437Test, EveryByteComesBackFromItsUtf8) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string utf8 = Cp437ToUtf8(all);

  EXPECT_EQ(Utf8ToCp437(utf8), all);
  EXPECT_EQ(utf8.substr(0, 128), all.substr(0, 128));  // ASCII stays as it is
}

TEST(Cp437Test, WhatCp437CannotHoldOrIsNotUtf8BecomesQuestionMarks) {
  const struct {
    const char* label;
    std::string utf8;
    std::string cp437;
  } cases[] = {
      {"ASCII around a box corner", "a\u2554b",
       "a\xC9"
       "b"},
      {"a letter CP437 lacks", "\u0141odz", "?odz"},
      {"outside the BMP", "x\U0001F600y", "x?y"},
      {"the glyph of a control byte", "\u263A", "\x01"},
      {"a stray continuation byte", "a\x80z", "a?z"},
      {"a lead byte cut off at the end", "ab\xC3", "ab?"},
      {"a lead byte followed by ASCII", "\xE2(z", "?(z"},
      {"an invalid lead byte", "\xFF\xFEz", "??z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437);
  }
}

}  // namespace
}  // namespace krx
