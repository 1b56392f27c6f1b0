// Splitting a command line into words, and comparing words as DOS compares command names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace krx::shell {

// The words of a command line: runs of characters between blanks and tabs. Nothing else in the
// line has a meaning (no redirection, pipes, variables or separators), so text typed into a
// dialog can never change what a command does.
std::vector<std::string> SplitWords(std::string_view line);

// True when the words are equal with ASCII letters compared without case.
bool SameWord(std::string_view a, std::string_view b);

}  // namespace krx::shell
