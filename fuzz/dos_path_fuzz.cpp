// Fuzzes the DOS path resolver: whatever paths are resolved, searched, listed or made current,
// every host path the DOS world gives lies inside the folder of its drive.
//
// Each input line is one request: its first byte picks the operation, the rest is the DOS path.
// The drives hold links that lead out of them, into them, nowhere and round in a loop.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "dos/dos_world.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/host_path_of.h"
#include "tests/support/temp_dir.h"

namespace krx::fuzz {
namespace {

struct Place {
  test::TempDir tmp;
  std::map<char, fs::path> roots;  // the real folder of each drive on the host
  dos::HostSetup setup;
  Tree outside;

  Place() {
    const fs::path top = fs::canonical(tmp.path());
    for (const char* folder :
         {"a/KIT", "c/Kit/Sub", "c/\xC3\x89T\xC3\x89", "d/deep/a/b", "outside/in"}) {
      fs::create_directories(top / folder);
    }
    for (const char* file :
         {"a/LOGKRX.EXE", "a/KIT/guide.doc", "c/Kit/Sub/file.txt", "c/.hidden", "c/readme",
          "d/deep/a/b/end.txt", "outside/secret.txt", "outside/in/deeper.txt"}) {
      test::WriteFile(top / file, file);
    }
    fs::create_directory_symlink(top / "outside", top / "c/out");
    fs::create_directory_symlink("..", top / "c/up");
    fs::create_directory_symlink("/", top / "c/root");
    fs::create_symlink(top / "outside/secret.txt", top / "c/secret");
    fs::create_symlink(top / "outside/missing.txt", top / "c/dangle");
    fs::create_symlink("loop", top / "c/loop");
    fs::create_directory_symlink("Kit", top / "c/inner");
    fs::create_directory_symlink("../../outside", top / "d/deep/away");
    fs::create_directory_symlink(top / "c/Kit", top / "elink");  // E: is mounted through a link

    setup.environment = {{"KRX_DRIVE_C", (top / "c").native()},
                         {"KRX_DRIVE_D", (top / "d").native()},
                         {"KRX_DRIVE_E", (top / "elink").native()},
                         {"HOME", (top / "home").native()}};
    setup.currentDirectory = top / "a";  // becomes A:
    roots = {{'A', top / "a"}, {'C', top / "c"}, {'D', top / "d"}, {'E', top / "c/Kit"}};
    outside = Snapshot(top / "outside");
  }
};

// Made once for the run; its folders are removed when the run ends.
Place& place() {
  static Place made;
  return made;
}

void RequireInsideDrive(char drive, const fs::path& onHost, std::string_view what) {
  const auto root = place().roots.find(drive);
  Require(root != place().roots.end(), "a host path on a drive that has no folder");
  const auto leads = WhereItLeads(onHost);
  Require(leads && Below(root->second, *leads), what);
}

void CheckResolved(const std::optional<dos::Resolved>& resolved) {
  if (!resolved) return;
  for (const std::string& part : resolved->parts) {
    Require(!part.empty() && part != "." && part != ".." &&
                part.find_first_of(std::string_view("\\/\0", 3)) == std::string::npos,
            "a resolved part that is empty, a dot part or holds a separator");
  }
  Require(resolved->DosPath().starts_with(std::string{resolved->drive, ':', '\\'}),
          "a resolved DOS path without its drive");
  if (resolved->drive == 'Z') {
    Require(dos::HostPathOf(*resolved).empty(), "the virtual drive gave a host path");
    return;
  }
  RequireInsideDrive(resolved->drive, dos::HostPathOf(*resolved),
                     "a resolved path outside its drive");
}

void CheckEntries(const std::vector<dos::DirEntry>& entries) {
  for (const dos::DirEntry& entry : entries) {
    if (dos::HostPathOf(entry).empty()) continue;  // on the virtual drive
    const bool inSomeDrive =
        std::any_of(place().roots.begin(), place().roots.end(), [&](auto& root) {
          const auto leads = WhereItLeads(dos::HostPathOf(entry));
          return leads && Below(root.second, *leads);
        });
    Require(inSomeDrive, "a directory entry outside every drive");
  }
}

void CheckCurrentDirectory(const dos::DosWorld& world) {
  const std::string current = world.CurrentPath();
  CheckResolved(world.Resolve(current));
  Require(world.Resolve(current).has_value() || !world.DriveValid(world.CurrentDrive()),
          "the current directory does not resolve");
}

}  // namespace
}  // namespace krx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace krx::fuzz;
  namespace dos = krx::dos;
  dos::DosWorld world(place().setup);
  for (std::string_view line : Lines(AsText(data, size))) {
    if (line.empty()) continue;
    const std::string path(line.substr(1));
    switch (static_cast<uint8_t>(line[0]) % 7) {
      case 0:
        CheckResolved(world.Resolve(path));
        break;
      case 1:
        try {
          world.ChangeDirectory(path);
        } catch (const dos::DosError&) {
        }
        break;
      case 2:
        try {
          world.ChangeDrive(path.empty() ? 'C' : path[0]);
        } catch (const dos::DosError&) {
        }
        break;
      case 3:
        CheckEntries(world.Find(path, static_cast<uint8_t>(size)));
        break;
      case 4:
        CheckEntries(world.Find(path + "\\*.*", dos::kHidden | dos::kSystem | dos::kDirectory));
        break;
      case 5:
        dos::FileExists(world, path);
        break;
      case 6:
        dos::DirectoryExists(world, path);
        break;
    }
    CheckCurrentDirectory(world);
  }
  Require(Snapshot(place().roots.at('C').parent_path() / "outside") == place().outside,
          "the folder outside the drives changed");
  return 0;
}
