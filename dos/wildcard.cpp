// DOS wildcard matching.
#include "dos/wildcard.h"

#include <string>

#include "dos/dos_name.h"

namespace krx::dos {
namespace {

// `*` and `?` matching of one half, without backtracking blow-up: the last `*` seen is the only
// one worth retrying.
bool Glob(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0;
  size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p, ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // Remember where the last `*` stands and where it started in the text; it first matches
      // nothing, and on a later mismatch it takes one more text character. For "A*C" against
      // "ABC", 'C' fails on 'B', so the star takes 'B' and 'C' then matches.
      starP = p++;
      starT = t;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// One half: each trailing `?` stands for one character or, at the end, for nothing.
bool MatchHalf(std::string_view pattern, std::string_view text) {
  size_t optional = 0;
  while (optional < pattern.size() && pattern[pattern.size() - 1 - optional] == '?') ++optional;
  const std::string_view fixed = pattern.substr(0, pattern.size() - optional);
  for (size_t dropped = 0; dropped <= optional && dropped <= text.size(); ++dropped) {
    if (Glob(fixed, text.substr(0, text.size() - dropped))) return true;
  }
  return false;
}

}  // namespace

bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // Both sides are upper-cased first, so comparing bytes ignores case.
  const std::string upperPattern = UpperCaseDos(pattern);
  const std::string upperName = UpperCaseDos(name);
  const std::string_view p = upperPattern, n = upperName;
  const size_t patternDot = p.rfind('.');
  if (patternDot == std::string_view::npos) return MatchHalf(p, n);
  const size_t nameDot = n.rfind('.');
  // A name without a dot keeps its whole text as base and an empty extension, so "*." matches
  // "README".
  const std::string_view nameBase = nameDot == std::string_view::npos ? n : n.substr(0, nameDot);
  const std::string_view nameExt =
      nameDot == std::string_view::npos ? std::string_view() : n.substr(nameDot + 1);
  return MatchHalf(p.substr(0, patternDot), nameBase) &&
         MatchHalf(p.substr(patternDot + 1), nameExt);
}

}  // namespace krx::dos
