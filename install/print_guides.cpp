// Printing the user's guides from the completion screen: the questions, the pause on Esc and the
// printer check that lets the user retry or give up.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/boxes.h"
#include "console/console.h"
#include "dos/read_only_file.h"
#include "dos/text_lines.h"
#include "install/guide_translation.h"
#include "install/installer.h"
#include "install/installer_texts.h"
#include "install/screen_place.h"

namespace krx::install {
namespace {

constexpr std::string_view kGraphicsQuestion =
    "Does your printer support GRAPHICS characters (Y/N)?";
constexpr std::string_view kGuideQuestionStart = "Do you want to print User's Guide ";
constexpr std::string_view kPrintingStart = "Printing ";
constexpr std::string_view kPrintingEnd = "...  (Hit <Esc> to QUIT)";
constexpr int kPrintingPadding = 16;
constexpr std::string_view kPausing = "Pausing... Stop print (Y/N)?";
constexpr std::string_view kCheckPrinter = "Check Printer - hit any key";

constexpr std::string_view kNewPage = "\f\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEscKey = "\x1b";
constexpr int kPrinterToneHz = 500;
constexpr double kPrinterToneTicks = 1;

constexpr int kBoxLeft = 3, kBoxRight = 76, kBoxTop = 14, kBoxBottom = 23, kBoxStyle = 3;
constexpr int kBoxShadowAttr = 8;
constexpr int kTextColumn = 13;
constexpr int kFirstQuestionRow = 16;
// The box's last interior row: the seventh guide is offered here, and so is every later one,
// with its messages on the bottom edge below.
constexpr int kLastQuestionRow = kBoxBottom - 1;

bool IsYes(std::string_view key) { return key == "Y" || key == "y"; }

// The cursor one blank after a question, or right after a message, wrapping as the text does.
void ShowCursorAfter(Installer& in, int row, std::string_view text, int blanks) {
  const ScreenPlace place =
      PlaceOnScreen(row, kTextColumn + static_cast<int>(text.size()) + blanks);
  SetCursor(in.con, place.row, place.col, 1);
}

// Carries out one operation of the printing until it succeeds. After each failure the user is
// asked to check the printer: Esc ends the program, any other key tries the operation again.
void UntilDone(Installer& in, int messageRow, auto&& operation) {
  while (!operation()) {
    Tone(in.con, kPrinterToneHz, kPrinterToneTicks);
    PrintAt(in.con, kCheckPrinter, messageRow, kTextColumn, 0);
    ShowCursorAfter(in, messageRow, kCheckPrinter, 0);
    if (WaitChar(in.con) == kEscKey) throw ProgramEnd{kExitPrinterAbandoned};
  }
}

// Esc while printing: true when the user then chooses to stop this guide.
bool StopAsked(Installer& in, int messageRow) {
  PrintAt(in.con, kPausing, messageRow, kTextColumn, 0);
  ShowCursorAfter(in, messageRow, kPausing, 0);
  return IsYes(WaitChar(in.con));
}

// Sends one guide on a new page, line by line, translated when the printer lacks graphics.
void PrintGuide(Installer& in, dos::Printer& printer, const dos::DirEntry& guide, bool graphics,
                int row) {
  const int messageRow = row + 1;
  UntilDone(in, messageRow, [&] { return printer.Send(kNewPage); });
  PrintAt(in.con,
          std::string(kPrintingStart) + guide.name + std::string(kPrintingEnd) +
              std::string(kPrintingPadding, ' '),
          row, kTextColumn, 0);
  SetCursor(in.con, std::nullopt, std::nullopt, 0);

  std::shared_ptr<const dos::ReadOnlyFile> file;
  UntilDone(in, messageRow, [&] { return (file = in.dos.OpenFile(guide)) != nullptr; });
  dos::TextLines text(file);
  std::string line;
  for (;;) {
    dos::TextLines::Next next = dos::TextLines::Next::kEnd;
    UntilDone(in, messageRow,
              [&] { return (next = text.ReadLine(line)) != dos::TextLines::Next::kFailed; });
    if (next == dos::TextLines::Next::kEnd) return;
    if (!graphics) line = PlainPrintLine(line);
    line += kLineEnd;
    UntilDone(in, messageRow, [&] { return printer.Send(line); });
    if (TakeKey(in.con) == kEscKey && StopAsked(in, messageRow)) return;
  }
}

// More guides than the box has rows: the questions move up one row, making room on the last
// interior row, and the bottom edge is drawn again, so that the last guide's messages go just as
// they go when the next question is printed over them.
void ScrollGuideRows(Installer& in) {
  BoxParams& slide = in.con.settings.boxParams;
  slide.topRow = kFirstQuestionRow + 1;
  slide.bottomRow = kLastQuestionRow;
  slide.leftColumn = kBoxLeft + 1;
  slide.rightColumn = kBoxRight - 1;
  slide.slideAmount = 1;
  slide.slideFillChar = ' ';
  slide.fillAttr = in.HighlightAttr;
  SlideWindowUp(in.con);
  const char bottomEdge = static_cast<char>(BoxStyle(kBoxStyle)[6]);
  PrintAt(in.con, std::string(kBoxRight - kBoxLeft - 1, bottomEdge), kBoxBottom, kBoxLeft + 1, 0);
}

}  // namespace

void PrintGuides(Installer& in) {
  const std::unique_ptr<dos::Printer> printer = in.openPrinter();
  DrawBox(in.con, kBoxLeft, kBoxRight, kBoxTop, kBoxBottom, kBoxStyle, in.HighlightAttr,
          in.HighlightAttr, kBoxShadowAttr);
  PrintAt(in.con, kGraphicsQuestion, kFirstQuestionRow, kTextColumn, 0);
  SetCursor(in.con, kFirstQuestionRow,
            kTextColumn + static_cast<int>(kGraphicsQuestion.size()) + 1);
  const bool graphics = IsYes(WaitChar(in.con));

  int k = 0;
  for (const dos::DirEntry& guide : in.dos.Find(kGuidePattern, 0)) {
    const int row = std::min(kFirstQuestionRow + k, kLastQuestionRow);
    if (kFirstQuestionRow + k > kLastQuestionRow) ScrollGuideRows(in);
    const std::string question =
        std::string(kGuideQuestionStart) + guide.name + std::string(kYesNoSuffix);
    PrintAt(in.con, question, row, kTextColumn, 0);
    ShowCursorAfter(in, row, question, 1);
    if (IsYes(WaitChar(in.con))) PrintGuide(in, *printer, guide, graphics, row);
    ++k;
  }
}

}  // namespace krx::install
