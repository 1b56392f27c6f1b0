// The command interpreter on a DOS world of temporary folders: the start directory (drive A:),
// drive C:, and a folder outside every drive that nothing may ever reach.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dos/atomic_file.h"
#include "dos/dos_world.h"
#include "shell/command_interpreter.h"
#include "tests/support/temp_dir.h"

namespace krx::test {

struct CommandResult {
  int status = 0;
  std::vector<std::string> lines;
};

// Every file and folder below `root`, as paths relative to it, sorted; links are not followed.
inline std::vector<std::string> TreeOf(const std::filesystem::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    names.push_back(std::filesystem::relative(entry.path(), root).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// True when a temporary file was left anywhere below `root`.
inline bool HasTemporaryFiles(const std::filesystem::path& root) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().starts_with(dos::kTemporaryPrefix)) return true;
  }
  return false;
}

inline bool HasLine(const std::vector<std::string>& lines, std::string_view line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline bool HasLineContaining(const std::vector<std::string>& lines, std::string_view part) {
  return std::any_of(lines.begin(), lines.end(),
                     [part](const std::string& line) { return line.find(part) != line.npos; });
}

class ShellFixture : public ::testing::Test {
 protected:
  // The DOS world is made on first use, so a test can lay out files first.
  dos::DosWorld& world() {
    if (!world_) {
      dos::HostSetup setup;
      setup.environment["KRX_DRIVE_C"] = driveC.path().string();
      setup.environment["HOME"] = home.path().string();
      setup.currentDirectory = dist.path();
      world_ = std::make_unique<dos::DosWorld>(setup);
    }
    return *world_;
  }

  CommandResult Run(std::string_view line) {
    CommandResult result;
    result.status = shell::RunLine(
        world(), line, [&result](std::string_view text) { result.lines.emplace_back(text); });
    return result;
  }

  void TearDown() override {
    EXPECT_FALSE(HasTemporaryFiles(dist.path()));
    EXPECT_FALSE(HasTemporaryFiles(driveC.path()));
    EXPECT_EQ(TreeOf(outside.path()), outsideFiles) << "something was written outside the drives";
  }

  // A file outside every drive, such as one a hostile archive would like to overwrite.
  void PlaceOutside(const std::string& name, std::string_view bytes) {
    WriteFile(outside / name, bytes);
    outsideFiles.push_back(name);
  }

  TempDir dist;                           // the start directory: drive A:
  TempDir driveC;                         // mounted as C:
  TempDir outside;                        // on no drive
  TempDir home;                           // $HOME, so nothing lands in the real one
  std::vector<std::string> outsideFiles;  // what the outside folder holds by the test's doing

 private:
  std::unique_ptr<dos::DosWorld> world_;
};

}  // namespace krx::test
