// The text console both programs draw on: cells, cursor, keyboard buffer, ticks and tones.
//
// Every operation works on one Console record; the backend only presents the grid and supplies
// keys and time, so the programs run the same on a terminal and in memory under test.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/screen.h"

namespace krx {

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

// The key text of a key: its character, or character 0 followed by the scan code.
std::string KeyText(PcKey key);

// Shows the grid now (before a wait, and when a program ends).
void Present(Console& con);

// For long work between waits: shows the grid and takes in keys typed meanwhile, without
// waiting; a request to end the program (Interrupted) is raised here.
void Refresh(Console& con);

}  // namespace krx
