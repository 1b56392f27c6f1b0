// The words after a program's name read as GNU tools read them: options wherever they stand,
// unknown long options refused, "--" ending the options, everything else the program's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/program_entry.h"

namespace krx {
namespace {

using Action = CommandLine::Action;
using Words = std::vector<std::string>;

// One row: the words after the program's name, the action expected, and the option reported as
// unknown, empty when there is none.
struct Case {
  const char* name;
  Words words;
  Action action;
  Words arguments;  // for Run
  std::string unknownOption;
};

// Several rows show that the first option word decides wherever it stands, even after an argument,
// and that only the first "--" is removed while later ones stay arguments.
const Case kCases[] = {
    {"nothing", {}, Action::Run, {}, ""},
    {"the programs' own words", {"readme.txt", "/M"}, Action::Run, {"readme.txt", "/M"}, ""},
    {"M, -m and a lone dash are arguments", {"M", "-m", "-"}, Action::Run, {"M", "-m", "-"}, ""},
    {"help after an argument", {"M", "--help"}, Action::Help, {}, ""},
    {"-h before a file name", {"-h", "foo"}, Action::Help, {}, ""},
    {"version among arguments", {"a", "--version", "b"}, Action::Version, {}, ""},
    {"an abbreviation", {"--ver"}, Action::Version, {}, ""},
    {"the shortest abbreviation", {"--h"}, Action::Help, {}, ""},
    {"the first option decides", {"--version", "--help"}, Action::Version, {}, ""},
    {"an unknown option", {"--mono"}, Action::UnknownOption, {}, "--mono"},
    {"unknown before help", {"x", "--mono", "--help"}, Action::UnknownOption, {}, "--mono"},
    {"an option with a value", {"--help=all"}, Action::UnknownOption, {}, "--help=all"},
    {"three dashes", {"---help"}, Action::UnknownOption, {}, "---help"},
    {"-- ends the options", {"--", "--help"}, Action::Run, {"--help"}, ""},
    {"words on both sides of --",
     {"my", "--", "file", "--", "/M"},
     Action::Run,
     {"my", "file", "--", "/M"},
     ""},
    {"help before --", {"--help", "--", "x"}, Action::Help, {}, ""},
};

// SCOPED_TRACE tags each failure with its row's name, since all rows share one test.
TEST(CommandLine, ReadAsGnuToolsReadIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CommandLine line = ReadCommandLine(c.words);
    EXPECT_EQ(line.action, c.action);
    // Arguments are checked only for Run, so rows with other actions leave them empty.
    if (c.action == Action::Run) {
      EXPECT_EQ(line.arguments, c.arguments);
    }
    // Checked in every row, so a Run or Help row also proves that no option was reported unknown.
    EXPECT_EQ(line.unknownOption, c.unknownOption);
  }
}

}  // namespace
}  // namespace krx
