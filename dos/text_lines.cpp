// Splitting a text file into lines as DOS programs read them.
#include "dos/text_lines.h"

#include <utility>

namespace krx::dos {

// Keeps its place between calls in the block, pos_, length_, offset_ and partial_, so each call
// picks up right after the line the last call returned.
TextLines::Next TextLines::ReadLine(std::string& line) {
  constexpr char kCtrlZ = 26;
  while (!ended_ || pos_ < length_) {
    if (pos_ == length_) {
      const Result<size_t> got = file_->ReadSome(offset_, block_);
      // Nothing has moved yet, so a retry reads the same block again.
      if (!got.ok()) return Next::kFailed;
      ended_ = got.value == 0;
      offset_ += static_cast<int64_t>(got.value);
      pos_ = 0;
      length_ = got.value;
      continue;
    }
    const char ch = block_[pos_++];
    // afterCr_ survives a block refill, so a CR ending one block and an LF starting the next still
    // end just one line.
    const bool secondHalfOfCrLf = afterCr_ && ch == '\n';
    afterCr_ = ch == '\r';
    if (secondHalfOfCrLf) continue;
    if (ch == kCtrlZ) {
      ended_ = true;
      pos_ = length_;
    } else if (ch == '\r' || ch == '\n') {
      line = std::exchange(partial_, {});
      return Next::kLine;
    } else {
      partial_ += ch;
    }
  }
  // A last line with no line end is still returned.
  if (partial_.empty()) return Next::kEnd;
  line = std::exchange(partial_, {});
  return Next::kLine;
}

}  // namespace krx::dos
