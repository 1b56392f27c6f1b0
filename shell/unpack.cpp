// Unpacking a self-extracting program's archive into a target folder, entry by entry: where each
// entry's name asks to be put, or why it may not be, and writing it there.

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "base/cp437.h"
#include "dos/dos_path.h"
#include "dos/drive.h"
#include "shell/detail/commands.h"
#include "shell/detail/read_ahead.h"
#include "shell/detail/shell_texts.h"
#include "shell/sfx_archive.h"

namespace krx::shell {

EntryPath CheckEntryName(std::string_view utf8Name) {
  EntryPath path{Utf8ToCp437(utf8Name), {}, {}};
  const std::string_view name = path.shown;
  if (Cp437ToUtf8(name) != utf8Name) {
    path.refusal = kNotDosName;
    return path;
  }
  if (!name.empty() && dos::IsPathSeparator(name.front())) {
    path.refusal = kAbsoluteName;
    return path;
  }
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !dos::IsPathSeparator(name[end])) ++end;
    const std::string_view part = name.substr(start, end - start);
    if (part.find(':') != std::string_view::npos) {
      path.refusal = kDriveInName;
      break;
    }
    if (part == "..") {
      path.refusal = kParentInName;
      break;
    }
    if (part.find_first_of("*?") != std::string_view::npos) {
      path.refusal = kWildcardInName;
      break;
    }
    // A file of that name would be taken for a temporary file a killed run left, and removed.
    if (part.starts_with(dos::kTemporaryPrefix)) {
      path.refusal = kTemporaryName;
      break;
    }
    if (!part.empty() && part != ".") path.parts.emplace_back(part);
    start = end + 1;
  }
  if (path.refusal.empty() && path.parts.empty()) path.refusal = kEmptyName;
  if (!path.refusal.empty()) path.parts.clear();
  return path;
}

namespace {

// The errno value the reader gives a format it cannot read (its ARCHIVE_ERRNO_FILE_FORMAT, which
// archive.h does not export, on Linux); damaged data gives others.
constexpr int kFormatError = EILSEQ;

struct Extraction {
  ReadAhead& reader;
  dos::Writer& writer;
  bool replace;
  CommandRun& run;
  int unpacked = 0;
  std::string lastName;              // of the entry read last, to say where the archive is damaged
  std::vector<std::string> waiting;  // the names of the files waiting in the writer
};

enum class Next { kGoOn, kStop };

// `hostReason`: what the system or the archive library said behind `why`, if anything.
void Report(Extraction& x, std::string_view what, std::string_view name, std::string_view why,
            std::string hostReason = {}) {
  x.run.Fail(std::string(what) + std::string(name) + " - " + std::string(why), name, why,
             std::move(hostReason));
}

// The reader's message as one line (some end in a line feed), kept as a detail of the program's
// own words: the library speaks of decompression and check sums, not of what the user has.
std::string ArchiveError(const ReaderWords& words) {
  std::string line = Utf8ToCp437(words.message);
  line.erase(line.find_last_not_of(" \t\r\n") + 1);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

void ReportKept(Extraction& x, std::string_view name) {
  x.run.Show("  " + std::string(name) + std::string(kNotReplaced));
}

// Reports an entry that could not be put where it belongs: refused when the way there is barred,
// otherwise as `what` with the system's reason.
void ReportPlaceError(Extraction& x, std::string_view what, std::string_view name,
                      std::error_code error) {
  if (error == dos::DriveError::kLeadsOutside) {
    Report(x, kRefused, name, kOutsideTarget);
  } else if (error == std::errc::too_many_symbolic_link_levels) {
    Report(x, kRefused, name, kLinkInTheWay);
  } else if (error == std::errc::is_a_directory) {
    Report(x, kRefused, name, kFolderInTheWay);
  } else if (error == std::errc::file_exists) {
    ReportKept(x, name);
  } else {
    Report(x, what, name, error.message(), SystemWords(error));
  }
}

// Gives the files written so far their names; those that cannot have them are reported.
void PlaceWaiting(Extraction& x) {
  const std::vector<std::error_code> placed = x.writer.PlaceWaiting();
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (!placed[i]) continue;
    --x.unpacked;
    Report(x, kCannotWrite, x.waiting[i], placed[i].message(), SystemWords(placed[i]));
  }
  x.waiting.clear();
}

void MakeFolder(Extraction& x, const std::vector<std::string>& parts, std::string_view name) {
  if (const std::error_code error = x.writer.MakeFolder(parts)) {
    ReportPlaceError(x, kCannotMakeFolder, name, error);
  }
}

// An entry whose data cannot be read, said for what it is: the archive file could not be read (the
// system's reason), the entry is packed in a way the reader cannot unpack, or its data is damaged,
// perhaps so that nothing after it can be read (`fatal`). Before any data, a format error the
// reader can go on from is a method it cannot read (Deflate64, say) rather than damage.
void ReportUnreadableData(Extraction& x, std::string_view name, const ReaderWords& words,
                          bool beforeAnyData, bool fatal) {
  if (words.readError) {
    Report(x, kCannotUnpack, name, words.readError.message(), SystemWords(words.readError));
  } else if (beforeAnyData && !fatal && words.number == kFormatError) {
    Report(x, kRefused, name, kUnknownMethod, ArchiveError(words));
  } else {
    Report(x, kCannotUnpack, name, fatal ? kDamagedFromThere : kDamagedData, ArchiveError(words));
  }
}

// A header that cannot be read: nothing after the last entry read can be.
void ReportUnreadableRest(Extraction& x, const ReaderWords& words) {
  const bool unreadable = static_cast<bool>(words.readError);
  const std::string why = unreadable ? words.readError.message() : std::string(kRestUnreadable);
  const std::string_view what = unreadable ? kArchiveUnreadableAfter : kArchiveDamagedAfter;
  x.run.Fail(std::string(what) + x.lastName + " - " + why, x.run.command, why,
             unreadable ? SystemWords(words.readError) : ArchiveError(words));
}

Next UnpackFile(Extraction& x, const EntryHeader& entry, const std::vector<std::string>& parts,
                std::string_view name) {
  const dos::IfExists ifExists = x.replace ? dos::IfExists::kReplace : dos::IfExists::kKeep;
  const dos::Result<std::unique_ptr<dos::NewFile>> created = x.writer.CreateFile(parts, ifExists);
  if (!created.ok()) {
    ReportPlaceError(x, kCannotWrite, name, created.error);
    return Next::kGoOn;
  }
  dos::NewFile& file = *created.value;
  // The reader gives a DOS time as local time, as DOS kept it.
  if (entry.modified) file.SetModificationTime(*entry.modified);
  for (bool first = true;; first = false) {
    const DataPiece piece = x.reader.NextData();
    if (piece.status == 0) break;
    if (piece.status < 0) {
      ReportUnreadableData(x, name, piece.words, first, piece.status == ARCHIVE_FATAL);
      return piece.status == ARCHIVE_FATAL ? Next::kStop : Next::kGoOn;
    }
    if (file.Write(piece.bytes)) break;
    if (x.run.progress) x.run.progress();
  }
  // The file takes its name with the others of its batch, once their data is on the disk; its
  // line shows now, as it has been written.
  const std::error_code error = file.Commit(ifExists, dos::Flush::kWithOthers);
  if (!error) {
    ++x.unpacked;
    x.waiting.emplace_back(name);
    x.run.Show(std::string(kUnpacked) + std::string(name));
    if (x.writer.ManyWaiting()) PlaceWaiting(x);
  } else if (error == std::errc::file_exists && !x.replace) {
    ReportKept(x, name);
  } else {
    Report(x, kCannotWrite, name, error.message(), SystemWords(error));
  }
  return Next::kGoOn;
}

Next UnpackEntry(Extraction& x, const EntryHeader& entry) {
  if (!entry.name) {
    Report(x, kRefused, "", kUnreadableName);
    return Next::kGoOn;
  }
  const EntryPath path = CheckEntryName(*entry.name);
  x.lastName = path.shown;
  if (!path.refusal.empty()) {
    Report(x, kRefused, path.shown, path.refusal);
    return Next::kGoOn;
  }
  const std::string name = dos::JoinParts(path.parts);
  if (entry.link) {
    Report(x, kRefused, name, kLinkEntry);
    return Next::kGoOn;
  }
  if (entry.type != AE_IFREG && entry.type != AE_IFDIR) {
    Report(x, kRefused, name, kSpecialEntry);
    return Next::kGoOn;
  }
  if (entry.type == AE_IFDIR) {
    MakeFolder(x, path.parts, name);
    return Next::kGoOn;
  }
  if (entry.encrypted) {
    Report(x, kRefused, name, kEncrypted);
    return Next::kGoOn;
  }
  return UnpackFile(x, entry, path.parts, name);
}

}  // namespace

void ExtractArchive(CommandRun& run, SfxArchive& archive, dos::Writer& writer,
                    const dos::Resolved& target, bool replace) {
  if (writer.MakeFolder({})) {
    run.FailWith(kPathNotFound, target.DosPath());
    return;
  }
  ReadAhead reader(archive);
  Extraction x{reader, writer, replace, run, 0, {}, {}};
  bool damaged = false;
  for (;;) {
    const EntryHeader entry = reader.NextHeader();
    if (entry.status == ARCHIVE_EOF) break;
    if (entry.status < ARCHIVE_WARN) {
      ReportUnreadableRest(x, entry.words);
      damaged = true;
      break;
    }
    if (UnpackEntry(x, entry) == Next::kStop) break;
  }
  PlaceWaiting(x);
  if (archive.endMissing && !damaged) {
    run.Fail(std::string(kArchiveDamaged) + std::string(kEndMissing), run.command, kEndMissing);
  }
  run.Show(std::string(kCountIndent) + std::to_string(x.unpacked) + std::string(kFilesUnpacked));
}

}  // namespace krx::shell
