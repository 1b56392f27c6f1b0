// Running a program named on the command line: self-extracting archives are unpacked.
#include <array>
#include <optional>

#include "dos/dos_path.h"
#include "dos/drive.h"
#include "dos/wildcard.h"
#include "shell/detail/commands.h"
#include "shell/detail/shell_texts.h"
#include "shell/sfx_archive.h"

namespace krx::shell {

namespace {

// Compared with SameWord, so "-O" counts too.
constexpr std::string_view kReplaceOption = "-o";
constexpr std::string_view kCurrentFolder = ".";
constexpr std::array<std::string_view, 2> kProgramExtensions = {".COM", ".EXE"};

// The program file a command name stands for, if any.
std::optional<dos::DirEntry> FindProgram(const dos::DosWorld& world, const std::string& name) {
  // A wildcard in the last part means no program is found, and the line becomes "Bad command or
  // file name".
  if (dos::HasWildcard(dos::LastPart(name))) return std::nullopt;
  std::vector<std::string> candidates = {name};
  // "SETUP" tries SETUP, then SETUP.COM, then SETUP.EXE, and the first found wins; "SETUP.BAT" is
  // tried only as given.
  if (!dos::HasExtension(dos::LastPart(name))) {
    for (std::string_view extension : kProgramExtensions) {
      candidates.push_back(name + std::string(extension));
    }
  }
  for (const std::string& candidate : candidates) {
    // Hidden and system files are included in the search, and the first match is taken.
    std::vector<dos::DirEntry> found = world.Find(candidate, dos::kHidden | dos::kSystem);
    if (!found.empty()) return std::move(found.front());
  }
  return std::nullopt;
}

}  // namespace

void RunProgram(CommandRun& run, std::span<const std::string> words) {
  const dos::DosWorld& world = run.world;
  const auto program = FindProgram(world, words.front());
  // When no program file is found, or OpenSelfExtractor gives nothing for it, the command is a bad
  // one, concerning the name as typed.
  const auto archive = program ? OpenSelfExtractor(world.OpenFile(*program)) : nullptr;
  if (!archive) {
    run.Fail(std::string(kBadCommand), words.front(), kBadCommand);
    return;
  }

  bool replace = false;
  std::optional<std::string> folder;
  for (const std::string& word : words.subspan(1)) {
    if (SameWord(word, kReplaceOption)) {
      replace = true;
    } else if (!folder) {
      folder = word;
    }
  }
  const std::string target = folder.value_or(std::string(kCurrentFolder));
  const auto where = world.Resolve(dos::WithoutTrailingSeparators(target));
  const auto writer =
      where ? world.WriteBelow(*where) : dos::Result<std::unique_ptr<dos::Writer>>{nullptr, {}};
  // An unresolved folder, one that takes no writes, and a target that is not a folder are all
  // reported alike.
  if (!where || !writer.ok() || where->kind != dos::EntryKind::kDirectory) {
    run.FailWith(kPathNotFound, target);
    return;
  }
  // The line names the program as found, with any extension that was added, and the resolved
  // folder's DOS path.
  run.Show(std::string(kUnpacking) + program->name + std::string(kUnpackingInto) +
           where->DosPath());
  ExtractArchive(run, *archive, *writer.value, *where, replace);
}

}  // namespace krx::shell
