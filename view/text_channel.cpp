// Line reading over a block buffer: a line of any length passes through in constant memory.
#include "view/text_channel.h"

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

}  // namespace krx::view
