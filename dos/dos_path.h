// DOS path syntax: the drive prefix, `\` and `/` separators, "." and ".." against a base, and the
// text operations on paths as typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krx::dos {

inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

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

// Parts joined as a path relative to a folder: "KIT\SUB"; empty for no parts.
std::string JoinParts(const std::vector<std::string>& parts);
// Parts joined as a folder below a drive's root: "\KIT\SUB"; "\" for the root itself.
std::string JoinDirectory(const std::vector<std::string>& parts);

// A name inside a folder as typed: "C:\X" + "A" -> "C:\X\A", "C:\" + "A" -> "C:\A",
// "C:" + "A" -> "C:A", "" + "A" -> "A".
std::string JoinDosPath(std::string_view folder, std::string_view name);

// The path's folder part as typed, up to and including its last separator or drive colon
// ("A:\KIT\*.DOC" -> "A:\KIT\", "A:*.DOC" -> "A:", "*.DOC" -> "").
std::string_view FolderPrefix(std::string_view path);
// The path's last part, after its folder part ("A:\KIT\*.DOC" -> "*.DOC").
std::string_view LastPart(std::string_view path);

// True when the name holds a dot (it has an extension).
bool HasExtension(std::string_view name);

// The path without separators at its end, except where they name a root ("C:\", "\").
std::string_view WithoutTrailingSeparators(std::string_view path);

}  // namespace krx::dos
