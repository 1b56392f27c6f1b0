// The console shown on a real terminal: the grid through ncursesw, keys read from the terminal.
//
// A program uses it like this (terminal/program_entry.h does it for both programs; the messages
// of Open are one line, without a program name):
//
//   std::string error;
//   std::unique_ptr<TerminalBackend> backend = TerminalBackend::Open(error);
//   if (!backend) { std::cerr << "VIEW-KRX: " << error << '\n'; return 1; }
//   Console con(*backend);
//   int status = 0;
//   try { ...run the program...; }
//   catch (const Interrupted& stop) { status = 128 + stop.signal; }
//   ...other catches set their status...
//   backend->Close(con.screen);  // on every path, before anything else is printed
//   return status;
//
// Open sets LC_CTYPE from the environment, taking the plain C locale as C.UTF-8 (the glyphs are
// written as wide characters and need an encoding that has them). The grid sits at the top left
// of the terminal. Ctrl+C, SIGINT, SIGTERM and SIGHUP make the next key wait throw Interrupted;
// Ctrl+Z and SIGTSTP there give the terminal back and stop the job until the shell continues it,
// then the screen is drawn again; a resize repaints, and while the terminal is smaller than
// 80 x 25 a short notice is shown instead and keys typed wait until it is large enough again. If
// the program ends without Close (an exit() or std::terminate), the terminal is still restored.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "terminal/key_decoder.h"
#include "terminal/paint.h"

struct screen;  // ncurses's SCREEN

namespace krx {

class TerminalBackend : public ConsoleBackend {
 public:
  // How long a lone ESC waits for the rest of a sequence before it counts as the Esc key, when
  // ESCDELAY does not say: long enough for a sequence that a remote link splits.
  static constexpr Nanos kDefaultEscDelay = std::chrono::milliseconds(100);

  // The ESC delay that an ESCDELAY setting (null when unset) gives, read as ncurses reads it: a
  // whole number of milliseconds, 0 or more, in C's notation (decimal, 0x hex, 0 octal); a
  // setting that is not such a number in full is passed over for the default.
  static Nanos EscDelayOf(const char* setting);

  // Takes over the terminal; nullptr with a one-line message in `error` when standard input or
  // output is not a terminal, the terminal is smaller than 80 x 25, or its type is unknown or
  // cannot place the cursor and clear the screen. The terminal is not touched then.
  static std::unique_ptr<TerminalBackend> Open(std::string& error);

  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const Screen& screen) override;
  bool Monochrome() const override { return depth_ == ColourDepth::Monochrome; }
  void ReadKeys(std::deque<PcKey>& buffer, Nanos timeout) override;
  void ReadKeysOrDevice(std::deque<PcKey>& buffer, Nanos timeout, int fd, short events) override;
  Nanos Now() override;
  void Bell() override;

  // Gives the terminal back: restores its modes, leaves the full-screen mode, draws
  // `finalScreen` again on the normal screen (without its blank rows at the top and bottom) and
  // puts the cursor at the start of the line below it. Only the first call acts; the
  // destructor calls it with the last screen presented.
  void Close(const Screen& finalScreen);

 private:
  TerminalBackend(::screen* term, ColourDepth depth);

  void DrawCell(int row, int col, const Cell& cell);
  void ShowCursor(bool shown);
  void AnswerSignals();
  void Repaint();
  void Suspend();
  bool DeliverKeys(std::deque<PcKey>& buffer);
  // Waits for key bytes, a signal or the device; true when the device is ready.
  bool WaitForInput(std::optional<Nanos> wait, int deviceFd, short deviceEvents);
  std::string CursorBelowInPlace(const Screen& finalScreen) const;
  static void CloseActive();

  ::screen* term_;
  ColourDepth depth_;
  bool alternateScreen_;
  KeyDecoder decoder_;
  Nanos escDelay_;
  Nanos lastByteTime_{0};
  Screen latest_;  // the last screen given to Present
  Screen drawn_;   // what the terminal shows, when !redrawAll_
  bool redrawAll_ = true;
  bool tooSmall_ = false;
  std::optional<bool> cursorShown_;
  bool closed_ = false;
};

}  // namespace krx
