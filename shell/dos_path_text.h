// Operations on the text of DOS paths that the interpreter's commands share.
#pragma once

#include <string>
#include <string_view>

namespace krx::shell {

inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// The path's folder part as typed, up to and including its last separator or drive colon
// ("A:\KIT\*.DOC" -> "A:\KIT\", "A:*.DOC" -> "A:", "*.DOC" -> "").
std::string_view FolderPrefix(std::string_view path);

// True when the last part of the path holds a `*` or `?`.
bool HasWildcard(std::string_view path);

// True when the last part of the path holds a dot (the name has an extension).
bool HasExtension(std::string_view path);

// The path without separators at its end, except where they name a root ("C:\", "\").
std::string_view WithoutTrailingSeparators(std::string_view path);

// A name inside a folder: "C:\X" + "A" -> "C:\X\A", "C:\" + "A" -> "C:\A", "C:" + "A" -> "C:A".
std::string JoinDosPath(std::string_view folder, std::string_view name);

}  // namespace krx::shell
