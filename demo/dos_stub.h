// Tiny DOS programs, made byte by byte: each prints one line and ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace krx::demo {

// The bytes of an MZ executable that prints `message` (no '$' in it) and a line end, then ends
// with `exitCode`. Anything appended to it is not loaded by DOS, which is how a
// self-extracting archive carries its data.
std::string DosProgram(std::string_view message, uint8_t exitCode);

// The same, printing `before`, then its command tail as DOS passed it (the text after the
// program's name, blanks included), then `after` and a line end, all to standard output so
// that a redirection catches the line whole. Neither text may hold a '$'.
std::string DosProgramShowingTail(std::string_view before, std::string_view after,
                                  uint8_t exitCode);

}  // namespace krx::demo
