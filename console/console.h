// The text console both programs draw on: the 25 x 80 grid of cells, the backend that shows it
// and supplies keys, time and the bell, and the operations on cells, cursor, keyboard buffer,
// ticks and tones.
//
// Every operation works on one Console record; the backend only presents the grid and supplies
// keys and time, so the programs run the same on a terminal and in memory under test.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace krx {

// The grid: 25 x 80 cells of (code page 437 byte, attribute byte), and the cursor.
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenCols;

// Attributes the console itself uses: grey on black for clearing and teletype output.
inline constexpr uint8_t kTextAttr = 7;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = kTextAttr;
  bool operator==(const Cell&) const = default;
};

struct CursorState {
  int row = 1;  // 1..25
  int col = 1;  // 1..80
  bool visible = true;
  bool operator==(const CursorState&) const = default;
};

// Cells in row-major order; cell (row, col) is index (row - 1) * 80 + (col - 1).
struct Screen {
  std::array<Cell, kScreenCells> cells{};
  CursorState cursor;

  Cell& at(int row, int col) { return cells[(row - 1) * kScreenCols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells[(row - 1) * kScreenCols + (col - 1)]; }
};

using Nanos = std::chrono::nanoseconds;

// Thrown out of any wait when the user asked the program to end (Ctrl+C, SIGINT, SIGTERM,
// SIGHUP): the program unwinds, restores the terminal and exits with 128 + signal.
struct Interrupted {
  int signal;
};

// What a console needs from the outside world: a place to show the grid, keys, a clock and a bell.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Show the grid and the cursor. Called before every wait and at exit; cheap when little changed.
  virtual void Present(const Screen& screen) = 0;

  // True when only the monochrome adapter's attributes can be shown.
  virtual bool Monochrome() const = 0;

  // Waits up to `timeout` (negative: without limit, zero: only looks) for keys and appends every
  // key that has arrived to `buffer`. Returns early as soon as at least one key was appended.
  virtual void ReadKeys(std::deque<PcKey>& buffer, Nanos timeout) = 0;
  // As ReadKeys, but returns as well once `fd` is ready for `events` (poll(2) flags; fd -1
  // watches nothing): a program waiting on a device keeps answering the keyboard.
  virtual void ReadKeysOrDevice(std::deque<PcKey>& buffer, Nanos timeout, int fd, short events) = 0;

  // Monotonic time since an arbitrary start.
  virtual Nanos Now() = 0;

  // Starts an audible signal; returns at once.
  virtual void Bell() = 0;
};

struct KeyEvent {
  int16_t scanCode = 0;
  int16_t charCode = 0;
};

enum class ScreenMemory { ColourText, Monochrome, Graphics };

struct DisplayInfo {
  int16_t videoMode = 3;
  int16_t columns = kScreenCols;
  int16_t rows = kScreenRows;
  ScreenMemory screenMemory = ScreenMemory::ColourText;
  bool retraceWait = false;
};

// The rectangle, style and attributes of the next box or slide; fields keep their values
// between calls.
struct BoxParams {
  int16_t topRow = 1;
  int16_t leftColumn = 1;
  int16_t bottomRow = 1;
  int16_t rightColumn = 1;
  int16_t style = 0;
  int16_t frameAttr = 0;
  int16_t shadowAttr = 0;
  int16_t shadowDirection = 0;  // 0 lower right, 1 lower left, 2 upper right, 3 upper left
  int16_t fillAttr = 0;
  int16_t slideFillChar = 0;
  int16_t shadowWidth = 0;
  int16_t shadowHeight = 0;
  int16_t slideAmount = 0;
};

struct ConsoleSettings {
  KeyEvent keyEvent;
  DisplayInfo displayInfo;
  BoxParams boxParams;
};

struct Console {
  explicit Console(ConsoleBackend& backend) : backend(&backend) {}

  ConsoleBackend* backend;
  Screen screen;
  ConsoleSettings settings;
  std::deque<PcKey> keyboard;  // keys typed and not yet taken
  Nanos toneEnd{0};            // when the tone now sounding stops
  bool wrapPending = false;    // teletype output reached column 80; the next byte starts a row
};

// Clock ticks of the PC timer: 18.2065 a second.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

void InitConsole(Console& con);

void PrintAt(Console& con, std::string_view text, int row, int col, int attr);
void ClearScreen(Console& con);
// Each item given is applied; row 1..25, column 1..80, visible 0 hidden / 1 shown.
void SetCursor(Console& con, std::optional<int> row, std::optional<int> col,
               std::optional<int> visible = std::nullopt);
void PrintText(Console& con, std::string_view text, bool endLine);

void ReadKeyEvent(Console& con, std::string& keyText);
std::string TakeKey(Console& con);
std::string WaitChar(Console& con);
// Waits until a key is in the keyboard buffer, without taking it (ReadKeyEvent only looks).
void WaitForKey(Console& con);
// Waits until a key is in the keyboard buffer (without taking it), `fd` is ready for `events`
// (poll(2) flags; fd -1 watches nothing) or `timeout` has passed (negative: no limit).
void WaitForKeyOrDevice(Console& con, int fd, short events, Nanos timeout);
void Tone(Console& con, int frequency, double ticks);
void WaitTicks(Console& con, int count);

// Shows the grid now (before a wait, and when a program ends).
void Present(Console& con);

// For long work between waits: shows the grid and takes in keys typed meanwhile, without
// waiting; a request to end the program (Interrupted) is raised here.
void Refresh(Console& con);

// How a program's run on the console ended: its exit status, what the screen could not say, and
// what to tell the user on standard output; both are printed once the terminal is given back.
struct ProgramEnding {
  int status = 0;
  std::vector<std::string> messages = {};  // for standard error
  std::vector<std::string> output = {};    // for standard output, after them
};

}  // namespace krx
