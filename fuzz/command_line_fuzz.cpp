// Fuzzes the command interpreter: any command lines, COPY and program runs among them, split
// into words as promised, never write outside the drives, never leave a temporary or half-written
// file, and never change a read-only file.
//
// Each input line is one command line, run in turn on fresh folders.
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "dos/drive.h"
#include "fuzz/drives_place.h"
#include "shell/command_interpreter.h"
#include "shell/detail/commands.h"
#include "tests/support/archive_builder.h"

namespace krx::fuzz {
namespace {

// At most this many commands of an input run, so every input stays quick.
constexpr size_t kMostCommands = 4;

const std::vector<std::pair<std::string, std::string>> kDistFiles = {{"A.DOC", "alpha guide"},
                                                                     {"b.doc", "bravo guide"},
                                                                     {"KIT/C.DOC", "charlie guide"},
                                                                     {"NOTES.TXT", "notes"},
                                                                     {".HIDDEN.DOC", "hidden"}};
const std::vector<std::pair<std::string, std::string>> kDriveCFiles = {
    {"LOG-KRX/A.DOC", "old alpha"}, {"LOG-KRX/RO.DOC", "read only"}};
const std::vector<test::ArchiveEntry> kPackage = {{"PKG.TXT", "packaged"},
                                                  {"SUB/", "", test::ArchiveEntry::Kind::kFolder},
                                                  {"SUB/INNER.TXT", "inner"},
                                                  {"../ESCAPE.TXT", "escaped"}};

const std::string& PackageProgram() {
  static const std::string program = test::DosStub() + test::MakeZip(kPackage);
  return program;
}

// Every content a file on a drive may have: what was there, and what the package holds.
std::set<std::string> KnownContents() {
  std::set<std::string> known = {PackageProgram()};
  for (const auto& files : {kDistFiles, kDriveCFiles}) {
    for (const auto& [name, bytes] : files) known.insert(bytes);
  }
  for (const test::ArchiveEntry& entry : kPackage) known.insert(entry.data);
  return known;
}

void CheckWords(std::string_view line) {
  std::string joined;
  for (const std::string& word : shell::SplitWords(line)) {
    Require(!word.empty() && word.find_first_of(" \t") == std::string::npos,
            "a word that is empty or holds a blank");
    joined += word;
  }
  std::string unblanked;
  for (char c : line) {
    if (c != ' ' && c != '\t') unblanked += c;
  }
  Require(joined == unblanked, "the words are not the line without its blanks");
}

void CheckFilesWhole(const fs::path& drive, const std::set<std::string>& known) {
  for (const auto& [name, contents] : Snapshot(drive)) {
    if (contents == "(folder)" || contents.starts_with("link to ")) continue;
    Require(known.count(contents) == 1, "a file holds what no file held: written in part?");
  }
}

}  // namespace
}  // namespace krx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace krx::fuzz;
  namespace test = krx::test;
  static const std::set<std::string> known = KnownContents();

  DrivesPlace place;
  for (const auto& [name, bytes] : kDistFiles) test::WriteFile(place.dist / name, bytes);
  test::WriteFile(place.dist / "PKG.EXE", PackageProgram());
  for (const auto& [name, bytes] : kDriveCFiles) test::WriteFile(place.driveC / name, bytes);
  chmod((place.driveC / "LOG-KRX/RO.DOC").c_str(), 0444);
  fs::create_directory_symlink(place.outside.path(), place.driveC / "OUT");
  fs::create_symlink(place.outside / "secret.txt", place.driveC / "LOG-KRX/SECRET.DOC");
  const Tree outsideBefore = Snapshot(place.outside.path());

  const std::vector<std::string_view> lines = Lines(AsText(data, size));
  for (size_t i = 0; i < lines.size() && i < kMostCommands; ++i) {
    CheckWords(lines[i]);
    place.Run(lines[i]);
  }

  // A command may itself name a file like one of our temporary files.
  const bool namesLikeTemporary =
      AsText(data, size).find(krx::dos::kTemporaryPrefix) != std::string_view::npos;
  place.CheckLeftClean(outsideBefore, namesLikeTemporary);
  CheckFilesWhole(place.dist.path(), known);
  CheckFilesWhole(place.driveC.path(), known);
  Require(test::ReadFile(place.driveC / "LOG-KRX/RO.DOC") == "read only",
          "a read-only file was changed");
  return 0;
}
