// PC attributes as terminal styles on colour and monochrome terminals, and read back.
#include "console/terminal_attrs.h"

#include <gtest/gtest.h>

namespace krx {
namespace {

TEST(TerminalAttrs, ColourTerminals) {
  const struct {
    uint8_t attr;
    ColourDepth depth;
    TerminalStyle style;
  } cases[] = {
      // fg, bg, bold, blink, underline, reverse; terminal colours 1 red, 3 yellow, 4 blue, 6 cyan
      {7, ColourDepth::Sixteen, {7, 0, false, false, false, false}},
      {8, ColourDepth::Sixteen, {8, 0, false, false, false, false}},
      {15, ColourDepth::Sixteen, {15, 0, false, false, false, false}},
      {23, ColourDepth::Sixteen, {7, 4, false, false, false, false}},
      {31, ColourDepth::Sixteen, {15, 4, false, false, false, false}},
      {112, ColourDepth::Sixteen, {0, 7, false, false, false, false}},
      {159, ColourDepth::Sixteen, {15, 4, false, true, false, false}},
      {0x36, ColourDepth::Sixteen, {3, 6, false, false, false, false}},  // brown on cyan
      {0x4C, ColourDepth::Sixteen, {9, 1, false, false, false, false}},  // light red on red
      {15, ColourDepth::Eight, {7, 0, true, false, false, false}},
      {31, ColourDepth::Eight, {7, 4, true, false, false, false}},
      {0x19, ColourDepth::Eight, {4, 4, true, false, false, false}},
      {0xF0, ColourDepth::Eight, {0, 7, false, true, false, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StyleOfAttr(c.attr, c.depth), c.style) << int(c.attr);
  }
}

TEST(TerminalAttrs, Monochrome) {
  const struct {
    uint8_t attr;
    TerminalStyle style;
  } cases[] = {
      {7, {-1, -1, false, false, false, false}},  {15, {-1, -1, true, false, false, false}},
      {112, {-1, -1, false, false, false, true}}, {120, {-1, -1, true, false, false, true}},
      {240, {-1, -1, false, true, false, true}},  {1, {-1, -1, false, false, true, false}},
      {9, {-1, -1, true, false, true, false}},    {135, {-1, -1, false, true, false, false}},
      {31, {-1, -1, true, false, false, false}},  // colour attributes show as plain text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StyleOfAttr(c.attr, ColourDepth::Monochrome), c.style) << int(c.attr);
  }
}

// What a terminal shows reads back as the attribute drawn, for every attribute in colour.
TEST(TerminalAttrs, ColourStylesReadBackAsTheirAttribute) {
  for (int attr = 0; attr < 256; ++attr) {
    for (ColourDepth depth : {ColourDepth::Eight, ColourDepth::Sixteen}) {
      EXPECT_EQ(AttrOfStyle(StyleOfAttr(static_cast<uint8_t>(attr), depth)), attr) << attr;
    }
  }
}

TEST(TerminalAttrs, MonochromeStylesReadBackAsTheMonochromeAttributes) {
  for (int attr : {7, 15, 112, 120, 240, 1, 9, 135}) {
    EXPECT_EQ(AttrOfStyle(StyleOfAttr(static_cast<uint8_t>(attr), ColourDepth::Monochrome)), attr)
        << attr;
  }
}

}  // namespace
}  // namespace krx
