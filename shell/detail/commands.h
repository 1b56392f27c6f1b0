// Inside the command interpreter: what a command is given to work with, and the commands.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "dos/dos_world.h"
#include "dos/drive.h"
#include "shell/command_interpreter.h"

namespace krx::shell {

struct SfxArchive;

// One command's run: the world it works in, where its lines go, and the failures it meets.
struct CommandRun {
  dos::DosWorld& world;
  const Output& out;
  const Progress& progress;
  std::string command;  // its name as typed
  Outcome outcome;

  void Show(std::string_view line) const { out(line); }
  // Shows `shown` and keeps it as a failure concerning `concerned`, for `reason`; `hostReason` is
  // what the system or the archive library said behind it, if anything.
  void Fail(std::string shown, std::string_view concerned, std::string_view reason,
            std::string hostReason = {});
  // Fails with a message of a fixed text ("File not found - ") and the name it concerns.
  void FailWith(std::string_view text, std::string_view concerned);
};

// COPY. `args` are the words after COPY: the source (a name or wildcard; hidden files and folders
// are not copied) and the target (a folder, into which the files keep their names, or a file name
// for a single source; the current folder when left out). Each copy takes the target's name only
// once complete.
void CopyCommand(CommandRun& run, std::span<const std::string> args);

// `words` are the whole command: the program's name (looked up as given, then with .COM and
// .EXE when it has no extension; a drive and path may lead it) and its arguments. A program
// that holds an archive unpacks it into the folder its first argument names (the current folder
// when there is none); "-o" in any case anywhere among the arguments replaces existing files.
// Anything else: "Bad command or file name".
void RunProgram(CommandRun& run, std::span<const std::string> words);

// Unpacks every acceptable entry through `writer` into the existing folder `target`; existing files
// are replaced only when `replace`, and otherwise kept and reported. Entries that would land
// outside the target (absolute names, drive letters, ".." parts, links in the archive or in the
// folder) and entries that are not plain files or folders are refused and reported. Each file
// appears under its name only once completely written. An entry refused or not written and a
// damaged archive are failures of the run.
void ExtractArchive(CommandRun& run, SfxArchive& archive, dos::Writer& writer,
                    const dos::Resolved& target, bool replace);

// What the system said of `error`, when the error is the system's (an errno value); empty for the
// DOS world's own refusals, whose words are the program's.
std::string SystemWords(std::error_code error);

struct EntryPath {
  std::string shown;               // the name in CP437, as messages show it
  std::vector<std::string> parts;  // CP437 names below the target folder; no "." or ".." parts
  std::string_view refusal;        // empty when the name may be used
};

// Checks an entry name (UTF-8): `\` and `/` both separate; names with characters CP437 lacks
// (which would turn into `?` and merge with others), absolute names, drive letters, ".." parts
// and wildcards are refused, "." and empty parts are dropped.
EntryPath CheckEntryName(std::string_view utf8Name);

// The words of a command line: runs of characters between blanks and tabs. Nothing else in the
// line has a meaning (no redirection, pipes, variables or separators), so text typed into a
// dialog can never change what a command does.
std::vector<std::string> SplitWords(std::string_view line);

// True when the words are equal with ASCII letters compared without case.
bool SameWord(std::string_view a, std::string_view b);

}  // namespace krx::shell
