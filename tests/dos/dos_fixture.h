// The DOS world's own tests: the shared place (C: on a temporary folder, HOME beside it) with the
// host's current directory at C:'s root unless a test says otherwise, and a scratch folder beside
// the drives for what lies outside them.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "dos/dos_world.h"
#include "dos/drive.h"
#include "tests/support/dos_place.h"
#include "tests/support/host_tree.h"
#include "tests/support/temp_dir.h"

namespace krx::dos {

namespace fs = std::filesystem;

class DosTest : public ::testing::Test {
 protected:
  // The host settings of the place, with the host's current directory `currentDirectory` (C:'s
  // root when empty) and the `extra` variables over its own.
  HostSetup HostSettings(const fs::path& currentDirectory = {},
                         const std::map<std::string, std::string>& extra = {}) const {
    HostSetup setup = place.Setup();
    for (const auto& [name, value] : extra) setup.environment[name] = value;
    setup.currentDirectory = currentDirectory.empty() ? c : currentDirectory;
    return setup;
  }

  DosWorld World(const fs::path& currentDirectory = {}) const {
    return DosWorld(HostSettings(currentDirectory));
  }

  // Makes a host file below `c` (folders included).
  void File(const std::string& relative, std::string_view bytes = "x") const {
    krx::test::WriteFile(c / relative, bytes);
  }
  void Folder(const std::string& relative) const { fs::create_directories(c / relative); }

  static std::string Read(const fs::path& file) { return krx::test::ReadFile(file); }

  krx::test::DosPlace place;
  krx::test::TempDir tmp;  // beside the drives: what no DOS path may reach
  fs::path c = fs::canonical(place.driveC.path());
};

}  // namespace krx::dos
