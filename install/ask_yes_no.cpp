// The installer's yes-or-no question: prompt, " (Y/N)?", and a wait for Y or N.
#include <string>

#include "base/ascii_upper.h"
#include "install/detail/shared.h"
#include "install/installer.h"

namespace krx::install {

namespace {

// The answer stands one cell after the suffix, which is left as it was.
constexpr int kAnswerGap = 1;

}  // namespace

void AskYesNo(Installer& in, int row, int column, std::string_view prompt, int& result) {
  // A long prompt runs on into the next row as PrintAt wraps it; the answer follows it there.
  const int answerColumn =
      column + static_cast<int>(prompt.size() + kYesNoSuffix.size()) + kAnswerGap;
  const ScreenPlace answer = PlaceOnScreen(row, answerColumn);

  std::string question(prompt);
  question += kYesNoSuffix;
  PrintAt(in.con, question, row, column, 0);
  SetCursor(in.con, answer.row, answer.col, 1);

  std::string letter;
  do {
    letter = AsciiUpper(WaitChar(in.con));
  } while (letter != "Y" && letter != "N");

  PrintAt(in.con, letter, answer.row, answer.col, 0);
  result = letter == "Y" ? -1 : 0;
}

}  // namespace krx::install
