// A fresh set of host folders for one fuzz input: the start directory (drive A:), drive C:, and a
// folder outside every drive that nothing may ever change, with the DOS world on them.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_world.h"
#include "fuzz/fuzz_support.h"
#include "shell/command_interpreter.h"
#include "tests/support/temp_dir.h"

namespace krx::fuzz {

struct DrivesPlace {
  test::TempDir tmp;
  fs::path dist = tmp / "a";
  fs::path driveC = tmp / "c";
  fs::path outside = tmp / "outside";
  std::unique_ptr<dos::DosWorld> world;

  DrivesPlace() {
    fs::create_directories(dist);
    fs::create_directories(driveC);
    test::WriteFile(outside / "secret.txt", "secret");
  }

  // Made once the folders are laid out, as a program starting there would see them.
  dos::DosWorld& World() {
    if (!world) {
      dos::HostSetup setup;
      setup.environment = {{"KRX_DRIVE_C", driveC.native()}, {"HOME", (tmp / "home").native()}};
      setup.currentDirectory = dist;
      world = std::make_unique<dos::DosWorld>(setup);
    }
    return *world;
  }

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
    Require(namesLikeTemporary || test::TemporaryFilesBelow(tmp.path()).empty(),
            "a temporary file was left behind");
    Require(Snapshot(outside) == outsideBefore, "something outside the drives changed");
  }
};

}  // namespace krx::fuzz
