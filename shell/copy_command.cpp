// COPY: copies files matching a name or wildcard into a folder or onto a file.
#include "shell/copy_command.h"

#include "dos/dos_path.h"
#include "shell/shell_texts.h"

namespace krx::shell {

namespace {

constexpr std::string_view kCurrentFolder = ".";

int Finish(const Output& out, int copied, bool trouble) {
  out(std::string(kCountIndent) + std::to_string(copied) + std::string(kFilesCopied));
  return trouble ? 1 : 0;
}

}  // namespace

int CopyCommand(dos::DosWorld& world, std::span<const std::string> args, const Output& out,
                const Progress& progress) {
  if (args.empty()) {
    out(kRequiredParameterMissing);
    return 1;
  }
  if (args.size() > 2) {
    out(std::string(kTooManyParameters) + args[2]);
    return 1;
  }
  const std::string& source = args[0];
  const std::string target = args.size() == 2 ? args[1] : std::string(kCurrentFolder);

  const std::vector<dos::DirEntry> sources = world.Find(source, 0);
  if (sources.empty()) {
    out(std::string(kFileNotFound) + source);
    return Finish(out, 0, true);
  }
  const auto where = world.Resolve(dos::WithoutTrailingSeparators(target));
  if (!where) {
    out(std::string(kPathNotFound) + target);
    return Finish(out, 0, true);
  }
  if (!where->Writable()) {
    out(std::string(kAccessDenied) + target);
    return Finish(out, 0, true);
  }
  const bool intoFolder = where->kind == dos::EntryKind::kDirectory;
  if (!intoFolder && dos::IsPathSeparator(target.back())) {
    out(std::string(kPathNotFound) + target);
    return Finish(out, 0, true);
  }
  if (!intoFolder && sources.size() > 1) {
    out(std::string(kSeveralOntoOne) + target);
    return Finish(out, 0, true);
  }

  int copied = 0;
  bool trouble = false;
  for (const dos::DirEntry& file : sources) {
    const std::string shown = std::string(dos::FolderPrefix(source)) + file.name;
    out(shown);
    const auto destination =
        intoFolder ? world.Resolve(dos::JoinDosPath(where->DosPath(), file.name)) : where;
    if (!destination) {
      out(std::string(kPathNotFound) + dos::JoinDosPath(target, file.name));
      trouble = true;
      continue;
    }
    if (world.SameFile(file, *destination)) {
      out(kCopiedOntoItself);
      trouble = true;
      continue;
    }
    try {
      world.CopyFile(file, *destination, progress);
    } catch (const dos::DosError& failure) {
      out(std::string(kCannotCopy) + shown + " - " + failure.reason());
      trouble = true;
      continue;
    }
    ++copied;
  }
  return Finish(out, copied, trouble);
}

}  // namespace krx::shell
