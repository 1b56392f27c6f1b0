// Finding and opening the archive inside a self-extracting program with libarchive.
#include "shell/sfx_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace krx::shell {

namespace {

constexpr std::size_t kBlockSize = ArchiveSource::kBlockSize;
constexpr std::string_view kZipLocalHeader = "PK\x03\x04";
constexpr const char* kDosNameCharset = "CP437";

// Reads names as code page 437 unless the archive says they are UTF-8.
void ReadNamesAsDos(archive* reader, const char* format) {
  archive_read_set_format_option(reader, format, "hdrcharset", kDosNameCharset);
}

// A ZIP reader that looks for the directory at the end of the file and so finds the data after
// any stub; and an LHA reader, which skips a stub by itself.
ArchiveReader OpenWhole(ArchiveSource& source) {
  ArchiveReader reader(archive_read_new());
  archive_read_support_format_zip_seekable(reader.get());
  archive_read_support_format_lha(reader.get());
  ReadNamesAsDos(reader.get(), "zip");
  ReadNamesAsDos(reader.get(), "lha");
  if (!OpenArchiveOn(reader.get(), source)) return nullptr;
  return reader;
}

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

// A ZIP reader that walks the entries one after another from the source's start.
ArchiveReader OpenStream(ArchiveSource& source) {
  ArchiveReader reader(archive_read_new());
  archive_read_support_format_zip_streamable(reader.get());
  ReadNamesAsDos(reader.get(), "zip");
  if (!OpenArchiveOn(reader.get(), source)) return nullptr;
  return reader;
}

// True when a readable entry header starts there: ZIP's signature bytes can also turn up by
// chance inside an ordinary program.
bool EntryStartsAt(const std::shared_ptr<const dos::ReadOnlyFile>& file, int64_t start) {
  ArchiveSource source(file, start);
  ArchiveReader probe = OpenStream(source);
  archive_entry* entry = nullptr;
  return probe && archive_read_next_header(probe.get(), &entry) >= ARCHIVE_WARN;
}

}  // namespace

Utf8Names::Utf8Names() {
  // Only the character type changes: messages and the rest stay as the user set them.
  const locale_t base = duplocale(LC_GLOBAL_LOCALE);
  if (!base) return;
  utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", base);
  if (!utf8_) {
    freelocale(base);
    return;
  }
  previous_ = uselocale(utf8_);
}

Utf8Names::~Utf8Names() {
  if (!utf8_) return;
  uselocale(previous_);
  freelocale(utf8_);
}

std::unique_ptr<SfxArchive> OpenSelfExtractor(std::shared_ptr<const dos::ReadOnlyFile> program) {
  if (!program) return nullptr;
  auto sfx = std::make_unique<SfxArchive>();
  sfx->source = std::make_unique<ArchiveSource>(program, 0);
  sfx->reader = OpenWhole(*sfx->source);
  if (sfx->reader) return sfx;

  // No directory at the end: perhaps a ZIP whose end was cut off.
  std::optional<int64_t> start = FindZipSignature(*program, 0);
  while (start && !EntryStartsAt(program, *start)) {
    start = FindZipSignature(*program, *start + 1);
  }
  if (!start) return nullptr;
  sfx->source = std::make_unique<ArchiveSource>(program, *start);
  sfx->reader = OpenStream(*sfx->source);
  if (!sfx->reader) return nullptr;
  sfx->endMissing = true;
  return sfx;
}

}  // namespace krx::shell
