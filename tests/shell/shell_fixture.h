// The command interpreter on the tests' DOS world, and a folder outside every drive that nothing
// may ever reach.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_world.h"
#include "dos/drive.h"
#include "shell/command_interpreter.h"
#include "tests/support/dos_place.h"
#include "tests/support/host_tree.h"
#include "tests/support/temp_dir.h"

namespace krx::test {

struct CommandResult {
  int status = 0;
  std::vector<std::string> lines;
};

inline bool HasLine(const std::vector<std::string>& lines, std::string_view line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline bool HasLineContaining(const std::vector<std::string>& lines, std::string_view part) {
  return std::any_of(lines.begin(), lines.end(),
                     [part](const std::string& line) { return line.find(part) != line.npos; });
}

class ShellFixture : public ::testing::Test, public DosPlace {
 protected:
  dos::DosWorld& world() { return World(); }

  CommandResult Run(std::string_view line, const shell::Progress& progress = {}) {
    CommandResult result;
    result.status =
        shell::RunLine(
            world(), line, [&result](std::string_view text) { result.lines.emplace_back(text); },
            progress)
            .Status();
    return result;
  }

  void TearDown() override {
    EXPECT_EQ(TemporaryFilesBelow(dist.path()), std::vector<std::string>{});
    EXPECT_EQ(TemporaryFilesBelow(driveC.path()), std::vector<std::string>{});
    EXPECT_EQ(TreeOf(outside.path()), outsideFiles) << "something was written outside the drives";
  }

  // A file outside every drive, such as one a hostile archive would like to overwrite.
  void PlaceOutside(const std::string& name, std::string_view bytes) {
    WriteFile(outside / name, bytes);
    outsideFiles.push_back(name);
  }

  TempDir outside;                        // on no drive
  std::vector<std::string> outsideFiles;  // what the outside folder holds by the test's doing
};

}  // namespace krx::test
