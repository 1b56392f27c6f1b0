// The search and the find commands. Text is searched line by line for a text of blanks only,
// otherwise through whole blocks, where a vector compare of each candidate's first and last
// character skips the text at memory speed and only the few candidates are checked against their
// line. F asks for the text and searches from the top; N and F3 search from the line after the
// page's first line; a match becomes the first line of the next page.
#include "view/search.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/ascii_upper.h"
#include "view/input_line.h"
#include "view/status_overlay.h"

namespace krx::view {

namespace {

using Bytes16 = uint8_t __attribute__((vector_size(16)));
constexpr size_t kVectorBytes = sizeof(Bytes16);

// A match starts within 80 bytes of its line's start and ends within 80 bytes of its own start;
// the bytes kept from one block to the next cover both sides of every unchecked candidate.
constexpr size_t kLookBehind = kLineWidth + 1;  // back to the CR before the line's LF
constexpr size_t kLookAhead = kLineWidth;
constexpr size_t kCarry = 256;
static_assert(kCarry >= kLookBehind + kLookAhead + kVectorBytes);

// The lines from `start` on, read and compared one at a time.
SearchResult SearchLineByLine(TextChannel& text, int64_t start, std::string_view pattern) {
  std::string line;
  text.SetTextPosition(start);
  while (!text.AtEndOfText()) {
    text.ReadTextLine(line);
    const size_t column = AsciiUpper(line).find(pattern);
    if (column != std::string::npos) return {start, static_cast<int>(column) + 1};
    start = text.TextPosition();
  }
  return {start, 0};
}

// A pattern character as a vector compare sees it: letters compared with the case bit set.
struct FoldedChar {
  uint8_t caseBit;
  uint8_t value;
};

FoldedChar Fold(char upper) {
  const uint8_t caseBit = upper >= 'A' && upper <= 'Z' ? 0x20 : 0;
  return {caseBit, static_cast<uint8_t>(static_cast<uint8_t>(upper) | caseBit)};
}

class BlockSearch {
 public:
  BlockSearch(const TextChannel& text, int64_t start, std::string_view pattern)
      : text_(text),
        pattern_(pattern),
        core_(pattern.substr(0, pattern.find_last_not_of(' ') + 1)),
        first_(Fold(core_.front())),
        last_(Fold(core_.back())),
        buffer_(kCarry + text.BlockSize() + kVectorBytes),
        bufferPos_(start) {}

  SearchResult Run() {
    for (;;) {
      const bool atEnd = ReadBlock();
      const size_t limit = atEnd ? filled_ : filled_ - std::min(filled_, kLookAhead);
      if (const int match = FindCandidate(limit); match >= 0) {
        return {bufferPos_ + static_cast<int64_t>(lineStart_), match};
      }
      next_ = std::max(next_, limit);
      if (atEnd) return {bufferPos_ + static_cast<int64_t>(filled_), 0};
      KeepTail();
    }
  }

 private:
  // Appends one block; true when the text ends in it (end of file or Ctrl-Z).
  bool ReadBlock() {
    char* into = buffer_.data() + filled_;
    const size_t got = text_.ReadAt(bufferPos_ + static_cast<int64_t>(filled_),
                                    std::span(into, text_.BlockSize()));
    const void* ctrlZ = std::memchr(into, kCtrlZ, got);
    filled_ += ctrlZ ? static_cast<size_t>(static_cast<const char*>(ctrlZ) - into) : got;
    return ctrlZ || got < text_.BlockSize();
  }

  // Drops all but the last kCarry bytes, so the buffer never grows.
  void KeepTail() {
    const size_t drop = filled_ - std::min(filled_, kCarry);
    std::memmove(buffer_.data(), buffer_.data() + drop, filled_ - drop);
    bufferPos_ += static_cast<int64_t>(drop);
    filled_ -= drop;
    next_ -= drop;
  }

  // The column of the first match starting before `limit`, or -1.
  int FindCandidate(size_t limit) {
    if (pattern_.size() > kLineWidth || filled_ < core_.size()) return -1;
    const size_t end = std::min(limit, filled_ - core_.size() + 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer_.data());
    for (size_t x = next_; x < end; x += kVectorBytes) {
      Bytes16 head;
      Bytes16 tail;
      std::memcpy(&head, bytes + x, kVectorBytes);
      std::memcpy(&tail, bytes + x + core_.size() - 1, kVectorBytes);
      const auto hit =
          ((head | first_.caseBit) == first_.value) & ((tail | last_.caseBit) == last_.value);
      uint64_t halves[2];
      std::memcpy(halves, &hit, sizeof halves);
      if ((halves[0] | halves[1]) == 0) continue;
      for (size_t i = 0; i < kVectorBytes && x + i < end; ++i) {
        if (!hit[i]) continue;
        if (const int column = MatchAt(x + i); column > 0) return column;
      }
    }
    return -1;
  }

  // The column of a match of the whole pattern at buffer index x within its line, or 0.
  int MatchAt(size_t x) {
    const char* data = buffer_.data();
    const size_t back = x - std::min(x, kLookBehind);
    const void* cr = memrchr(data + back, kCr, x - back);
    if (cr) {
      lineStart_ = static_cast<size_t>(static_cast<const char*>(cr) - data) + 1;
      if (data[lineStart_] == kLf) ++lineStart_;
      if (lineStart_ > x) return 0;  // x is the LF that belongs to the line end
    } else if (back == 0) {
      lineStart_ = 0;  // the buffer begins where the search began, at a line start
    } else {
      return 0;  // the line began more than 80 bytes back
    }
    const size_t column = x - lineStart_ + 1;
    if (column + pattern_.size() - 1 > kLineWidth) return 0;
    bool inLine = true;
    for (size_t j = 0; j < pattern_.size(); ++j) {
      const size_t at = x + j;
      inLine = inLine && at < filled_ && data[at] != kCr;
      if ((inLine ? AsciiUpper(data[at]) : ' ') != pattern_[j]) return 0;
    }
    return static_cast<int>(column);
  }

  const TextChannel& text_;
  const std::string_view pattern_;
  const std::string_view core_;  // the pattern less its trailing blanks, which may be fill
  const FoldedChar first_;
  const FoldedChar last_;
  std::vector<char> buffer_;
  int64_t bufferPos_;     // text position of buffer_[0]
  size_t filled_ = 0;     // bytes of buffer_ that hold text
  size_t next_ = 0;       // first candidate not yet looked at
  size_t lineStart_ = 0;  // of the last match
};

}  // namespace

SearchResult SearchText(TextChannel& text, int64_t start, std::string_view pattern) {
  if (pattern.find_first_not_of(' ') == std::string_view::npos) {
    return SearchLineByLine(text, start, pattern);
  }
  return BlockSearch(text, start, pattern).Run();
}

namespace {

void SearchFrom(Viewer& viewer, int64_t start) {
  viewer.state.redrawStatus = true;
  ShowWorking(viewer.con);
  const SearchResult found = SearchText(viewer.text, start, viewer.state.pattern);
  if (found.matchColumn > 0) viewer.state.matchColumn = found.matchColumn;
  viewer.text.SetTextPosition(found.position);
}

}  // namespace

void FindText(Viewer& viewer) {
  PrintAt(viewer.con, std::string(kFindPrompt) + std::string(kFindPromptBlanks, ' '),
          kFindPromptRow, kFindPromptColumn, kOverlayAttr);
  SetCursor(viewer.con, kFindPromptRow, kFindInputColumn, 1);
  viewer.state.pattern = AsciiUpper(InputLine(viewer.con, ""));
  SearchFrom(viewer, 1);
}

void FindNext(Viewer& viewer) {
  const ViewerState& state = viewer.state;
  if (state.linesShown >= 2) {
    SearchFrom(viewer, state.rowStart[2]);
  } else {
    viewer.text.SetTextPosition(state.topPos);
  }
}

}  // namespace krx::view
