// How a guide line reaches a printer that cannot print the PC's line-drawing characters.
#pragma once

#include <string>
#include <string_view>

namespace krx::install {

// The plain character printed for a code page 437 byte: horizontal line pieces become "-",
// double horizontal pieces "=", the other line pieces "|", and every other code from 128 up a
// blank. Codes below 128 are printed as they are.
char PlainPrintChar(unsigned char code);

// The line with every byte replaced by its plain character; the length is kept.
std::string PlainPrintLine(std::string_view line);

}  // namespace krx::install
