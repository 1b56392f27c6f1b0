// A DOS world on temporary host folders: drive C: on "c", the host's current directory at its
// root unless a test says otherwise.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "dos/atomic_file.h"
#include "dos/dos_world.h"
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
  HostSetup Setup(const fs::path& currentDirectory = {},
                  const std::map<std::string, std::string>& extra = {}) const {
    HostSetup setup;
    setup.environment = {{"KRX_DRIVE_C", c.string()}, {"HOME", (tmp / "home").string()}};
    for (const auto& [name, value] : extra) setup.environment[name] = value;
    setup.currentDirectory = currentDirectory.empty() ? c : currentDirectory;
    return setup;
  }

  DosWorld World(const fs::path& currentDirectory = {}) const {
    return DosWorld(Setup(currentDirectory));
  }

  // Makes a host file below `c` (folders included).
  void File(const std::string& relative, std::string_view bytes = "x") const {
    krx::test::WriteFile(c / relative, bytes);
  }
  void Folder(const std::string& relative) const { fs::create_directories(c / relative); }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The names in a host folder that look like our temporary files.
  static int TemporaryFilesIn(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      count += entry.path().filename().string().starts_with(kTemporaryPrefix) ? 1 : 0;
    }
    return count;
  }

  krx::test::TempDir tmp;
  fs::path c;
};

}  // namespace krx::dos
