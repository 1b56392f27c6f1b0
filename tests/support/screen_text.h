// Reading back what the in-memory console shows: row texts, attributes, and pictures of a
// rectangle to compare with a literal.
#pragma once

#include <map>
#include <string>

#include "base/cp437.h"
#include "console/console.h"

namespace krx::test {

// The CP437 bytes of columns first..last of a row.
inline std::string RowText(const Screen& screen, int row, int first = 1, int last = kScreenCols) {
  std::string text;
  for (int col = first; col <= last; ++col) text += static_cast<char>(screen.at(row, col).ch);
  return text;
}

// The row without its trailing blanks.
inline std::string RowTrimmed(const Screen& screen, int row) {
  std::string text = RowText(screen, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

inline int AttrAt(const Screen& screen, int row, int col) { return screen.at(row, col).attr; }

// Rows top..bottom, columns left..right, as their glyphs in UTF-8, each row ended by '\n': a
// picture of the screen, compared with a literal as it looks.
inline std::string Picture(const Screen& screen, int top, int bottom, int left = 1,
                           int right = kScreenCols) {
  std::string text;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) AppendUtf8(text, Cp437Glyph(screen.at(row, col).ch));
    text += '\n';
  }
  return text;
}

// The attributes of the same rectangle, a character a cell as `legend` names them ('?' for an
// attribute it does not name), each row ended by '\n'.
inline std::string AttrPicture(const Screen& screen, int top, int bottom, int left, int right,
                               const std::map<int, char>& legend) {
  std::string text;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const auto named = legend.find(screen.at(row, col).attr);
      text += named == legend.end() ? '?' : named->second;
    }
    text += '\n';
  }
  return text;
}

}  // namespace krx::test
