// Fuzzes the extraction of self-extracting programs: whatever the program file holds, unpacking
// it (keeping existing files, then replacing them) writes only inside the target folder, never
// through a link, never replaces a read-only file, never leaves a temporary file, and every file
// it leaves from a sound archive holds the whole data of one of its entries.
//
// The input is the program file.
#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <array>
#include <optional>
#include <set>
#include <string>

#include "dos/drive.h"
#include "dos/read_only_file.h"
#include "fuzz/drives_place.h"
#include "shell/command_interpreter.h"
#include "shell/sfx_archive.h"

namespace krx::fuzz {
namespace {

// Entries that unpack to more than this are left alone: the target must not fill the disk.
constexpr size_t kMostUnpackedBytes = 16 << 20;

const std::vector<std::pair<std::string, std::string>> kTargetFiles = {
    {"T/KEEP.TXT", "kept"}, {"T/RO.TXT", "read only"}, {"OTHER/NOTE.TXT", "beside the target"}};

struct Entries {
  std::set<std::string> contents;  // the data of every file entry
  bool damaged = false;            // some entry's data could not be read to its end
};

// Everything the reader gets out of the program, data included; nullopt when it unpacks to too
// much to try here. Once an entry of a damaged archive is read, what the reader makes of the
// ones after it depends on whether that entry's data was read or skipped, so the data of a
// damaged archive's entries proves nothing about what the extraction may write.
std::optional<Entries> ReadEntries(const fs::path& program) {
  Entries entries;
  const auto sfx = shell::OpenSelfExtractor(dos::OpenHostFile(program));
  if (!sfx) return entries;
  entries.damaged = sfx->endMissing;
  size_t unpacked = 0;
  archive_entry* entry = nullptr;
  int status;
  while ((status = shell::NextEntry(*sfx, &entry)) >= ARCHIVE_WARN) {
    std::string data;
    std::array<char, 64 * 1024> block;
    la_ssize_t got;
    while ((got = archive_read_data(sfx->reader.get(), block.data(), block.size())) > 0) {
      data.append(block.data(), static_cast<size_t>(got));
      unpacked += static_cast<size_t>(got);
      if (unpacked > kMostUnpackedBytes) return std::nullopt;
    }
    entries.damaged |= got < 0;
    entries.contents.insert(std::move(data));
  }
  entries.damaged |= status != ARCHIVE_EOF;
  return entries;
}

// Everything on drive C: but the target folder.
Tree BesideTarget(const fs::path& driveC) {
  Tree tree = Snapshot(driveC);
  std::erase_if(tree, [](const auto& item) { return item.first.starts_with("T/"); });
  return tree;
}

}  // namespace
}  // namespace krx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace krx::fuzz;
  namespace test = krx::test;

  DrivesPlace place;
  const fs::path program = place.dist / "PKG.EXE";
  test::WriteFile(program, AsText(data, size));
  const auto entries = ReadEntries(program);
  if (!entries) return 0;

  for (const auto& [name, bytes] : kTargetFiles) test::WriteFile(place.driveC / name, bytes);
  chmod((place.driveC / "T/RO.TXT").c_str(), 0444);
  fs::create_directory_symlink(place.outside.path(), place.driveC / "T/LINK");
  fs::create_symlink(place.outside / "secret.txt", place.driveC / "T/FLINK.TXT");
  const Tree outsideBefore = Snapshot(place.outside.path());
  const Tree distBefore = Snapshot(place.dist.path());
  const Tree besideBefore = BesideTarget(place.driveC.path());

  for (const char* line : {"PKG.EXE C:\\T\\", "PKG.EXE C:\\T\\ -o"}) {
    place.Run(line);
  }

  // Names are stored as they are, so an entry named like one of our temporary files has the
  // prefix in the program's bytes; the reader above may stop before that entry where the
  // extraction, skipping the data of entries it refuses, reaches it.
  const bool namesLikeTemporary =
      AsText(data, size).find(krx::dos::kTemporaryPrefix) != std::string::npos;
  place.CheckLeftClean(outsideBefore, namesLikeTemporary);
  Require(Snapshot(place.dist.path()) == distBefore, "the distribution folder changed");
  Require(BesideTarget(place.driveC.path()) == besideBefore, "something beside the target changed");
  for (const auto& [name, contents] : Snapshot(place.driveC / "T")) {
    if (contents == "(folder)" || contents.starts_with("link to ")) continue;
    Require(entries->damaged || contents == "kept" || contents == "read only" ||
                entries->contents.count(contents) == 1,
            "a file that is no complete entry: written in part?");
  }
  Require(test::ReadFile(place.driveC / "T/RO.TXT") == "read only",
          "a read-only file was replaced");
  return 0;
}
