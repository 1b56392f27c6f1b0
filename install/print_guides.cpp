// Printing the user's guides from the completion screen: the questions, the pause on Esc, the
// printer check that lets the user retry or give up, and the plain characters sent to a printer
// without line drawing.
#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "console/boxes.h"
#include "console/console.h"
#include "dos/read_only_file.h"
#include "dos/text_lines.h"
#include "install/detail/shared.h"
#include "install/detail/steps.h"
#include "install/installer.h"

namespace krx::install {

// The plain-ASCII stand-ins for line-drawing characters on printers without them.
namespace {

// Checked in this order; the first list holding a code decides.
constexpr std::array<unsigned char, 8> kHyphenCodes{183, 189, 191, 192, 193, 196, 217, 218};
constexpr std::array<unsigned char, 10> kEqualsCodes{184, 187, 188, 190, 200,
                                                     201, 202, 205, 212, 213};
// The remaining line pieces; 196 and 205 inside this span were taken by the lists above.
constexpr unsigned char kFirstLineCode = 179;
constexpr unsigned char kLastLineCode = 216;

}  // namespace

char PlainPrintChar(unsigned char code) {
  if (code < 128) return static_cast<char>(code);
  if (std::ranges::find(kHyphenCodes, code) != kHyphenCodes.end()) return '-';
  if (std::ranges::find(kEqualsCodes, code) != kEqualsCodes.end()) return '=';
  if (code >= kFirstLineCode && code <= kLastLineCode) return '|';
  return ' ';
}

std::string PlainPrintLine(std::string_view line) {
  std::string plain(line);
  for (char& ch : plain) ch = PlainPrintChar(static_cast<unsigned char>(ch));
  return plain;
}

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

// The printer error handler: Esc ends the program, saying on standard error what failed (the
// screen cannot), any other key lets the failed operation be tried again, and what failed is
// noted for standard error all the same.
void CheckPrinter(Installer& in, int messageRow, std::string_view failure) {
  Tone(in.con, kPrinterToneHz, kPrinterToneTicks);
  PrintAt(in.con, kCheckPrinter, messageRow, kTextColumn, 0);
  ShowCursorAfter(in, messageRow, kCheckPrinter, 0);
  if (WaitChar(in.con) == KeyText(keys::Esc)) {
    throw ProgramEnd{kExitPrinterAbandoned, "printing given up: " + std::string(failure)};
  }
  in.printerRetries.emplace_back(failure);
}

// Carries out one operation on a guide until it succeeds, checking the printer after each
// failure.
void UntilDone(Installer& in, int messageRow, const dos::DirEntry& guide, auto&& operation) {
  while (!operation()) CheckPrinter(in, messageRow, "cannot read " + Cp437ToUtf8(guide.name));
}

// Esc while printing: true when the user then chooses to stop this guide.
bool StopAsked(Installer& in, int messageRow) {
  PrintAt(in.con, kPausing, messageRow, kTextColumn, 0);
  ShowCursorAfter(in, messageRow, kPausing, 0);
  return IsYes(WaitChar(in.con));
}

// While the printer cannot go on, the user is still answered: Esc asks whether to stop the
// guide, other keys are thrown away, and Ctrl+C or a signal ends the program.
dos::PrinterWait AnsweringWait(Installer& in, int messageRow) {
  return [&in, messageRow](int fd, short events, std::chrono::milliseconds timeout) {
    WaitForKeyOrDevice(in.con, fd, events, timeout);
    return !(TakeKey(in.con) == KeyText(keys::Esc) && StopAsked(in, messageRow));
  };
}

// Sends bytes of a guide; a failure the printer can take up where it failed is tried again after
// the printer check. Never gives kFailed.
dos::PrintResult SendChecked(Installer& in, dos::Printer& printer, std::string_view bytes,
                             const dos::PrinterWait& wait, int messageRow) {
  dos::PrintResult result;
  while ((result = printer.Send(bytes, wait)) == dos::PrintOutcome::kFailed) {
    CheckPrinter(in, messageRow, result.failure);
  }
  return result;
}

// Sends one guide as one job on a new page, line by line, translated when the printer lacks
// graphics: kDone when it was printed, kStopped when the user stopped it, kJobLost when the
// printer lost it.
dos::PrintResult SendGuide(Installer& in, dos::Printer& printer, const dos::DirEntry& guide,
                           bool graphics, int row, const dos::PrinterWait& wait) {
  const int messageRow = row + 1;
  if (dos::PrintResult result = SendChecked(in, printer, kNewPage, wait, messageRow);
      result != dos::PrintOutcome::kDone) {
    return result;
  }
  PrintAt(in.con,
          std::string(kPrintingStart) + guide.name + std::string(kPrintingEnd) +
              std::string(kPrintingPadding, ' '),
          row, kTextColumn, 0);
  SetCursor(in.con, std::nullopt, std::nullopt, 0);

  std::shared_ptr<const dos::ReadOnlyFile> file;
  UntilDone(in, messageRow, guide, [&] { return (file = in.dos.OpenFile(guide)) != nullptr; });
  dos::TextLines text(file);
  std::string line;
  for (;;) {
    dos::TextLines::Next next = dos::TextLines::Next::kEnd;
    UntilDone(in, messageRow, guide,
              [&] { return (next = text.ReadLine(line)) != dos::TextLines::Next::kFailed; });
    if (next == dos::TextLines::Next::kEnd) return printer.EndJob(wait);
    if (!graphics) line = PlainPrintLine(line);
    line += kLineEnd;
    if (dos::PrintResult result = SendChecked(in, printer, line, wait, messageRow);
        result != dos::PrintOutcome::kDone) {
      return result;
    }
    if (TakeKey(in.con) == KeyText(keys::Esc) && StopAsked(in, messageRow)) {
      printer.Abandon();
      return {dos::PrintOutcome::kStopped};
    }
  }
}

// Prints one guide. A printer that lost it (a command that died, or failed after taking it all)
// gets it again, whole, once the user has checked the printer.
void PrintGuide(Installer& in, dos::Printer& printer, const dos::DirEntry& guide, bool graphics,
                int row) {
  const int messageRow = row + 1;
  const dos::PrinterWait wait = AnsweringWait(in, messageRow);
  dos::PrintResult result;
  while ((result = SendGuide(in, printer, guide, graphics, row, wait)) ==
         dos::PrintOutcome::kJobLost) {
    CheckPrinter(in, messageRow, result.failure);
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
