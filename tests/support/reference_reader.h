// Byte-by-byte readings of a file held in a string, following the viewer's rules one byte at a
// time: the yardstick for the channels, scans and search that read in blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace krx::view::test {

// Positions are 1-based, as Has and At read them.
class ReferenceText {
 public:
  explicit ReferenceText(std::string_view file, int64_t position = 1)
      : file_(file), position_(position) {}

  int64_t position() const { return position_; }

  // True past the last byte, or at a byte 26, which it also steps over; any other byte gives false
  // and leaves the position where it was.
  bool AtEnd() {
    if (!Has(position_)) return true;
    if (At(position_) != 26) return false;
    ++position_;
    return true;
  }

  // Stops before a byte 26, leaving it for AtEnd, or at a CR, which is consumed with one byte 10
  // right after it: "ab\r\ncd" read from 1 gives "ab" and leaves the position at 5.
  std::string ReadLine() {
    std::string line;
    while (Has(position_) && At(position_) != 13 && At(position_) != 26) {
      line += At(position_++);
    }
    if (Has(position_) && At(position_) == 13) {
      ++position_;
      if (Has(position_) && At(position_) == 10) ++position_;
    }
    // Short lines are padded with blanks and long ones cut to 80 columns, though the position has
    // already passed the whole line.
    line.resize(80, ' ');
    return line;
  }

 private:
  bool Has(int64_t p) const { return p >= 1 && p <= static_cast<int64_t>(file_.size()); }
  char At(int64_t p) const { return file_[p - 1]; }

  std::string_view file_;
  int64_t position_;
};

// Byte p of the file (1-based) is a CR; bytes outside the file are not.
inline bool IsCr(std::string_view file, int64_t p) {
  return p >= 1 && p <= static_cast<int64_t>(file.size()) && file[p - 1] == 13;
}

inline int64_t ReferencePageUpScan(std::string_view file, int64_t topPos) {
  int count = 0;
  int64_t p = topPos - 3;
  while (p >= 1) {
    // Each step checks a pair of bytes and counts at most one CR for the pair; the 25th such pair
    // stops the scan at its lower byte.
    if ((IsCr(file, p) || IsCr(file, p + 1)) && ++count > 24) break;
    p -= 2;
  }
  return p < 1 ? 1 : p;
}

// The two bytes just above topPos are skipped: in "ab\r\ncd\r\nef", topPos 9 starts at 6 and
// returns the CR at 3.
inline int64_t ReferenceLineUpScan(std::string_view file, int64_t topPos) {
  int64_t p = topPos - 3;
  while (p >= 1 && !IsCr(file, p)) --p;
  return p < 1 ? 1 : p;
}

inline std::optional<int64_t> ReferenceEndScan(std::string_view file, int64_t fileLength) {
  int count = 0;
  for (int64_t p = fileLength - 1; p >= 1; --p) {
    // Byte fileLength itself is never counted; fewer than 24 CRs below it give no position.
    if (IsCr(file, p) && ++count > 23) return p;
  }
  return std::nullopt;
}

struct ReferenceMatch {
  int64_t position;
  int column;
};

inline std::string UpperCased(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  }
  return text;
}

// Upper-cases each line but not the pattern, and reports the matching line's start with a 1-based
// column; the padding blanks can match, text past column 80 cannot.
inline ReferenceMatch ReferenceSearch(std::string_view file, int64_t start,
                                      const std::string& pattern) {
  ReferenceText text(file, start);
  while (!text.AtEnd()) {
    const size_t column = UpperCased(text.ReadLine()).find(pattern);
    if (column != std::string::npos) return {start, static_cast<int>(column) + 1};
    start = text.position();
  }
  // Not found: column 0, with the position where reading ended.
  return {start, 0};
}

}  // namespace krx::view::test
