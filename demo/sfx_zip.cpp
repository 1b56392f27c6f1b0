// Self-extracting archives for the demo: a DOS program followed by ZIP data.
#include "demo/sfx_zip.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

#include "demo/dos_stub.h"

namespace krx::demo {

namespace {

constexpr std::string_view kStubMessage =
    "This is a self-extracting archive of the KRX suite; run it with the installer.";

struct WriterFree {
  void operator()(archive* writer) const { archive_write_free(writer); }
};

// Write callback for libarchive: each block goes onto the std::string passed as client data in
// archive_write_open, and the whole size is reported as written.
la_ssize_t Append(archive*, void* out, const void* data, size_t size) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
  return static_cast<la_ssize_t>(size);
}

// Any status other than ARCHIVE_OK, warnings included, throws with the writer's own error text.
void Check(archive* writer, int status) {
  if (status != ARCHIVE_OK) throw std::runtime_error(archive_error_string(writer));
}

std::string Zip(const std::vector<PackedFile>& files, long mtime) {
  std::string bytes;
  // The deleter frees the writer on every path, including a throw from Check before the archive is
  // closed.
  const std::unique_ptr<archive, WriterFree> writer(archive_write_new());
  Check(writer.get(), archive_write_set_format_zip(writer.get()));
  // No padding after the archive: the ZIP directory must be the last thing in the file.
  Check(writer.get(), archive_write_set_bytes_in_last_block(writer.get(), 1));
  // &bytes is the client data that Append receives; there are no open or close callbacks.
  Check(writer.get(), archive_write_open(writer.get(), &bytes, nullptr, Append, nullptr));
  for (const PackedFile& file : files) {
    // Each entry is freed at the end of its own iteration, once its header and data are written.
    const std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                         archive_entry_free);
    archive_entry_set_pathname(entry.get(), file.name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    // Every entry is a regular file with the same mode and the same `mtime`, so the same files
    // give the same archive bytes.
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(file.bytes.size()));
    archive_entry_set_mtime(entry.get(), mtime, 0);
    Check(writer.get(), archive_write_header(writer.get(), entry.get()));
    // A short write counts as a failure, the same as an error status.
    if (archive_write_data(writer.get(), file.bytes.data(), file.bytes.size()) !=
        static_cast<la_ssize_t>(file.bytes.size())) {
      throw std::runtime_error(archive_error_string(writer.get()));
    }
  }
  Check(writer.get(), archive_write_close(writer.get()));
  return bytes;
}

}  // namespace

std::string SelfExtractingZip(const std::vector<PackedFile>& files, long mtime) {
  // The stub's exit code is 1, and the ZIP bytes follow the stub's image directly.
  return DosProgram(kStubMessage, 1) + Zip(files, mtime);
}

}  // namespace krx::demo
