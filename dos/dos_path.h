// DOS path syntax: the drive prefix, `\` and `/` separators, and "." and ".." against a base.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krx::dos {

struct ParsedPath {
  char drive = 0;                  // 'A'..'Z'; 0 when the path names no drive
  bool absolute = false;           // starts at the drive's root
  std::vector<std::string> parts;  // as written, "." and ".." included, no empty parts
  bool trailingSeparator = false;  // ends in `\` or `/` after at least one part
};

// Splits a CP437 path; nullopt when it is malformed (a drive prefix that is no letter, or a
// NUL byte, which no host name can hold).
std::optional<ParsedPath> ParseDosPath(std::string_view path);

// The parts below the root reached from `base` by `parts`: "." stays, ".." goes up one level
// and never above the root.
std::vector<std::string> ApplyParts(std::vector<std::string> base,
                                    const std::vector<std::string>& parts);

// "\" or "\KIT\SUB".
std::string JoinDirectory(const std::vector<std::string>& parts);

}  // namespace krx::dos
