// Self-extracting archives made for the tests: ZIP data written by libarchive, LHA data laid
// out by hand, each behind a DOS stub.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krx::test {

struct ArchiveEntry {
  enum class Kind { kFile, kFolder, kSymlink };
  std::string name;  // UTF-8
  std::string data;  // a symbolic link's target for kSymlink
  Kind kind = Kind::kFile;
};

// How a ZIP stores names that are not plain ASCII.
enum class ZipNames { kUtf8Flagged, kCodePage437 };

// A stand-in for a DOS program's code: starts like one, and is not an archive.
std::string DosStub();

// Bytes that do not compress, so that a cut lands inside an entry's data.
std::string NoiseBytes(std::size_t size, uint32_t seed);

// A ZIP of the entries, their names stored as `names` says.
std::string MakeZip(const std::vector<ArchiveEntry>& entries,
                    ZipNames names = ZipNames::kUtf8Flagged);

// The ZIP's offsets made to count `stubSize` bytes in front of it, as a self-extracting
// archive's are when its maker adjusted them.
std::string AdjustZipOffsets(std::string zip, uint32_t stubSize);

// An LHA archive of stored (-lh0-) files with level-0 headers; names are CP437 bytes and may
// hold `\` separators.
std::string MakeLha(const std::vector<ArchiveEntry>& files);

}  // namespace krx::test
