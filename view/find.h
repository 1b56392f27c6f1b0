// The commands F (find from the top of the file) and N / F3 (find the same text again).
#pragma once

#include <string_view>

#include "view/viewer_state.h"

namespace krx::view {

inline constexpr std::string_view kFindPrompt = " Enter pattern to FIND:";
inline constexpr int kFindPromptRow = 23;
inline constexpr int kFindPromptColumn = 24;
inline constexpr int kFindInputColumn = 48;
inline constexpr size_t kFindPromptBlanks = 12;

void FindText(Viewer& viewer);
void FindNext(Viewer& viewer);

}  // namespace krx::view
