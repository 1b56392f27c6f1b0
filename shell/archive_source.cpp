// The read, seek and skip callbacks libarchive reads a program file through.
#include "shell/archive_source.h"

#include <archive.h>

#include <algorithm>
#include <cstdio>

namespace krx::shell {
namespace {

// Reads the next block from `start + position` into the source's own buffer, which libarchive is
// pointed at until its next call. A failed read becomes a fatal archive error carrying the file
// error's number and message.
la_ssize_t Read(archive* reader, void* data, const void** buffer) {
  ArchiveSource& source = *static_cast<ArchiveSource*>(data);
  const dos::Result<size_t> got =
      source.file->ReadSome(source.start + source.position, source.block);
  if (!got.ok()) {
    archive_set_error(reader, got.error.value(), "%s", got.error.message().c_str());
    return ARCHIVE_FATAL;
  }
  source.position += static_cast<int64_t>(got.value);
  *buffer = source.block.data();
  return static_cast<la_ssize_t>(got.value);
}

// Moves only the position, counted from `start`, and SEEK_END is measured from `length`. A target
// below zero is refused, while one past the end is allowed.
la_int64_t Seek(archive*, void* data, la_int64_t offset, int whence) {
  ArchiveSource& source = *static_cast<ArchiveSource*>(data);
  const int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? source.position
                                            : source.length;
  if (base + offset < 0) return ARCHIVE_FATAL;
  source.position = base + offset;
  return source.position;
}

// Skips at most what remains, and nothing for a negative request. For example, with length 100,
// position 90 and a request of 50, it skips 10.
la_int64_t Skip(archive*, void* data, la_int64_t request) {
  ArchiveSource& source = *static_cast<ArchiveSource*>(data);
  const int64_t skipped =
      std::clamp<int64_t>(source.length - source.position, 0, std::max<int64_t>(request, 0));
  source.position += skipped;
  return skipped;
}

}  // namespace

void ArchiveFree::operator()(archive* reader) const { archive_read_free(reader); }

// The callbacks and their data are set before opening, so the source has to stay alive as long as
// the reader is used.
bool OpenArchiveOn(archive* reader, ArchiveSource& source) {
  archive_read_set_callback_data(reader, &source);
  archive_read_set_read_callback(reader, Read);
  archive_read_set_seek_callback(reader, Seek);
  archive_read_set_skip_callback(reader, Skip);
  return archive_read_open1(reader) == ARCHIVE_OK;
}

}  // namespace krx::shell
