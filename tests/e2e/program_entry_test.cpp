// Both programs at their entry: the options answered without a terminal, and a terminal they
// cannot use refused with the one status kept for it, before anything is drawn.
#include "terminal/program_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/pty_screen.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

struct Program {
  const char* name;        // as built
  std::string_view usage;  // the first line of its help
};

constexpr Program kPrograms[] = {
    {"install", "Usage: install [M]"},
    {"VIEW-KRX", "Usage: VIEW-KRX [FILE [/M]]"},
};

PtyOptions Start(const Program& program, const TempDir& dir, std::vector<std::string> args = {}) {
  PtyOptions options;
  options.argv = {ProgramPath(program.name).string()};
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  options.env = {{"KRX_DRIVE_C", (dir / "c").string()}};
  options.cwd = dir.path();
  return options;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(ProgramEntry, HelpAndVersionNeedNoTerminal) {
  for (const Program& program : kPrograms) {
    TempDir dir;
    for (const char* option : {"-h", "--help"}) {
      SCOPED_TRACE(std::string(program.name) + " " + option);
      const PipedRun help = RunWithoutTerminal(Start(program, dir, {option}));
      EXPECT_EQ(help.status, 0);
      EXPECT_EQ(FirstLine(help.output), program.usage) << help.output;
      for (const char* section : {"\nOptions:\n", "\nSettings", "\nKeys:\n", "\nExit status:\n"}) {
        EXPECT_NE(help.output.find(section), std::string::npos) << section;
      }
    }
    const PipedRun version = RunWithoutTerminal(Start(program, dir, {"--version"}));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string(program.name) + " (KRX) " KRX_VERSION "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "c")) << "an option made drive C:";
  }
}

// Options are found wherever they stand, the first deciding, and none of them needs a terminal
// or makes drive C:.
TEST(ProgramEntry, OptionsAmongArgumentsAreAnsweredAndUnknownOnesRefused) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int status;
    std::string firstLine;  // of what it wrote, standard output and error together
  };
  const Case cases[] = {
      {"install", {"M", "--help"}, 0, "Usage: install [M]"},
      {"VIEW-KRX", {"--help", "foo"}, 0, "Usage: VIEW-KRX [FILE [/M]]"},
      {"VIEW-KRX", {"foo", "/M", "-h"}, 0, "Usage: VIEW-KRX [FILE [/M]]"},
      {"install", {"M", "--vers"}, 0, "install (KRX) " KRX_VERSION},
      {"install", {"--mono"}, kExitUsage, "install: unknown option '--mono'"},
      {"VIEW-KRX",
       {"readme.txt", "--mono", "--help"},
       kExitUsage,
       "VIEW-KRX: unknown option '--mono'"},
  };
  for (const Case& c : cases) {
    const Program& program = c.program == std::string("install") ? kPrograms[0] : kPrograms[1];
    TempDir dir;
    SCOPED_TRACE(std::string(c.program) + " " + c.args.front() + " ...");
    const PipedRun run = RunWithoutTerminal(Start(program, dir, c.args));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(FirstLine(run.output), c.firstLine) << run.output;
    if (c.status == kExitUsage) {
      EXPECT_EQ(
          run.output.substr(run.output.find('\n') + 1),
          std::string(program.usage) + "\nTry '" + c.program + " --help' for more information.\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "c")) << "an option made drive C:";
  }
}

// Help and version written where nothing can be written fail, saying why on standard error.
TEST(ProgramEntry, AFailedWriteOnStandardOutputIsAFailure) {
  for (const Program& program : kPrograms) {
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(program.name) + " " + option);
      TempDir dir;
      PtyOptions options = Start(program, dir);
      options.argv = {"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full",
                      ProgramPath(program.name).string(), option};
      const PipedRun run = RunWithoutTerminal(options);
      EXPECT_EQ(run.status, kExitOutputError);
      EXPECT_EQ(run.output, std::string(program.name) +
                                ": cannot write to standard output: No space left on device\n");
    }
  }
}

// Standard input not a terminal, a terminal too small at start, an unknown terminal type or one
// that cannot place the cursor: one line naming the program, the same status in both programs,
// the terminal untouched.
TEST(ProgramEntry, ATerminalThatCannotBeUsedHasAStatusOfItsOwn) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    TempDir dir;
    const std::string prefix = std::string(program.name) + ": ";
    const PipedRun piped = RunWithoutTerminal(Start(program, dir));
    EXPECT_EQ(piped.status, kExitTerminalUnusable);
    EXPECT_EQ(piped.output, prefix + "Standard input is not a terminal.\n");

    PtyOptions small = Start(program, dir);
    small.rows = 24;
    PtyOptions unknown = Start(program, dir);
    unknown.env["TERM"] = "no-such-terminal";
    PtyOptions dumb = Start(program, dir);
    dumb.env["TERM"] = "dumb";
    for (const PtyOptions& options : {small, unknown, dumb}) {
      PtyScreen pty(options);
      EXPECT_EQ(pty.WaitExit(), kExitTerminalUnusable);
      EXPECT_EQ(pty.Output().rfind(prefix, 0), 0u) << pty.Output();
      EXPECT_EQ(pty.Output().find('\x1b'), std::string::npos) << "the terminal was changed";
    }
  }
}

}  // namespace
}  // namespace krx::test
