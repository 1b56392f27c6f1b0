// Finding and opening the archive inside a self-extracting program with libarchive.
#pragma once

#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <system_error>

#include "dos/read_only_file.h"

struct archive;
struct archive_entry;

namespace krx::shell {

// libarchive reading a program file through dos/'s file object, from any offset on, so that an
// archive that starts after a stub is read as if it began the file.
struct ArchiveFree {
  void operator()(archive* reader) const;
};
using ArchiveReader = std::unique_ptr<archive, ArchiveFree>;

// What libarchive reads: the file from `start` on. It must outlive the reader it is opened in.
struct ArchiveSource {
  static constexpr std::size_t kBlockSize = 64 * 1024;

  ArchiveSource(std::shared_ptr<const dos::ReadOnlyFile> program, int64_t from)
      : file(std::move(program)), start(from), length(std::max<int64_t>(0, file->Size() - from)) {}

  std::shared_ptr<const dos::ReadOnlyFile> file;
  int64_t start;
  int64_t length;             // of what libarchive sees: the file from `start` on, as it was opened
  int64_t position = 0;       // the next byte libarchive reads, counted from `start`
  std::error_code readError;  // why the file could not be read last, when it could not
  std::array<char, kBlockSize> block{};
};

// Opens `reader`, with its formats already chosen, on the source; false when it fails.
bool OpenArchiveOn(archive* reader, ArchiveSource& source);

// While it lives, this thread reads and converts text as UTF-8, whatever the program's locale,
// so that entry names come out of libarchive the same way everywhere. Several may live at once
// and end in any order: the thread's own locale comes back when the last one ends.
class Utf8Names {
 public:
  Utf8Names();
  ~Utf8Names();
  Utf8Names(const Utf8Names&) = delete;
  Utf8Names& operator=(const Utf8Names&) = delete;

 private:
  bool active_ = false;  // false when no UTF-8 locale could be made
};

// The reader turns each entry's DOS time into host time with mktime, which looks at
// /etc/localtime again on every call while TZ is unset. While one of these lives, TZ names that
// same zone, so that it is read once. The program's other threads must not touch the
// environment meanwhile.
class LocalZoneReadOnce {
 public:
  LocalZoneReadOnce();
  ~LocalZoneReadOnce();
  LocalZoneReadOnce(const LocalZoneReadOnce&) = delete;
  LocalZoneReadOnce& operator=(const LocalZoneReadOnce&) = delete;

 private:
  bool set_;
};

// An archive found in a program, ready to be read entry by entry. Entry names come out in
// UTF-8: names a ZIP marks as UTF-8 as they are, all others read as code page 437.
struct SfxArchive {
  LocalZoneReadOnce zone;  // first: a ZIP's directory is read, every time in it, on opening
  Utf8Names names;         // the readers below convert names under it
  std::unique_ptr<ArchiveSource> source;
  ArchiveReader reader;  // reads from `source`
  // The first entry's header, read while the archive was being found, and the reader's status
  // then; NextEntry gives it first.
  archive_entry* first = nullptr;
  int firstStatus = 0;
  bool firstTaken = false;
  // The ZIP directory at the archive's end is missing (a cut-off file): the entries are read
  // one after another as far as the data goes, and the archive counts as damaged.
  bool endMissing = false;
};

// Opens the archive in a program: ZIP data after a DOS stub, with or without its offsets
// counting the stub (ZIP64 included), or LHA data wherever after a stub a header starts whose
// checksum holds. Null when the program holds no archive that can be read, such as an ordinary
// DOS program.
std::unique_ptr<SfxArchive> OpenSelfExtractor(std::shared_ptr<const dos::ReadOnlyFile> program);

// The next entry's header, as archive_read_next_header gives it.
int NextEntry(SfxArchive& sfx, archive_entry** entry);

}  // namespace krx::shell
