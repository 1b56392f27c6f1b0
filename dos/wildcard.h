// Matching DOS names against `*` and `?` patterns.
#pragma once

#include <string_view>

namespace krx::dos {

// True when a name (one part of a path, see LastPart) holds a `*` or `?`.
bool HasWildcard(std::string_view name);

// Whether a CP437 name matches a pattern, ignoring case. The rule:
// - A pattern without a dot is matched against the whole name, so "*" matches every name.
// - A pattern with a dot is split at its last dot into base and extension, the name likewise
//   (a name without a dot has an empty extension), and both halves must match: "*.DOC" matches
//   "A.DOC" but not "A.DOCX" or "DOC"; "*.*" matches every name, with or without a dot; "*."
//   matches names without a dot.
// - Within a half, `*` matches any run of characters (also none) and `?` exactly one; `?`s at
//   the end of a half may also match nothing, as in DOS ("FILE.???" matches "FILE.C").
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace krx::dos
