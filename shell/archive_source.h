// libarchive reading a program file through dos/'s file object, from any offset on, so that an
// archive that starts after a stub is read as if it began the file.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "dos/read_only_file.h"

struct archive;

namespace krx::shell {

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
  int64_t length;        // of what libarchive sees: the file from `start` on, as it was opened
  int64_t position = 0;  // the next byte libarchive reads, counted from `start`
  std::array<char, kBlockSize> block{};
};

// Opens `reader`, with its formats already chosen, on the source; false when it fails.
bool OpenArchiveOn(archive* reader, ArchiveSource& source);

}  // namespace krx::shell
