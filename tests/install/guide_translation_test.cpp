// The plain characters printed for the upper half of code page 437 when graphics are off.
#include <gtest/gtest.h>

#include <string>

#include "install/detail/steps.h"

namespace krx::install {
namespace {

// What the printer gets for codes 128 to 255, sixteen codes a line.
constexpr std::string_view kPlainUpperHalf =
    "                "   // 128-143 accented letters
    "                "   // 144-159
    "                "   // 160-175
    "   ||||-=||==-=-"   // 176-191 shades, then line pieces
    "--||-|||===||=||"   // 192-207
    "||||==|||--     "   // 208-223 line pieces, then blocks
    "                "   // 224-239 Greek letters, mathematical signs
    "                ";  // 240-255

TEST(GuideTranslation, EveryUpperCodeHasItsPlainCharacter) {
  ASSERT_EQ(kPlainUpperHalf.size(), 128u);
  for (int code = 128; code <= 255; ++code) {
    EXPECT_EQ(PlainPrintChar(static_cast<unsigned char>(code)), kPlainUpperHalf[code - 128])
        << "code " << code;
  }
}

TEST(GuideTranslation, LowerCodesAreKept) {
  for (int code = 0; code < 128; ++code) {
    EXPECT_EQ(PlainPrintChar(static_cast<unsigned char>(code)), static_cast<char>(code))
        << "code " << code;
  }
}

TEST(GuideTranslation, LinesKeepTheirLength) {
  struct Case {
    std::string line;
    std::string printed;
  };
  const Case cases[] = {
      {"\xC9\xCD\xBB", "==="},                     // a double-line top edge with its corners
      {"\xB3 \xB0 \xDB", "|    "},                 // a bar, a shade and a block
      {"\xDA\xC4 Title \xC4\xBF", "-- Title --"},  // a single-line top edge around a word
      {"Caf\x82 ok", "Caf  ok"},                   // an accented letter becomes a blank
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainPrintLine(c.line), c.printed) << c.line;
}

}  // namespace
}  // namespace krx::install
