// The text channel: the viewed file read forwards line by line through one block buffer, with
// exact 1-based text positions.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dos/read_only_file.h"

namespace krx::view {

inline constexpr size_t kDefaultBlockSize = 64 * 1024;
// Characters of a line that are shown or searched; the rest of a line is skipped unread.
inline constexpr size_t kLineWidth = 80;

inline constexpr char kCr = 13;
inline constexpr char kLf = 10;
inline constexpr char kCtrlZ = 26;
inline constexpr char kFormFeed = 12;

class TextChannel {
 public:
  explicit TextChannel(size_t blockSize = kDefaultBlockSize);

  // Reads `file`, shared with the other channel; without one (a file that failed to open) the
  // channel reads as an empty file. False then.
  bool Open(std::shared_ptr<const dos::ReadOnlyFile> file);
  int64_t Length() const { return file_ ? file_->Size() : 0; }

  // Reads the line at the text position into `lineBuffer` (its first 80 characters, filled up
  // with blanks) and leaves the position just after the line's CR and one LF. The line ends
  // before a Ctrl-Z or at the end of the file too; a lone LF is an ordinary character.
  void ReadTextLine(std::string& lineBuffer);

  // True when no byte is left at the text position or the next byte is a Ctrl-Z, which is then
  // passed over.
  bool AtEndOfText();

  int64_t TextPosition() const { return bufferStart_ + static_cast<int64_t>(index_) + 1; }
  void SetTextPosition(int64_t position);

  size_t BlockSize() const { return buffer_.size(); }
  // Bytes from a text position on, read past the channel's own buffer (for block searches).
  size_t ReadAt(int64_t position, std::span<char> out) const {
    return file_ ? file_->ReadAt(position - 1, out) : 0;
  }

 private:
  // Makes sure the buffer holds the byte at the text position; false at the end of the file.
  bool HaveByte();

  std::shared_ptr<const dos::ReadOnlyFile> file_;
  std::vector<char> buffer_;
  int64_t bufferStart_ = 0;  // file offset of buffer_[0]
  size_t filled_ = 0;        // bytes of buffer_ that hold file data
  size_t index_ = 0;         // the text position's place in buffer_, at most filled_
};

}  // namespace krx::view
