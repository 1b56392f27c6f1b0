// The viewed file as the viewer reads it: lines forwards from a text position through one block
// buffer, and CRs backwards block by block for the moves that go up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// PgUp: byte pairs (p, p + 1) from p = topPos - 3 down in steps of 2; the 25th pair holding a
// CR (a pair with two counts once) stops the scan at its p. Gives that p, or 1 when the scan ran
// past the start of the file.
int64_t PageUpScan(const ByteChannel& bytes, int64_t topPos);

// Up arrow: the first CR at or below topPos - 3, or 1 when there is none.
int64_t LineUpScan(const ByteChannel& bytes, int64_t topPos);

// End: the 24th CR counted down from fileLength - 1; nullopt when fewer lie there.
std::optional<int64_t> EndScan(const ByteChannel& bytes, int64_t fileLength);

}  // namespace krx::view
