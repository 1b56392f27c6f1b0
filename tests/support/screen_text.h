// Reading back what the in-memory console shows: row texts and attributes.
#pragma once

#include <string>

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

}  // namespace krx::test
