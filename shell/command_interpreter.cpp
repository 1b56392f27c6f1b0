// The command interpreter: a table of built-in commands, and programs for every other name.
#include "shell/command_interpreter.h"

#include <array>
#include <span>
#include <string>

#include "shell/command_words.h"
#include "shell/copy_command.h"
#include "shell/program_command.h"

namespace krx::shell {

namespace {

using BuiltIn = int (*)(dos::DosWorld&, std::span<const std::string> args, const Output&);

struct BuiltInCommand {
  std::string_view name;
  BuiltIn run;
};

constexpr std::array kBuiltIns = {
    BuiltInCommand{"COPY", CopyCommand},
};

}  // namespace

int RunLine(dos::DosWorld& world, std::string_view line, const Output& out) {
  const std::vector<std::string> words = SplitWords(line);
  if (words.empty()) return 0;
  for (const BuiltInCommand& command : kBuiltIns) {
    if (SameWord(words.front(), command.name)) {
      return command.run(world, std::span(words).subspan(1), out);
    }
  }
  return RunProgram(world, words, out);
}

}  // namespace krx::shell
