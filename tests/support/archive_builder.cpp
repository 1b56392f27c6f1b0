// Self-extracting archives made for the tests: ZIP data written by libarchive, LHA data laid
// out by hand.
#include "tests/support/archive_builder.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>
#include <string_view>

#include "shell/sfx_archive.h"

namespace krx::test {
namespace {

// Reads four bytes at `at` as a little-endian number, the byte at `at` lowest: building from byte
// 3 down, each earlier byte is shifted in below, so bytes 01 02 00 00 give 0x0201.
uint32_t Get32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Overwrites four bytes already in the string, lowest byte first; it never grows the string, so
// `at + 3` must lie inside it.
void Put32(std::string& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

uint16_t Get16(const std::string& bytes, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

// Calls `visit(offset)` for each central directory record of a ZIP that starts at offset 0.
template <typename Visit>
void ForEachCentralRecord(const std::string& zip, Visit visit) {
  // The end-of-directory record is taken as the last signature in the data; it holds the count of
  // records at offset 10 and the directory's start at offset 16.
  const std::size_t end = zip.rfind("PK\x05\x06");
  std::size_t record = Get32(zip, end + 16);
  for (uint16_t n = Get16(zip, end + 10); n > 0; --n) {
    visit(record);
    // A central record is 46 fixed bytes followed by its name, extra field and comment, whose
    // lengths sit at offsets 28, 30 and 32.
    record += 46 + Get16(zip, record + 28) + Get16(zip, record + 30) + Get16(zip, record + 32);
  }
}

// CRC-16 as LHA uses it (reflected polynomial 0xA001).
uint16_t LhaCrc(std::string_view data) {
  uint16_t crc = 0;
  for (unsigned char byte : data) {
    crc ^= byte;
    // Shifts out each bit of the byte XORed in at the low end; when the bit shifted out was 1, the
    // polynomial is folded in.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

}  // namespace

std::string DosStub() {
  std::string stub = "MZ";
  // Letters run in alphabet order after "MZ", so P is always followed by Q and no ZIP signature
  // can start inside the stub.
  for (int i = 0; stub.size() < 700; ++i) stub += static_cast<char>('A' + i % 26);
  return stub;
}

std::string NoiseBytes(std::size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    // A linear congruential step; only the top byte of the state is kept, since the low bits of
    // such a generator repeat quickly. The same seed always gives the same bytes.
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<char>(seed >> 24);
  }
  return bytes;
}

std::string MakeZip(const std::vector<ArchiveEntry>& entries, ZipNames names) {
  shell::Utf8Names utf8;  // entry names are given in UTF-8
  std::string bytes;
  archive* writer = archive_write_new();
  archive_write_set_format_zip(writer);
  archive_write_set_bytes_in_last_block(writer, 1);  // no padding after the ZIP directory
  if (names == ZipNames::kCodePage437) {
    archive_write_set_format_option(writer, "zip", "hdrcharset", "CP437");
  }
  // libarchive hands over each finished block here; the string given as client data at open
  // collects them, and the whole size is reported as written.
  const auto append = [](archive*, void* out, const void* data, size_t size) -> la_ssize_t {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
  };
  archive_write_open(writer, &bytes, nullptr, append, nullptr);
  for (const ArchiveEntry& item : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, item.name.c_str());
    // A fixed time keeps the archive's bytes the same from run to run.
    archive_entry_set_mtime(entry, 700000000, 0);
    switch (item.kind) {
      case ArchiveEntry::Kind::kFile:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(item.data.size()));
        break;
      case ArchiveEntry::Kind::kFolder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        archive_entry_set_perm(entry, 0755);
        break;
      case ArchiveEntry::Kind::kSymlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_perm(entry, 0777);
        archive_entry_set_symlink(entry, item.data.c_str());
        break;
    }
    if (archive_write_header(writer, entry) != ARCHIVE_OK) {
      throw std::runtime_error(archive_error_string(writer));
    }
    // Only regular files carry data; a link's target travels in its header.
    if (item.kind == ArchiveEntry::Kind::kFile) {
      archive_write_data(writer, item.data.data(), item.data.size());
    }
    archive_entry_free(entry);
  }
  // Closing writes the central directory into `bytes`, so it must come before the return.
  archive_write_close(writer);
  archive_write_free(writer);
  return bytes;
}

std::string AdjustZipOffsets(std::string zip, uint32_t stubSize) {
  // The records are moved first because the walk finds them through the directory start in the end
  // record; moving that start first would send the walk past them. With a 700-byte stub, a start
  // of 120 becomes 820.
  ForEachCentralRecord(zip, [&](std::size_t record) {
    Put32(zip, record + 42, Get32(zip, record + 42) + stubSize);
  });
  const std::size_t end = zip.rfind("PK\x05\x06");
  Put32(zip, end + 16, Get32(zip, end + 16) + stubSize);
  return zip;
}

std::string MakeLha(const std::vector<ArchiveEntry>& files) {
  std::string archive;
  for (const ArchiveEntry& file : files) {
    std::string header = "-lh0-";
    const auto put32 = [&header](uint32_t value) {
      for (int i = 0; i < 4; ++i) header += static_cast<char>(value >> (8 * i));
    };
    put32(static_cast<uint32_t>(file.data.size()));  // stored size
    put32(static_cast<uint32_t>(file.data.size()));  // original size
    put32(0x5A210000);                               // DOS date and time
    header += '\x20';                                // attribute: archive
    header += '\0';                                  // header level
    header += static_cast<char>(file.name.size());
    header += file.name;
    const uint16_t crc = LhaCrc(file.data);
    header += static_cast<char>(crc & 0xFF);
    header += static_cast<char>(crc >> 8);
    // The checksum is the byte sum, modulo 256, of everything after the two leading bytes, and the
    // size byte counts those same bytes.
    uint8_t sum = 0;
    for (unsigned char byte : header) sum = static_cast<uint8_t>(sum + byte);
    archive += static_cast<char>(header.size());
    archive += static_cast<char>(sum);
    archive += header;
    archive += file.data;
  }
  archive += '\0';  // end of archive
  return archive;
}

}  // namespace krx::test
