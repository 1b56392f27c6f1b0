// Reading the viewed file: lines forwards over a block buffer (a line of any length passes in
// constant memory), CRs backwards block by block with memrchr, and the three backward scans of
// the moves driven by them.
#include "view/file_channel.h"

#include <algorithm>
#include <cstring>

namespace krx::view {

TextChannel::TextChannel(size_t blockSize) : buffer_(std::max<size_t>(blockSize, 1)) {}

bool TextChannel::Open(std::shared_ptr<const dos::ReadOnlyFile> file) {
  file_ = std::move(file);
  return file_ != nullptr;
}

bool TextChannel::HaveByte() {
  if (index_ < filled_) return true;
  bufferStart_ += static_cast<int64_t>(filled_);
  index_ = 0;
  filled_ = ReadAt(bufferStart_ + 1, buffer_);
  return filled_ > 0;
}

// The buffer is dropped, so each page is read afresh and a file changed meanwhile shows as it
// is now.
void TextChannel::SetTextPosition(int64_t position) {
  bufferStart_ = position - 1;
  filled_ = 0;
  index_ = 0;
}

bool TextChannel::AtEndOfText() {
  if (!HaveByte()) return true;
  if (buffer_[index_] != kCtrlZ) return false;
  ++index_;
  return true;
}

void TextChannel::ReadTextLine(std::string& lineBuffer) {
  lineBuffer.clear();
  while (HaveByte()) {
    const char* start = buffer_.data() + index_;
    const size_t available = filled_ - index_;
    const void* cr = std::memchr(start, kCr, available);
    const size_t toCr = cr ? static_cast<size_t>(static_cast<const char*>(cr) - start) : available;
    const void* ctrlZ = std::memchr(start, kCtrlZ, toCr);
    const size_t length =
        ctrlZ ? static_cast<size_t>(static_cast<const char*>(ctrlZ) - start) : toCr;
    if (lineBuffer.size() < kLineWidth) {
      lineBuffer.append(start, std::min(length, kLineWidth - lineBuffer.size()));
    }
    index_ += length;
    if (ctrlZ) break;
    if (cr) {
      ++index_;
      if (HaveByte() && buffer_[index_] == kLf) ++index_;
      break;
    }
  }
  lineBuffer.resize(kLineWidth, ' ');
}

ByteChannel::ByteChannel(size_t blockSize) : block_(std::max<size_t>(blockSize, 1)) {}

bool ByteChannel::Open(std::shared_ptr<const dos::ReadOnlyFile> file) {
  file_ = std::move(file);
  return file_ != nullptr;
}

size_t ByteChannel::ReadBytesAt(int64_t position, std::span<char> out) const {
  return file_ ? file_->ReadAt(position - 1, out) : 0;
}

std::optional<int64_t> ByteChannel::FindCrBackward(
    int64_t from, const std::function<bool(int64_t)>& visit) const {
  const auto blockSize = static_cast<int64_t>(block_.size());
  for (int64_t high = from; high >= 1;) {
    const int64_t low = std::max<int64_t>(1, high - blockSize + 1);
    size_t end = ReadBytesAt(low, std::span(block_.data(), static_cast<size_t>(high - low + 1)));
    while (const void* cr = memrchr(block_.data(), kCr, end)) {
      end = static_cast<size_t>(static_cast<const char*>(cr) - block_.data());
      const int64_t position = low + static_cast<int64_t>(end);
      if (visit(position)) return position;
    }
    high = low - 1;
  }
  return std::nullopt;
}

namespace {

// CRs counted by the PgUp and End scans before they stop.
constexpr int kPageUpCrs = 25;
constexpr int kEndCrs = 24;

}  // namespace

int64_t PageUpScan(const ByteChannel& bytes, int64_t topPos) {
  const int64_t first = topPos - 3;
  int64_t result = 1;
  int64_t lastPair = 0;
  int count = 0;
  // A CR at b lies in the pair that starts at b, or at b - 1 when b is the pair's second byte;
  // the pairs start at first, first - 2, ... so the parity of first - b tells which.
  bytes.FindCrBackward(first + 1, [&](int64_t b) {
    const int64_t pair = b - ((first - b) & 1);
    if (pair < 1) return true;
    if (pair == lastPair) return false;
    lastPair = pair;
    if (++count < kPageUpCrs) return false;
    result = pair;
    return true;
  });
  return result;
}

int64_t LineUpScan(const ByteChannel& bytes, int64_t topPos) {
  return bytes.FindCrBackward(topPos - 3, [](int64_t) { return true; }).value_or(1);
}

std::optional<int64_t> EndScan(const ByteChannel& bytes, int64_t fileLength) {
  int count = 0;
  return bytes.FindCrBackward(fileLength - 1, [&](int64_t) { return ++count == kEndCrs; });
}

}  // namespace krx::view
