// Finding a text in the viewed file: the search of the first 80 characters of its lines, and the
// commands F (find from the top) and N / F3 (find the same text again).
#pragma once

#include <cstdint>
#include <string_view>

#include "view/file_channel.h"
#include "view/viewer.h"

namespace krx::view {

struct SearchResult {
  int64_t position;     // the matching line's first byte; without a match, where the text ends
  int matchColumn = 0;  // 1..80, 0 for no match
};

// Looks through the lines from text position `start` on (the first line begins there) for the
// first one whose first 80 characters, upper-cased and filled up with blanks, hold `pattern`
// (upper case). The text ends at the end of the file or at a Ctrl-Z. The channel's text
// position is left anywhere: the caller sets it from the result.
SearchResult SearchText(TextChannel& text, int64_t start, std::string_view pattern);

inline constexpr std::string_view kFindPrompt = " Enter pattern to FIND:";
inline constexpr int kFindPromptRow = 23;
inline constexpr int kFindPromptColumn = 24;
inline constexpr int kFindInputColumn = 48;
inline constexpr size_t kFindPromptBlanks = 12;

void FindText(Viewer& viewer);
void FindNext(Viewer& viewer);

}  // namespace krx::view
