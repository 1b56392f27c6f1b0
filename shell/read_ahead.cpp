// Reading an archive a little ahead of its writer, on a thread of its own where there is one.
#include "shell/detail/read_ahead.h"

#include <archive.h>
#include <archive_entry.h>
#include <signal.h>

#include <array>
#include <memory>

#include "shell/sfx_archive.h"

namespace krx::shell {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
// Each batch holds about this much, and this many go round: the reader may get that far ahead,
// enough to keep it busy while the writer flushes a batch of small files, little enough to leave
// memory alone.
constexpr std::size_t kBatchBytes = 256 << 10;
constexpr std::size_t kBatchEvents = 512;
constexpr std::size_t kBatches = 6;

ReaderWords WordsOf(archive* reader, const ArchiveSource& source) {
  const char* message = archive_error_string(reader);
  return {source.readError, archive_errno(reader), message ? message : ""};
}

EntryHeader HeaderOf(int status, archive_entry* entry, archive* reader,
                     const ArchiveSource& source) {
  EntryHeader header;
  header.status = status;
  if (status == ARCHIVE_EOF) return header;
  if (status < ARCHIVE_WARN) {
    header.words = WordsOf(reader, source);
    return header;
  }
  // The entry is the reader's own and changes with the next header: all of it is copied now.
  if (const char* name = archive_entry_pathname(entry)) header.name = name;
  header.type = archive_entry_filetype(entry);
  header.link = archive_entry_hardlink(entry) != nullptr || header.type == AE_IFLNK;
  header.encrypted = archive_entry_is_encrypted(entry) != 0;
  if (archive_entry_mtime_is_set(entry)) {
    header.modified = timespec{archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)};
  }
  return header;
}

}  // namespace

bool HasDataToRead(const EntryHeader& entry) {
  return entry.status >= ARCHIVE_WARN && entry.status != ARCHIVE_EOF && entry.type == AE_IFREG &&
         !entry.link && !entry.encrypted;
}

ReadAhead::ReadAhead(SfxArchive& archive, Reading reading) : archive_(archive) {
  for (std::size_t i = 0; i < kBatches; ++i) free_.push_back(std::make_unique<Batch>());
  if (reading == Reading::kInTurn) return;
  // Signals are the writer's to answer: the reader's thread takes none.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    reader_ = std::thread(&ReadAhead::ReadAll, this);
  } catch (const std::system_error&) {
    // No thread to be had (the system's or the user's limit on them): the writer reads.
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

ReadAhead::~ReadAhead() {
  if (!Ahead()) return;
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  freed_.notify_one();
  reader_.join();
}

void ReadAhead::ReadBatch(Batch& batch) {
  archive* reader = archive_.reader.get();
  while (!readAll_ && batch.events.size() < kBatchEvents && batch.bytes.size() < kBatchBytes) {
    // Data the writer passes over is read all the same until it says so; after a failure the
    // next header passes over the rest, as it would have without the data read.
    if (readingData_ && passedOver_.load(std::memory_order_relaxed) >= headersRead_) {
      readingData_ = false;
    }
    Event event;
    if (readingData_) {
      std::array<char, kBlockSize> block;
      const la_ssize_t got = archive_read_data(reader, block.data(), block.size());
      event.status = got;
      event.from = batch.bytes.size();
      if (got > 0) batch.bytes.append(block.data(), static_cast<std::size_t>(got));
      if (got < 0) event.words = WordsOf(reader, *archive_.source);
      readingData_ = got > 0;
    } else {
      archive_entry* entry = nullptr;
      const int status = NextEntry(archive_, &entry);
      event.header = true;
      event.entry = HeaderOf(status, entry, reader, *archive_.source);
      ++headersRead_;
      readAll_ = status == ARCHIVE_EOF || status < ARCHIVE_WARN;
      readingData_ = HasDataToRead(event.entry);
    }
    batch.events.push_back(std::move(event));
  }
}

void ReadAhead::ReadAll() {
  // Names come out of the library under this thread's locale.
  const Utf8Names names;
  std::unique_ptr<Batch> batch;
  try {
    while (!readAll_) {
      {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return stop_ || !free_.empty(); });
        if (stop_) return;
        batch = std::move(free_.back());
        free_.pop_back();
      }
      ReadBatch(*batch);
      {
        const std::lock_guard lock(mutex_);
        handedOver_.push_back(std::move(batch));
      }
      handed_.notify_one();
    }
  } catch (...) {
    // What was read before is the writer's all the same.
    const std::lock_guard lock(mutex_);
    if (batch && !batch->events.empty()) handedOver_.push_back(std::move(batch));
    thrown_ = std::current_exception();
  }
  {
    const std::lock_guard lock(mutex_);
    readerEnded_ = true;
  }
  handed_.notify_one();
}

std::unique_ptr<ReadAhead::Batch> ReadAhead::NextBatch() {
  if (taking_) {
    taking_->events.clear();
    taking_->bytes.clear();
  }
  if (!Ahead()) {
    if (readAll_) return nullptr;
    std::unique_ptr<Batch> batch = std::move(taking_);
    if (!batch) {
      batch = std::move(free_.back());
      free_.pop_back();
    }
    ReadBatch(*batch);
    return batch;
  }
  std::unique_lock lock(mutex_);
  if (taking_) {
    free_.push_back(std::move(taking_));
    freed_.notify_one();
  }
  handed_.wait(lock, [this] { return readerEnded_ || !handedOver_.empty(); });
  if (handedOver_.empty()) {
    if (thrown_) std::rethrow_exception(thrown_);
    return nullptr;
  }
  std::unique_ptr<Batch> batch = std::move(handedOver_.front());
  handedOver_.pop_front();
  return batch;
}

const ReadAhead::Event* ReadAhead::Take() {
  if (!taking_ || next_ == taking_->events.size()) {
    taking_ = NextBatch();
    next_ = 0;
    if (!taking_) return nullptr;
  }
  return &taking_->events[next_++];
}

EntryHeader ReadAhead::NextHeader() {
  if (inData_) passedOver_.store(headersTaken_, std::memory_order_relaxed);
  for (;;) {
    const Event* event = Take();
    if (!event) {
      // The reader ended after the last header, which the writer must not go beyond.
      EntryHeader end;
      end.status = ARCHIVE_FATAL;
      return end;
    }
    if (!event->header) continue;
    ++headersTaken_;
    inData_ = HasDataToRead(event->entry);
    return event->entry;
  }
}

DataPiece ReadAhead::NextData() {
  // The reader hands every piece of such an entry's data up to its end or a failure before the
  // next header, unless the writer passed over it: what comes next is a piece.
  const Event* event = Take();
  if (!event) return {};
  inData_ = event->status > 0;
  const std::string_view bytes =
      event->status > 0 ? std::string_view(taking_->bytes)
                              .substr(event->from, static_cast<std::size_t>(event->status))
                        : std::string_view();
  return {event->status, bytes, event->words};
}

}  // namespace krx::shell
