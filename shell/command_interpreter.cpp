// The command interpreter: the words of a line, a table of built-in commands, and programs for
// every other name.
#include "shell/command_interpreter.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "base/ascii_upper.h"
#include "shell/detail/commands.h"
#include "shell/detail/shell_texts.h"

namespace krx::shell {

namespace {

using BuiltIn = void (*)(CommandRun& run, std::span<const std::string> args);

// A built-in command: its name is matched against the first word without regard to case, and its
// function is handed the words that follow.
struct BuiltInCommand {
  std::string_view name;
  BuiltIn run;
};

constexpr std::array kBuiltIns = {
    BuiltInCommand{"COPY", CopyCommand},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `words` must hold at least one word, since `front()` is read; RunLine returns before calling
// here when the line had none.
void RunCommand(CommandRun& run, const std::vector<std::string>& words) {
  for (const BuiltInCommand& command : kBuiltIns) {
    // SameWord compares ASCII letters without case, so "copy" and "Copy" both run COPY.
    if (SameWord(words.front(), command.name)) {
      // The built-in gets only the arguments: for "COPY A B" the span holds "A" and "B".
      command.run(run, std::span(words).subspan(1));
      return;
    }
  }
  // Any name not in the table goes to RunProgram with all the words, the name included.
  RunProgram(run, words);
}

}  // namespace

// The line is shown before it is kept, and `shown` is moved into the Failure only after `out` has
// used it.
void CommandRun::Fail(std::string shown, std::string_view concerned, std::string_view reason,
                      std::string hostReason) {
  out(shown);
  outcome.failures.push_back(Failure{command, std::string(concerned), std::string(reason),
                                     std::move(hostReason), std::move(shown)});
}

std::string SystemWords(std::error_code error) {
  // Only errors of the generic category (errno values) give their message. A zero error tests
  // false and gives an empty string, as do errors of any other category.
  return error && error.category() == std::generic_category() ? error.message() : std::string();
}

void CommandRun::FailWith(std::string_view text, std::string_view concerned) {
  // The reason is the text up to " - ": "File not found - " with "X" shows "File not found - X"
  // and keeps the reason "File not found". A text without " - " has `find` give npos, so the whole
  // text is the reason.
  Fail(std::string(text) + std::string(concerned), concerned, text.substr(0, text.find(" - ")));
}

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

bool SameWord(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

Outcome RunLine(dos::DosWorld& world, std::string_view line, const Output& out,
                const Progress& progress) {
  const std::vector<std::string> words = SplitWords(line);
  // A line of only blanks runs nothing and flushes nothing, and its empty Outcome has status 0.
  if (words.empty()) return {};
  CommandRun run{world, out, progress, words.front(), {}};
  RunCommand(run, words);
  // What the command wrote reaches the disk before the command counts as done.
  if (const std::error_code error = world.FlushWrites()) {
    // A failed flush is kept after every failure the command met, with nothing named as concerned.
    run.Fail(std::string(kCannotFlush) + error.message(), {}, "cannot write to disk",
             SystemWords(error));
  }
  return std::move(run.outcome);
}

}  // namespace krx::shell
