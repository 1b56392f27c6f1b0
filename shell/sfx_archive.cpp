// Finding and opening the archive inside a self-extracting program with libarchive, read through
// dos/'s file object from any offset on.
#include "shell/sfx_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace krx::shell {

namespace {

la_ssize_t Read(archive* reader, void* data, const void** buffer) {
  ArchiveSource& source = *static_cast<ArchiveSource*>(data);
  const dos::Result<size_t> got =
      source.file->ReadSome(source.start + source.position, source.block);
  if (!got.ok()) {
    source.readError = got.error;
    archive_set_error(reader, got.error.value(), "%s", got.error.message().c_str());
    return ARCHIVE_FATAL;
  }
  source.position += static_cast<int64_t>(got.value);
  *buffer = source.block.data();
  return static_cast<la_ssize_t>(got.value);
}

la_int64_t Seek(archive*, void* data, la_int64_t offset, int whence) {
  ArchiveSource& source = *static_cast<ArchiveSource*>(data);
  const int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? source.position
                                            : source.length;
  if (base + offset < 0) return ARCHIVE_FATAL;
  source.position = base + offset;
  return source.position;
}

la_int64_t Skip(archive*, void* data, la_int64_t request) {
  ArchiveSource& source = *static_cast<ArchiveSource*>(data);
  const int64_t skipped =
      std::clamp<int64_t>(source.length - source.position, 0, std::max<int64_t>(request, 0));
  source.position += skipped;
  return skipped;
}

}  // namespace

void ArchiveFree::operator()(archive* reader) const { archive_read_free(reader); }

bool OpenArchiveOn(archive* reader, ArchiveSource& source) {
  archive_read_set_callback_data(reader, &source);
  archive_read_set_read_callback(reader, Read);
  archive_read_set_seek_callback(reader, Seek);
  archive_read_set_skip_callback(reader, Skip);
  return archive_read_open1(reader) == ARCHIVE_OK;
}

namespace {

constexpr std::size_t kBlockSize = ArchiveSource::kBlockSize;
constexpr std::string_view kZipLocalHeader = "PK\x03\x04";
constexpr const char* kDosNameCharset = "CP437";

// LHA header fields, by their offsets from the header's start.
constexpr std::size_t kLhaMethodAt = 2;  // "-lh5-" and the like
constexpr std::size_t kLhaAttributeAt = 19;
constexpr std::size_t kLhaLevelAt = 20;
constexpr std::size_t kLhaLeast = 22;     // no header is shorter
constexpr std::size_t kLhaLongest = 257;  // level 0 and 1: the size byte, its sum and the rest

using Open = ArchiveReader (*)(ArchiveSource& source);

// Reads names as code page 437 unless the archive says they are UTF-8.
void ReadNamesAsDos(archive* reader, const char* format) {
  archive_read_set_format_option(reader, format, "hdrcharset", kDosNameCharset);
}

// A reader of one format on `source`, reading names as code page 437; null when it cannot open.
ArchiveReader OpenWith(ArchiveSource& source, int (*support)(archive*), const char* format) {
  ArchiveReader reader(archive_read_new());
  support(reader.get());
  ReadNamesAsDos(reader.get(), format);
  if (!OpenArchiveOn(reader.get(), source)) return nullptr;
  return reader;
}

// A ZIP reader that finds the directory at the end of what it reads.
ArchiveReader OpenZipDirectory(ArchiveSource& source) {
  return OpenWith(source, archive_read_support_format_zip_seekable, "zip");
}

// A ZIP reader that walks the entries one after another from the start of what it reads.
ArchiveReader OpenZipStream(ArchiveSource& source) {
  return OpenWith(source, archive_read_support_format_zip_streamable, "zip");
}

ArchiveReader OpenLha(ArchiveSource& source) {
  return OpenWith(source, archive_read_support_format_lha, "lha");
}

// Opens in `sfx` the archive `open` finds in the program from `start` on, and reads its first
// entry's header; the reader's status for that header (ARCHIVE_FATAL when the archive could not
// be opened).
int Try(SfxArchive& sfx, const std::shared_ptr<const dos::ReadOnlyFile>& program, int64_t start,
        Open open) {
  sfx.reader = nullptr;
  sfx.source = std::make_unique<ArchiveSource>(program, start);
  sfx.reader = open(*sfx.source);
  sfx.firstStatus =
      sfx.reader ? archive_read_next_header(sfx.reader.get(), &sfx.first) : ARCHIVE_FATAL;
  return sfx.firstStatus;
}

bool Found(int status) { return status >= ARCHIVE_WARN && status != ARCHIVE_EOF; }

// Where ZIP's entry signature next appears in the file at or after `from`, if anywhere.
std::optional<int64_t> FindZipSignature(const dos::ReadOnlyFile& file, int64_t from) {
  std::array<char, kBlockSize + kZipLocalHeader.size() - 1> block;
  std::size_t kept = 0;  // bytes carried over from the previous block
  int64_t blockStart = from;
  for (;;) {
    const size_t got = file.ReadAt(blockStart + static_cast<int64_t>(kept),
                                   std::span(block.data() + kept, kBlockSize));
    if (got == 0) return std::nullopt;
    const std::string_view seen(block.data(), kept + got);
    if (const std::size_t at = seen.find(kZipLocalHeader); at != std::string_view::npos) {
      return blockStart + static_cast<int64_t>(at);
    }
    kept = std::min(seen.size(), kZipLocalHeader.size() - 1);
    std::copy(seen.end() - static_cast<std::ptrdiff_t>(kept), seen.end(), block.begin());
    blockStart += static_cast<int64_t>(seen.size() - kept);
  }
}

// True when a readable entry header starts there: ZIP's signature bytes can also turn up by
// chance inside an ordinary program.
bool ZipEntryStartsAt(const std::shared_ptr<const dos::ReadOnlyFile>& file, int64_t start) {
  ArchiveSource source(file, start);
  ArchiveReader probe = OpenZipStream(source);
  archive_entry* entry = nullptr;
  return probe && archive_read_next_header(probe.get(), &entry) >= ARCHIVE_WARN;
}

// Where the first readable ZIP entry starts.
std::optional<int64_t> FindZipEntry(const std::shared_ptr<const dos::ReadOnlyFile>& file) {
  std::optional<int64_t> start = FindZipSignature(*file, 0);
  while (start && !ZipEntryStartsAt(file, *start)) start = FindZipSignature(*file, *start + 1);
  return start;
}

// True when `h` starts as an LHA header of level 0, 1 or 2 does, as the LHA reader tells one
// (its method, level and attribute bytes), and for levels 0 and 1 with a sound header sum.
// (A level 2 header's CRC is checked by the reader.)
bool LooksLikeLhaHeader(std::string_view h) {
  if (h.size() < kLhaLeast) return false;
  const std::string_view method = h.substr(kLhaMethodAt, 5);
  const int level = static_cast<unsigned char>(h[kLhaLevelAt]);
  if (method[0] != '-' || method[1] != 'l' || method[4] != '-' || level > 2) return false;
  if (method[2] == 'h') {
    if (std::string_view("01234567d").find(method[3]) == std::string_view::npos) return false;
    if (level != 0 && h[kLhaAttributeAt] != 0x20) return false;
  } else if (method[2] != 'z' ||
             std::string_view("s45").find(method[3]) == std::string_view::npos || level != 0) {
    return false;
  }
  if (level == 2) return true;
  const std::size_t end = 2 + static_cast<unsigned char>(h[0]);
  if (end < kLhaLeast || h.size() < end) return false;
  unsigned sum = 0;
  for (std::size_t i = 2; i < end; ++i) sum += static_cast<unsigned char>(h[i]);
  return (sum & 0xFF) == static_cast<unsigned char>(h[1]);
}

// Where the next LHA header starts in the file at or after `from`, if anywhere.
std::optional<int64_t> FindLhaHeader(const dos::ReadOnlyFile& file, int64_t from) {
  std::vector<char> block(kBlockSize + kLhaLongest);
  for (int64_t blockStart = from;; blockStart += static_cast<int64_t>(kBlockSize)) {
    const size_t got = file.ReadAt(blockStart, block);
    const std::string_view seen(block.data(), got);
    // Headers starting in the overlap are looked at with the next block.
    const std::size_t starts = std::min(got, kBlockSize);
    for (std::size_t dash = seen.find("-l", kLhaMethodAt);
         dash != std::string_view::npos && dash - kLhaMethodAt < starts;
         dash = seen.find("-l", dash + 1)) {
      if (LooksLikeLhaHeader(seen.substr(dash - kLhaMethodAt))) {
        return blockStart + static_cast<int64_t>(dash - kLhaMethodAt);
      }
    }
    if (got < block.size()) return std::nullopt;
  }
}

}  // namespace

namespace {

// The program's locale with UTF-8 character types (messages and the rest stay as the user set
// them); made once and kept, so no thread is ever left on a freed one. Null if it cannot be made.
locale_t Utf8Locale() {
  static const locale_t utf8 = [] {
    const locale_t base = duplocale(LC_GLOBAL_LOCALE);
    if (!base) return locale_t{};
    const locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", base);
    if (!made) freelocale(base);
    return made;
  }();
  return utf8;
}

thread_local int utf8Users = 0;               // Utf8Names alive on this thread
thread_local locale_t localeBeforeUtf8 = {};  // the thread's locale before the first of them

}  // namespace

LocalZoneReadOnce::LocalZoneReadOnce()
    : set_(!getenv("TZ") && setenv("TZ", ":/etc/localtime", 0) == 0) {}

LocalZoneReadOnce::~LocalZoneReadOnce() {
  if (set_) unsetenv("TZ");
}

Utf8Names::Utf8Names() {
  const locale_t utf8 = Utf8Locale();
  if (!utf8) return;
  active_ = true;
  if (utf8Users++ == 0) localeBeforeUtf8 = uselocale(utf8);
}

Utf8Names::~Utf8Names() {
  if (active_ && --utf8Users == 0) uselocale(localeBeforeUtf8);
}

int NextEntry(SfxArchive& sfx, archive_entry** entry) {
  if (!sfx.firstTaken) {
    sfx.firstTaken = true;
    *entry = sfx.first;
    return sfx.firstStatus;
  }
  return archive_read_next_header(sfx.reader.get(), entry);
}

std::unique_ptr<SfxArchive> OpenSelfExtractor(std::shared_ptr<const dos::ReadOnlyFile> program) {
  if (!program) return nullptr;
  // One archive, and so one Utf8Names, for every try: the readers convert names under it.
  auto sfx = std::make_unique<SfxArchive>();
  // ZIP, with offsets that count the stub or (as the reader works out by itself when the
  // directory is not where they say) that do not.
  const int asStored = Try(*sfx, program, 0, OpenZipDirectory);
  if (Found(asStored)) return sfx;
  // ZIP whose offsets do not count the stub where the reader cannot tell (ZIP64's records):
  // read from where its first entry starts.
  const std::optional<int64_t> zipStart = FindZipEntry(program);
  if (zipStart && *zipStart > 0 && Found(Try(*sfx, program, *zipStart, OpenZipDirectory))) {
    return sfx;
  }
  // LHA, from wherever a header starts whose checksum holds: a stub may hold bytes that look
  // like one.
  for (auto at = FindLhaHeader(*program, 0); at; at = FindLhaHeader(*program, *at + 1)) {
    if (Found(Try(*sfx, program, *at, OpenLha))) return sfx;
  }
  // No directory at the end: perhaps a ZIP whose end was cut off.
  if (zipStart && Found(Try(*sfx, program, *zipStart, OpenZipStream))) {
    sfx->endMissing = true;
    return sfx;
  }
  // A ZIP without entries.
  if (asStored == ARCHIVE_EOF && Try(*sfx, program, 0, OpenZipDirectory) == ARCHIVE_EOF) {
    return sfx;
  }
  return nullptr;
}

}  // namespace krx::shell
