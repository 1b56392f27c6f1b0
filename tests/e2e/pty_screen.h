// Runs a program in a pseudo-terminal and reads its screen back through a terminal emulator.
//
// The emulator (libvterm) plays an xterm with 256 colours and an alternate screen. Rows and
// columns are 1-based. Row() gives the row as CP437 bytes (each glyph mapped back to its byte),
// Attr() the PC attribute that the terminal backend's colours stand for (default colours read
// as grey on black). After the program has ended, the screen is what the user sees then: the
// normal screen with the program's final screen drawn again on it.
//
//   PtyOptions options;
//   options.argv = {ProgramPath("install")};
//   options.env = {{"KRX_DRIVE_C", driveC}};
//   options.cwd = distribution;
//   PtyScreen pty(options);
//   ASSERT_TRUE(pty.WaitForText(24, "not on A:")) << pty.Dump();
//   pty.Press(tty::Enter);
//   EXPECT_EQ(pty.WaitExit(), 1);
//
// A lone ESC counts as the Esc key only when nothing follows it within the ESC delay (100 ms, or
// what ESCDELAY in the options' environment says); bytes sent after Press(tty::Esc) wait until
// it has surely passed, but a test that sends more keys after Esc should first wait for the
// screen to show that Esc was taken.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"

struct VTerm;
struct VTermScreen;

namespace krx::test {

using namespace std::chrono_literals;

struct PtyOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  // Added to a clean environment of PATH, HOME=/nonexistent, TERM=xterm-256color and
  // LANG=C.UTF-8 (an entry here replaces one of those).
  std::map<std::string, std::string> env;
  std::filesystem::path cwd;  // empty: the test's own
  int rows = 25;
  int cols = 80;
};

// The path of a program the build made: $KRX_BIN_DIR/name.
std::filesystem::path ProgramPath(std::string_view name);

// Bytes an xterm sends for keys.
namespace tty {
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Tab = "\t";
inline constexpr std::string_view ShiftTab = "\x1b[Z";
inline constexpr std::string_view Backspace = "\x7f";
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view Left = "\x1b[D";
inline constexpr std::string_view Home = "\x1b[H";
inline constexpr std::string_view End = "\x1b[F";
inline constexpr std::string_view PgUp = "\x1b[5~";
inline constexpr std::string_view PgDn = "\x1b[6~";
inline constexpr std::string_view Ins = "\x1b[2~";
inline constexpr std::string_view Del = "\x1b[3~";
inline constexpr std::string_view F1 = "\x1bOP";
inline constexpr std::string_view F3 = "\x1bOR";
inline constexpr std::string_view CtrlC = "\x03";
}  // namespace tty

class PtyScreen {
 public:
  explicit PtyScreen(const PtyOptions& options);
  ~PtyScreen();  // kills the program if it still runs
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Raw bytes to the program, as typed.
  void Send(std::string_view bytes);
  // One key (a tty:: constant or a character); bytes sent after a lone Esc wait until a little
  // longer than the program's ESC delay has passed, so the next key is not taken as Alt+key.
  void Press(std::string_view key);

  // Reads the program's output until `done` holds or the time is up (or the program has ended
  // and said everything); true when `done` held, checked again once the output has paused for
  // 20 ms so that a screen is not judged half drawn.
  bool WaitUntil(const std::function<bool(const PtyScreen&)>& done,
                 std::chrono::milliseconds timeout = 10s);
  // Waits until `cp437` appears anywhere in the row.
  bool WaitForText(int row, std::string_view cp437, std::chrono::milliseconds timeout = 10s);
  // Waits until the program has ended; its exit status (128 + signal when a signal ended it), or
  // nullopt when it still runs after `timeout`.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout = 10s);

  std::string Row(int row) const;  // the row's CP437 bytes, as wide as the terminal
  uint8_t Attr(int row, int col) const;
  CursorState Cursor() const;
  bool AlternateScreen() const { return alternateScreen_; }
  // The program's full screen (the top left 25 x 80) as it was just before it left the
  // alternate screen, for checking a last screen by its own rows once the program has ended
  // (the cursor is not recorded); nullopt while it has not left it.
  const std::optional<Screen>& LastFullScreen() const { return lastFullScreen_; }
  // The terminal edits and echoes lines and Ctrl+C sends SIGINT: the modes a shell expects.
  bool LineMode() const;
  // Where `cp437` first appears (row, column), searching rows from the top.
  std::optional<std::pair<int, int>> Find(std::string_view cp437) const;
  // Every row without trailing blanks, numbered, for failure messages.
  std::string Dump() const;
  // Everything the program has written, raw.
  const std::string& Output() const { return output_; }

  // Resizes the terminal (the program gets SIGWINCH).
  void Resize(int rows, int cols);
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Sends a signal to the program.
  void Signal(int signal);
  // The program's process.
  int Pid() const { return pid_; }
  // True when the program has read every byte sent to it.
  bool InputTaken() const;

 private:
  void Pump(std::chrono::milliseconds wait);
  void Feed(std::string_view bytes);
  Cell CellAt(int row, int col) const;
  void Settle();
  void Reap(bool block);

  int master_ = -1;
  int pid_ = -1;
  std::optional<int> status_;
  bool drained_ = false;  // every byte the program wrote has been read
  std::optional<std::chrono::steady_clock::time_point> escSentAt_;  // a lone Esc, not yet followed
  std::chrono::nanoseconds escWait_;  // how long bytes after a lone Esc wait
  int rows_;
  int cols_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  bool alternateScreen_ = false;
  std::optional<Screen> lastFullScreen_;
  std::string output_;
};

// Runs a program with standard input from /dev/null and its output and errors into a pipe.
struct PipedRun {
  std::optional<int> status;  // nullopt: still running after 10 s, then killed
  std::string output;
};
PipedRun RunWithoutTerminal(const PtyOptions& options);

}  // namespace krx::test
