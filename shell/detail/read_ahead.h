// An archive's entries read and unpacked into memory on a thread of their own, a little ahead of
// the thread that writes them: inflating them then costs the writer no time (where no thread can
// be had, the writer reads them itself, a batch at a time). Everything the
// reader says along the way is taken down where it said it and handed over in order, so that
// what the writer sees, entry by entry, is what it would see reading the archive itself.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace krx::shell {

struct SfxArchive;

// What the reader said when something could not be read.
struct ReaderWords {
  std::error_code readError;  // why the archive's file could not be read, when that was it
  int number = 0;             // the archive library's error number
  std::string message;        // and its message, as it gave it
};

// An entry's header, with all of it that unpacking looks at.
struct EntryHeader {
  int status = 0;                   // the archive library's status for the header
  ReaderWords words;                // when the status is a failure
  std::optional<std::string> name;  // UTF-8; none when the name could not be read
  mode_t type = 0;
  bool link = false;  // a hard or symbolic link
  bool encrypted = false;
  std::optional<timespec> modified;
};

// Whether the entry's data is read: a plain file's that can be.
bool HasDataToRead(const EntryHeader& entry);

// A piece of an entry's data: bytes, its end (`status` 0), or a failure (`status` below 0).
struct DataPiece {
  long status = 0;  // how many bytes, or the archive library's status
  std::string_view bytes;
  ReaderWords words;  // when the status is a failure
};

class ReadAhead {
 public:
  enum class Reading {
    kAhead,   // on a thread of its own; in turn, as below, when no thread can be started
    kInTurn,  // in the writer's thread, a batch at a time as the writer needs it
  };

  // Starts reading `archive`, which nothing else reads until this has ended.
  explicit ReadAhead(SfxArchive& archive, Reading reading = Reading::kAhead);
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  // Stops the reader wherever it is.
  ~ReadAhead();

  // Whether the reader has a thread of its own.
  bool Ahead() const { return reader_.joinable(); }

  // The next entry's header; what was not taken of the data before it is passed over. Rethrows
  // what the reader threw (no memory, say).
  EntryHeader NextHeader();
  // The next piece of the entry given last, which must be one with data to read. The bytes stay
  // until the next call.
  DataPiece NextData();

 private:
  // A header, or a piece of data: its bytes are in its batch's.
  struct Event {
    bool header = false;
    EntryHeader entry;
    long status = 0;
    std::size_t from = 0;
    ReaderWords words;
  };
  // Events handed over together: one lock and no memory taken or given back per event, the
  // batches going round between the two threads.
  struct Batch {
    std::vector<Event> events;
    std::string bytes;
  };

  // Reads on into `batch` until it is full or the archive has ended.
  void ReadBatch(Batch& batch);
  // The reader's thread.
  void ReadAll();
  // The writer's next event, waiting for it; none once the reader has ended without one.
  const Event* Take();
  // The batch after `taking_` (which goes back to be filled again), or none after the last.
  std::unique_ptr<Batch> NextBatch();

  SfxArchive& archive_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::condition_variable handed_;
  // Guarded by the mutex.
  std::vector<std::unique_ptr<Batch>> free_;
  std::deque<std::unique_ptr<Batch>> handedOver_;
  bool readerEnded_ = false;
  bool stop_ = false;
  std::exception_ptr thrown_;
  // The last entry the writer passed over before the end of its data, plus one; 0 for none.
  std::atomic<uint64_t> passedOver_ = 0;
  // The reader's own: how many headers it has read, whether it reads the last one's data, and
  // whether it has read the last header there is.
  uint64_t headersRead_ = 0;
  bool readingData_ = false;
  bool readAll_ = false;
  // The writer's own.
  std::unique_ptr<Batch> taking_;
  std::size_t next_ = 0;  // the next event in `taking_`
  uint64_t headersTaken_ = 0;
  bool inData_ = false;  // the writer took a header with data and has not reached its end

  std::thread reader_;  // last: started once all above is ready
};

}  // namespace krx::shell
