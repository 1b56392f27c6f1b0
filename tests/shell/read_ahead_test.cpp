// Reading an archive ahead on a thread of its own, or in turn when there is none, hands over what
// reading the archive directly would give: every header, piece of data and failure with its
// words, in order, whatever the writer takes of each entry's data and passes over.
#include "shell/detail/read_ahead.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dos/read_only_file.h"
#include "shell/sfx_archive.h"
#include "tests/support/archive_builder.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

using shell::DataPiece;
using shell::EntryHeader;
using shell::ReadAhead;
using Transcript = std::vector<std::string>;

// How much of the `index`th entry's data the writer takes: all of it, its first piece, or none.
enum class Take { kAll, kFirstPiece, kNone };
// Entry indexes cycle through kAll, kFirstPiece and kNone, so index 4 takes only its first piece.
Take TakeOf(std::size_t index) { return static_cast<Take>(index % 3); }

// The read error, error number and message are put in brackets so that failures compare by their
// words as well as by status.
std::string Said(const shell::ReaderWords& words) {
  return " [" + words.readError.message() + "|" + std::to_string(words.number) + "|" +
         words.message + "]";
}

// A failure status (below ARCHIVE_WARN) adds the words, and EOF stays bare. Any other status adds
// the name, type, link and encryption flags, and the modification seconds.
std::string LineOf(const EntryHeader& entry) {
  std::string line = "header " + std::to_string(entry.status);
  if (entry.status < ARCHIVE_WARN) return line + Said(entry.words);
  if (entry.status == ARCHIVE_EOF) return line;
  line += " " + entry.name.value_or("(no name)") + " type " + std::to_string(entry.type);
  if (entry.link) line += " link";
  if (entry.encrypted) line += " encrypted";
  if (entry.modified) line += " at " + std::to_string(entry.modified->tv_sec);
  return line;
}

// A positive status adds a hash of the bytes, so large pieces compare without being stored. Zero
// stays bare, and a negative status adds the words.
std::string LineOf(long status, std::string_view bytes, const shell::ReaderWords& words) {
  std::string line = "data " + std::to_string(status);
  if (status > 0) line += " " + std::to_string(std::hash<std::string_view>{}(bytes));
  if (status < 0) line += Said(words);
  return line;
}

// Either end of the archive or a failure stops the walk over entries.
bool Last(int status) { return status == ARCHIVE_EOF || status < ARCHIVE_WARN; }

// What the writer sees through a ReadAhead reading as `reading` says.
Transcript ThroughReadAhead(const std::filesystem::path& program, ReadAhead::Reading reading) {
  const auto sfx = shell::OpenSelfExtractor(dos::OpenHostFile(program));
  if (!sfx) return {"no archive"};
  ReadAhead reader(*sfx, reading);
  Transcript seen;
  for (std::size_t index = 0;; ++index) {
    const EntryHeader entry = reader.NextHeader();
    seen.push_back(LineOf(entry));
    if (Last(entry.status)) break;
    // Data the writer passes over is never asked for here, so ReadAhead must step past it on its
    // own without changing what comes next.
    if (!shell::HasDataToRead(entry) || TakeOf(index) == Take::kNone) continue;
    for (;;) {
      const DataPiece piece = reader.NextData();
      seen.push_back(LineOf(piece.status, piece.bytes, piece.words));
      if (piece.status <= 0 || TakeOf(index) == Take::kFirstPiece) break;
    }
  }
  return seen;
}

// What the writer would see reading the archive itself: the data it does not take is never read.
Transcript Directly(const std::filesystem::path& program) {
  const auto sfx = shell::OpenSelfExtractor(dos::OpenHostFile(program));
  if (!sfx) return {"no archive"};
  Transcript seen;
  // Captures the source's read error, archive_errno and the message, with a null message turned
  // into "".
  const auto words = [&sfx] {
    const char* message = archive_error_string(sfx->reader.get());
    return shell::ReaderWords{sfx->source->readError, archive_errno(sfx->reader.get()),
                              message ? message : ""};
  };
  // The 64 KiB block matches the 65535, 65536 and 65537-byte files in ManyEntries, so pieces split
  // just below, at and just above it.
  std::array<char, 64 * 1024> block;
  for (std::size_t index = 0;; ++index) {
    archive_entry* read = nullptr;
    EntryHeader entry;
    entry.status = shell::NextEntry(*sfx, &read);
    if (entry.status < ARCHIVE_WARN) entry.words = words();
    if (!Last(entry.status)) {
      if (const char* name = archive_entry_pathname(read)) entry.name = name;
      entry.type = archive_entry_filetype(read);
      // A hard-link target or a symbolic-link type both count as a link, matching what ReadAhead
      // reports.
      entry.link = archive_entry_hardlink(read) || entry.type == AE_IFLNK;
      entry.encrypted = archive_entry_is_encrypted(read);
      if (archive_entry_mtime_is_set(read)) {
        entry.modified = timespec{archive_entry_mtime(read), archive_entry_mtime_nsec(read)};
      }
    }
    seen.push_back(LineOf(entry));
    if (Last(entry.status)) break;
    if (!shell::HasDataToRead(entry) || TakeOf(index) == Take::kNone) continue;
    for (;;) {
      // Returns the bytes read, 0 at the end of the entry, or a negative status on failure.
      const la_ssize_t got = archive_read_data(sfx->reader.get(), block.data(), block.size());
      const std::string_view bytes(block.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
      seen.push_back(LineOf(got, bytes, got < 0 ? words() : shell::ReaderWords{}));
      if (got <= 0 || TakeOf(index) == Take::kFirstPiece) break;
    }
  }
  return seen;
}

std::string Guide() {
  std::string guide;
  // Two thousand CR LF lines make the guide span several read pieces.
  for (int i = 0; i < 2000; ++i) guide += "Line " + std::to_string(i) + " of the guide\r\n";
  return guide;
}

// Files of every size among folders and many small ones, so that batches fill up both ways.
std::vector<ArchiveEntry> ManyEntries() {
  std::vector<ArchiveEntry> entries;
  // Seven sizes are used, each for one BIG file followed by a folder D<i>/ with 200 small files of
  // j*7 bytes (0 to 1393).
  const std::size_t sizes[] = {0, 1, 65535, 65536, 65537, 300000, 1 << 20};
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const std::string number = std::to_string(i);
    entries.push_back({std::string("BIG").append(number), NoiseBytes(sizes[i], 20 + i)});
    const std::string folder = std::string("D").append(number).append("/");
    entries.push_back({folder, "", ArchiveEntry::Kind::kFolder});
    for (int j = 0; j < 200; ++j) {
      entries.push_back({folder + "F" + std::to_string(j), NoiseBytes(j * 7u, j)});
    }
  }
  return entries;
}

TEST(ReadAheadTest, HandsOverWhatReadingTheArchiveItselfGives) {
  const std::vector<ArchiveEntry> damaged = {
      {"A.TXT", "first"}, {"B.TXT", Guide()}, {"C.TXT", "c"}, {"D.TXT", Guide()}};
  // Two hundred bytes starting 80 past the name B.TXT are overwritten, which damages the zip data
  // after the first entry.
  std::string badZip = DosStub() + MakeZip(damaged);
  const std::size_t from = badZip.find("B.TXT") + 80;
  for (std::size_t i = from; i < from + 200; ++i) badZip[i] = static_cast<char>(i * 7);
  std::string badLha = DosStub() + MakeLha(damaged);
  // One byte of the text in the middle of the guide is flipped, so the LHA check sum fails.
  badLha[badLha.find("Line 1000")] ^= 0x55;
  const std::string zip = DosStub() + MakeZip(damaged);
  const struct {
    const char* label;
    std::string program;
  } cases[] = {
      {"many entries, zip", DosStub() + MakeZip(ManyEntries())},
      {"damaged data, zip", badZip},
      {"bad check sum, lha", badLha},
      {"cut off in an entry, zip", zip.substr(0, zip.find("D.TXT") + 3000)},
      {"cut off in an entry, lha", badLha.substr(0, badLha.size() - 3000)},
      {"empty zip", DosStub() + MakeZip({})},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::filesystem::path program = dir / "PROGRAM.EXE";
    WriteFile(program, c.program);

    const Transcript expected = Directly(program);

    // Failing here means a case never opened as an archive, in which case both transcripts would
    // match trivially.
    ASSERT_NE(expected.front(), "no archive");
    EXPECT_EQ(ThroughReadAhead(program, ReadAhead::Reading::kAhead), expected);
    EXPECT_EQ(ThroughReadAhead(program, ReadAhead::Reading::kInTurn), expected);
  }
}

// Ahead() must be true only for kAhead, checked on a fresh archive for each mode.
TEST(ReadAheadTest, ReadsOnAThreadOfItsOwnOnlyWhenAskedTo) {
  TempDir dir;
  WriteFile(dir / "PROGRAM.EXE", DosStub() + MakeZip({{"A.TXT", "a"}}));
  for (const auto reading : {ReadAhead::Reading::kAhead, ReadAhead::Reading::kInTurn}) {
    const auto sfx = shell::OpenSelfExtractor(dos::OpenHostFile(dir / "PROGRAM.EXE"));
    ASSERT_TRUE(sfx);
    const ReadAhead reader(*sfx, reading);
    EXPECT_EQ(reader.Ahead(), reading == ReadAhead::Reading::kAhead);
  }
}

}  // namespace
}  // namespace krx::test
