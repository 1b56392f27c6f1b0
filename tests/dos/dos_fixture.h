// A DOS world on temporary host folders: drive C: on "c", the host's current directory at its
// root unless a test says otherwise.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "dos/dos_world.h"
#include "dos/drive.h"
#include "tests/support/host_tree.h"
#include "tests/support/temp_dir.h"

namespace krx::dos {

namespace fs = std::filesystem;

class DosTest : public ::testing::Test {
 protected:
  DosTest() {
    fs::create_directories(tmp / "c");
    c = fs::canonical(tmp / "c");
  }

  // The host settings: C: mounted on `c`, HOME inside the temporary folder.
  HostSetup HostSettings(const fs::path& currentDirectory = {},
                         const std::map<std::string, std::string>& extra = {}) const {
    HostSetup setup;
    setup.environment = {{"KRX_DRIVE_C", c.string()}, {"HOME", (tmp / "home").string()}};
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

  krx::test::TempDir tmp;
  fs::path c;
};

}  // namespace krx::dos
