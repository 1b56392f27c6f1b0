// The console's cell writer, cursor, teletype output, keyboard buffer, ticks and tones.
#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace krx {
namespace {

bool WriteCell(Console& con, int index, uint8_t ch, int attr) {
  if (index < 0 || index >= kScreenCells) return false;
  Cell& cell = con.screen.cells[index];
  cell.ch = ch;
  // An attribute whose low byte is 0 keeps the cell's attribute and changes only the character;
  // indexes off the grid are ignored.
  if ((attr & 0xFF) != 0) cell.attr = static_cast<uint8_t>(attr);
  return true;
}

void ScrollUp(Screen& screen) {
  std::copy(screen.cells.begin() + kScreenCols, screen.cells.end(), screen.cells.begin());
  std::fill(screen.cells.end() - kScreenCols, screen.cells.end(), Cell{' ', kTextAttr});
}

// Moves the teletype cursor to column 1 of the next row, scrolling at the bottom.
void NewLine(Console& con) {
  con.wrapPending = false;
  con.screen.cursor.col = 1;
  if (con.screen.cursor.row == kScreenRows) {
    ScrollUp(con.screen);
  } else {
    ++con.screen.cursor.row;
  }
}

int64_t TickAt(Nanos time) {
  return static_cast<int64_t>(
      std::floor(static_cast<double>(time.count()) * kTicksPerSecond / 1e9));
}

Nanos TimeOfTick(int64_t tick) {
  return Nanos(static_cast<int64_t>(std::ceil(static_cast<double>(tick) * 1e9 / kTicksPerSecond)));
}

// Keeps the keyboard buffer filling while time passes, until `until`.
void WaitUntil(Console& con, Nanos until) {
  Present(con);
  // ReadKeys returns as soon as a key arrives, so this loops until the deadline; the keys stay
  // buffered for later reads.
  for (Nanos now = con.backend->Now(); now < until; now = con.backend->Now()) {
    con.backend->ReadKeys(con.keyboard, until - now);
  }
}

void PollKeys(Console& con) { con.backend->ReadKeys(con.keyboard, Nanos(0)); }

}  // namespace

void WaitForKey(Console& con) {
  Present(con);
  while (con.keyboard.empty()) con.backend->ReadKeys(con.keyboard, Nanos(-1));
}

void WaitForKeyOrDevice(Console& con, int fd, short events, Nanos timeout) {
  Present(con);
  // A key already buffered returns at once. Otherwise there is one backend wait, which may end on
  // the device, the timeout or a key.
  if (con.keyboard.empty()) con.backend->ReadKeysOrDevice(con.keyboard, timeout, fd, events);
}

void InitConsole(Console& con) {
  DisplayInfo& display = con.settings.displayInfo;
  const bool mono = con.backend->Monochrome();
  display.videoMode = mono ? 7 : 3;
  display.columns = kScreenCols;
  display.rows = kScreenRows;
  display.screenMemory = mono ? ScreenMemory::Monochrome : ScreenMemory::ColourText;
  display.retraceWait = false;

  BoxParams& box = con.settings.boxParams;
  box.shadowDirection = 0;
  box.shadowWidth = 2;
  box.shadowHeight = 1;
}

void PrintAt(Console& con, std::string_view text, int row, int col, int attr) {
  int index = (row - 1) * kScreenCols + (col - 1);
  // Text runs on past column 80 into the next row; bytes beyond the last cell are dropped.
  for (unsigned char ch : text) WriteCell(con, index++, ch, attr);
}

void ClearScreen(Console& con) {
  con.screen.cells.fill(Cell{' ', kTextAttr});
  con.screen.cursor.row = 1;
  con.screen.cursor.col = 1;
  con.wrapPending = false;
}

void SetCursor(Console& con, std::optional<int> row, std::optional<int> col,
               std::optional<int> visible) {
  CursorState& cursor = con.screen.cursor;
  if (row) cursor.row = std::clamp(*row, 1, kScreenRows);
  if (col) cursor.col = std::clamp(*col, 1, kScreenCols);
  if (visible) cursor.visible = *visible != 0;
  // Moving the cursor cancels a pending wrap; changing only visibility keeps it.
  if (row || col) con.wrapPending = false;
}

void PrintText(Console& con, std::string_view text, bool endLine) {
  CursorState& cursor = con.screen.cursor;
  for (unsigned char ch : text) {
    // The row break waits for the next byte, so filling column 80 of row 25 scrolls only once more
    // text or an end of line follows, and an end of line after a full row breaks only once.
    if (con.wrapPending) NewLine(con);
    // Every byte, control codes included, is stored as a glyph with the default attribute.
    con.screen.at(cursor.row, cursor.col) = Cell{ch, kTextAttr};
    if (cursor.col == kScreenCols) {
      con.wrapPending = true;
    } else {
      ++cursor.col;
    }
  }
  if (endLine) NewLine(con);
}

void ReadKeyEvent(Console& con, std::string& keyText) {
  KeyEvent& event = con.settings.keyEvent;
  event = KeyEvent{};
  keyText.clear();
  PollKeys(con);
  if (con.keyboard.empty()) return;
  const PcKey next = con.keyboard.front();
  event.scanCode = next.scan;
  // Character 224 is reported as 0, and a key with neither code is reported as Scroll Lock; the
  // key text still comes from the key as buffered.
  event.charCode = next.ch == 224 ? 0 : next.ch;
  if (event.scanCode == 0 && event.charCode == 0) event.scanCode = scan::ScrollLock;
  if (event.scanCode > 0 || event.charCode > 0) keyText = TakeKey(con);
  // Keypad Enter with character 13 reads as the main Enter; with character 10 it keeps its own
  // scan code.
  if (event.scanCode == scan::KeypadEnter && event.charCode == 13) event.scanCode = scan::Enter;
}

std::string TakeKey(Console& con) {
  PollKeys(con);
  if (con.keyboard.empty()) return {};
  const PcKey key = con.keyboard.front();
  con.keyboard.pop_front();
  return KeyText(key);
}

std::string WaitChar(Console& con) {
  WaitForKey(con);
  const PcKey key = con.keyboard.front();
  con.keyboard.pop_front();
  // Only the character code is returned, so an extended key gives byte 0.
  return std::string(1, static_cast<char>(key.ch));
}

void Tone(Console& con, int /*frequency*/, double ticks) {
  // Waits out the tone still sounding, so tones in a row follow one another; the frequency is not
  // used.
  WaitUntil(con, con.toneEnd);
  con.backend->Bell();
  // Negative lengths count as 0; 9.1 ticks is about 0.5 s.
  const auto length = Nanos(static_cast<int64_t>(std::max(0.0, ticks) * 1e9 / kTicksPerSecond));
  con.toneEnd = con.backend->Now() + length;
}

void WaitTicks(Console& con, int count) {
  count = std::abs(count);
  if (count == 0) return;
  // The tick is rounded down and its start rounded up, so this waits to a tick boundary rather
  // than a full tick length: at 100 ms (tick 1), one tick ends at about 109.85 ms.
  WaitUntil(con, TimeOfTick(TickAt(con.backend->Now()) + count));
}

void Present(Console& con) { con.backend->Present(con.screen); }

void Refresh(Console& con) {
  Present(con);
  PollKeys(con);
}

}  // namespace krx
