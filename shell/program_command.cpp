// Running a program named on the command line: self-extracting archives are unpacked.
#include "shell/program_command.h"

#include <array>
#include <optional>

#include "dos/dos_path.h"
#include "dos/wildcard.h"
#include "shell/archive_extract.h"
#include "shell/command_words.h"
#include "shell/sfx_archive.h"
#include "shell/shell_texts.h"

namespace krx::shell {

namespace {

constexpr std::string_view kReplaceOption = "-o";
constexpr std::string_view kCurrentFolder = ".";
constexpr std::array<std::string_view, 2> kProgramExtensions = {".COM", ".EXE"};

// The program file a command name stands for, if any.
std::optional<dos::DirEntry> FindProgram(const dos::DosWorld& world, const std::string& name) {
  if (dos::HasWildcard(dos::LastPart(name))) return std::nullopt;
  std::vector<std::string> candidates = {name};
  if (!dos::HasExtension(dos::LastPart(name))) {
    for (std::string_view extension : kProgramExtensions) {
      candidates.push_back(name + std::string(extension));
    }
  }
  for (const std::string& candidate : candidates) {
    for (dos::DirEntry& entry : world.Find(candidate, dos::kHidden | dos::kSystem)) {
      if (entry.place) return std::move(entry);
    }
  }
  return std::nullopt;
}

}  // namespace

int RunProgram(dos::DosWorld& world, std::span<const std::string> words, const Output& out,
               const Progress& progress) {
  const auto program = FindProgram(world, words.front());
  const auto archive = program ? OpenSelfExtractor(world.OpenFile(*program)) : nullptr;
  if (!archive) {
    out(kBadCommand);
    return 1;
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
  if (!where || !where->Writable() || where->kind != dos::EntryKind::kDirectory) {
    out(std::string(kPathNotFound) + target);
    return 1;
  }
  out(std::string(kUnpacking) + program->name + std::string(kUnpackingInto) + where->DosPath());
  return ExtractArchive(world, *archive, *where, replace, out, progress);
}

}  // namespace krx::shell
