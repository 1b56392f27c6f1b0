// Code page 437: the glyph of every byte, and conversion to and from UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace krx {

// The Unicode code point shown for a CP437 byte (0x01 -> U+263A, 0xB3 -> U+2502, 0 -> blank).
char32_t Cp437Glyph(uint8_t byte);

// The CP437 byte showing a code point, or nullopt when CP437 has none. Control characters and
// the code points of the glyphs of bytes 1-31 and 127 map to those bytes.
std::optional<uint8_t> Cp437FromCodePoint(char32_t cp);

std::string Cp437ToUtf8(std::string_view cp437);
// Characters CP437 lacks, and malformed UTF-8, become '?'.
std::string Utf8ToCp437(std::string_view utf8);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace krx
