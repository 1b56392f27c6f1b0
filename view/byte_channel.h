// The byte channel: bytes of the viewed file at a given text position, and scans backwards for
// CRs that read whole blocks rather than one byte at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "dos/read_only_file.h"
#include "view/text_channel.h"

namespace krx::view {

class ByteChannel {
 public:
  explicit ByteChannel(size_t blockSize = kDefaultBlockSize);

  // Reads `file`, shared with the other channel; without one (a file that failed to open) the
  // channel delivers no bytes. False then.
  bool Open(std::shared_ptr<const dos::ReadOnlyFile> file);

  // The bytes from text position `position` on, as many as fit in `out` and the file holds.
  size_t ReadBytesAt(int64_t position, std::span<char> out) const;

  // Calls `visit` with the text position of every CR at or below `from`, highest first, until
  // it returns true, and gives that position; nullopt when the start of the file came first.
  // Bytes missing from the file (it may have shrunk) count as no CR.
  std::optional<int64_t> FindCrBackward(int64_t from,
                                        const std::function<bool(int64_t)>& visit) const;

 private:
  std::shared_ptr<const dos::ReadOnlyFile> file_;
  mutable std::vector<char> block_;
};

}  // namespace krx::view
