// COPY: copies files matching a name or wildcard into a folder or onto a file.
#include "dos/dos_path.h"
#include "dos/drive.h"
#include "shell/detail/commands.h"
#include "shell/detail/shell_texts.h"

namespace krx::shell {

namespace {

constexpr std::string_view kCurrentFolder = ".";

// Prints the count line, for example "        2 file(s) copied". Every failure after the source
// lookup still ends with this line, showing 0.
void Finish(const CommandRun& run, int copied) {
  run.Show(std::string(kCountIndent) + std::to_string(copied) + std::string(kFilesCopied));
}

}  // namespace

void CopyCommand(CommandRun& run, std::span<const std::string> args) {
  dos::DosWorld& world = run.world;
  // Without a source there is only the message, with no count line.
  if (args.empty()) {
    run.FailWith(kRequiredParameterMissing, {});
    return;
  }
  if (args.size() > 2) {
    // The third word is the one named, for example "Too many parameters - C".
    run.FailWith(kTooManyParameters, args[2]);
    return;
  }
  const std::string& source = args[0];
  const std::string target = args.size() == 2 ? args[1] : std::string(kCurrentFolder);

  // No attribute flags are passed here, whereas the program lookup passes kHidden | kSystem.
  const std::vector<dos::DirEntry> sources = world.Find(source, 0);
  if (sources.empty()) {
    run.FailWith(kFileNotFound, source);
    return Finish(run, 0);
  }
  // Stripping trailing separators lets "C:\KIT\" resolve as the folder "C:\KIT", while a root such
  // as "C:\" keeps its separator.
  const auto where = world.Resolve(dos::WithoutTrailingSeparators(target));
  if (!where) {
    run.FailWith(kPathNotFound, target);
    return Finish(run, 0);
  }
  const bool intoFolder = where->kind == dos::EntryKind::kDirectory;
  // Nothing is opened or made yet; a drive that takes no writes refuses at once.
  const dos::Result<std::unique_ptr<dos::Writer>> writer =
      intoFolder ? world.WriteBelow(*where) : world.WriteBeside(*where);
  if (!writer.ok()) {
    run.FailWith(kAccessDenied, target);
    return Finish(run, 0);
  }
  // A target that ends in a separator but resolved to a file, such as "A:\NOTE.TXT\", counts as a
  // path not found.
  if (!intoFolder && dos::IsPathSeparator(target.back())) {
    run.FailWith(kPathNotFound, target);
    return Finish(run, 0);
  }
  // A wildcard matching several files onto one file is refused before anything is copied.
  if (!intoFolder && sources.size() > 1) {
    run.FailWith(kSeveralOntoOne, target);
    return Finish(run, 0);
  }

  int copied = 0;
  for (const dos::DirEntry& file : sources) {
    // The folder is kept as typed: the source "A:\KIT\*.DOC" and the file "READ.DOC" give
    // "A:\KIT\READ.DOC".
    const std::string shown = std::string(dos::FolderPrefix(source)) + file.name;
    run.Show(shown);
    const auto destination =
        intoFolder ? world.Resolve(dos::JoinDosPath(where->DosPath(), file.name)) : where;
    if (!destination) {
      run.FailWith(kPathNotFound, dos::JoinDosPath(target, file.name));
      continue;
    }
    // A file copied onto itself is reported and skipped, and the loop goes on with the next.
    if (world.SameFile(file, *destination)) {
      run.Fail(std::string(kCopiedOntoItself), shown, kCopiedOntoItself);
      continue;
    }
    // Onto a file, the copy takes the last part of the resolved target as its name.
    const std::string name = intoFolder ? file.name : where->parts.back();
    // Each failed copy is kept and the loop continues, so `copied` counts only the copies that
    // succeeded.
    if (const std::error_code error = world.CopyFile(file, *writer.value, name, run.progress)) {
      run.Fail(std::string(kCannotCopy) + shown + " - " + error.message(), shown, error.message(),
               SystemWords(error));
      continue;
    }
    ++copied;
  }
  Finish(run, copied);
}

}  // namespace krx::shell
