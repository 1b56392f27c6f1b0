// The command interpreter: a table of built-in commands, and programs for every other name.
#include "shell/command_interpreter.h"

#include <array>
#include <span>
#include <string>

#include "shell/command_words.h"
#include "shell/copy_command.h"
#include "shell/program_command.h"
#include "shell/shell_texts.h"

namespace krx::shell {

namespace {

using BuiltIn = int (*)(dos::DosWorld&, std::span<const std::string> args, const Output&,
                        const Progress&);

struct BuiltInCommand {
  std::string_view name;
  BuiltIn run;
};

constexpr std::array kBuiltIns = {
    BuiltInCommand{"COPY", CopyCommand},
};

}  // namespace

namespace {

int RunCommand(dos::DosWorld& world, const std::vector<std::string>& words, const Output& out,
               const Progress& progress) {
  for (const BuiltInCommand& command : kBuiltIns) {
    if (SameWord(words.front(), command.name)) {
      return command.run(world, std::span(words).subspan(1), out, progress);
    }
  }
  return RunProgram(world, words, out, progress);
}

}  // namespace

int RunLine(dos::DosWorld& world, std::string_view line, const Output& out,
            const Progress& progress) {
  const std::vector<std::string> words = SplitWords(line);
  if (words.empty()) return 0;
  const int status = RunCommand(world, words, out, progress);
  // What the command wrote reaches the disk before the command counts as done.
  if (const std::error_code error = world.FlushWrites()) {
    out(std::string(kCannotFlush) + error.message());
    return 1;
  }
  return status;
}

}  // namespace krx::shell
