// A fresh set of host folders for one fuzz input: the tests' DOS place (the start directory as
// drive A:, drive C:, a home), and a folder outside every drive that nothing may ever change.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_world.h"
#include "fuzz/fuzz_support.h"
#include "shell/command_interpreter.h"
#include "tests/support/dos_place.h"
#include "tests/support/temp_dir.h"

namespace krx::fuzz {

struct DrivesPlace : test::DosPlace {
  test::TempDir outside;  // beside the drives

  DrivesPlace() { test::WriteFile(outside / "secret.txt", "secret"); }

  // Runs a command line; every failure it gives back is one of the lines it showed, in order.
  void Run(std::string_view line) {
    std::vector<std::string> shown;
    const shell::Outcome outcome = shell::RunLine(
        World(), line, [&shown](std::string_view text) { shown.emplace_back(text); });
    auto next = shown.begin();
    for (const shell::Failure& failure : outcome.failures) {
      next = std::find(next, shown.end(), failure.shown);
      Require(next != shown.end(), "a failure the screen did not show");
      ++next;
    }
  }

  // No temporary file is left anywhere, and nothing outside the drives changed. A file that only
  // looks like a temporary one is allowed when `namesLikeTemporary` (an archive asked for it).
  void CheckLeftClean(const Tree& outsideBefore, bool namesLikeTemporary = false) const {
    Require(namesLikeTemporary || (test::TemporaryFilesBelow(dist.path()).empty() &&
                                   test::TemporaryFilesBelow(driveC.path()).empty()),
            "a temporary file was left behind");
    Require(Snapshot(outside.path()) == outsideBefore, "something outside the drives changed");
  }
};

}  // namespace krx::fuzz
