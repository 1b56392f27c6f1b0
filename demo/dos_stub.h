// A tiny DOS program, made byte by byte: it prints one line and ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace krx::demo {

// The bytes of an MZ executable that prints `message` (no '$' in it) and a line end, then ends
// with `exitCode`. Anything appended to it is not loaded by DOS, which is how a
// self-extracting archive carries its data.
std::string DosProgram(std::string_view message, uint8_t exitCode);

}  // namespace krx::demo
