// Backward block scans: each block is searched from its end with memrchr.
#include "view/byte_channel.h"

#include <algorithm>
#include <cstring>

namespace krx::view {

// The block holds at least one byte, so each pass of FindCrBackward lowers `high`; a zero-sized
// block would loop forever.
ByteChannel::ByteChannel(size_t blockSize) : block_(std::max<size_t>(blockSize, 1)) {}

bool ByteChannel::Open(std::shared_ptr<const dos::ReadOnlyFile> file) {
  file_ = std::move(file);
  return file_ != nullptr;
}

size_t ByteChannel::ReadBytesAt(int64_t position, std::span<char> out) const {
  // Text positions count from 1, file offsets from 0.
  return file_ ? file_->ReadAt(position - 1, out) : 0;
}

std::optional<int64_t> ByteChannel::FindCrBackward(
    int64_t from, const std::function<bool(int64_t)>& visit) const {
  const auto blockSize = static_cast<int64_t>(block_.size());
  // Blocks run downward: starting at 10 with blocks of 4, they cover 7 to 10, then 3 to 6, then 1
  // to 2.
  for (int64_t high = from; high >= 1;) {
    const int64_t low = std::max<int64_t>(1, high - blockSize + 1);
    size_t end = ReadBytesAt(low, std::span(block_.data(), static_cast<size_t>(high - low + 1)));
    // Each hit shrinks `end` to the CR's offset, so the next memrchr searches only the bytes below
    // it; a short read leaves the missing bytes unsearched.
    while (const void* cr = memrchr(block_.data(), kCr, end)) {
      end = static_cast<size_t>(static_cast<const char*>(cr) - block_.data());
      const int64_t position = low + static_cast<int64_t>(end);
      if (visit(position)) return position;
    }
    high = low - 1;
  }
  return std::nullopt;
}

}  // namespace krx::view
