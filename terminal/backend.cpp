// The terminal backend: start-up checks, presenting the grid, the key wait and giving back.
#include "terminal/backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include "base/cp437.h"
#include "base/descriptor.h"
#include "terminal/paint.h"
#include "terminal/signals.h"

namespace krx {
namespace {

constexpr std::string_view kTooSmallNotice = "Terminal too small: 80 x 25 needed";

struct TerminalSize {
  int rows;
  int cols;
};

// The size the kernel knows for the terminal on standard output; nullopt when it knows none.
std::optional<TerminalSize> SizeOfTerminal() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return std::nullopt;
  }
  return TerminalSize{size.ws_row, size.ws_col};
}

bool TooSmall(TerminalSize size) { return size.rows < kScreenRows || size.cols < kScreenCols; }

// Short enough to stay on one line of an 80-column terminal with the program's name in front.
std::string TooSmallMessage(TerminalSize size) {
  return "Terminal too small (" + std::to_string(size.cols) + " x " + std::to_string(size.rows) +
         "): 80 columns and 25 rows needed.";
}

bool HasString(const char* capability) {
  const char* value = tigetstr(capability);
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

// Why the terminal type cannot carry a full screen, looked up without writing to the terminal;
// empty when it can. Every screen needs the cursor placed anywhere and the screen cleared, which
// a dumb or hardcopy terminal cannot do.
std::string TerminalTypeProblem() {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') return "The terminal type is not known: TERM is not set.";
  const std::string quoted = std::string("\"").append(type).append("\"");
  int found = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &found) != OK)
    return "Unknown terminal type " + quoted + ".";
  const bool usable = HasString("cup") && HasString("clear") && tigetflag("hc") <= 0;
  del_curterm(cur_term);
  if (!usable) return "Terminal type " + quoted + " cannot place the cursor or clear the screen.";
  return {};
}

// The glyphs need a locale that can encode them: the environment's, except that the plain C
// locale (no locale set at all, as under ssh or env -i) is taken as UTF-8, like Python's C
// locale coercion does, since terminals today are.
void UseCharacterLocale() {
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968")
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool NoColourWanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// Sets up the colour pairs and says how many colours the terminal shows.
ColourDepth StartColours() {
  if (NoColourWanted() || !has_colors() || start_color() != OK || COLORS < 8) {
    return ColourDepth::Monochrome;
  }
  // Outside the grid the terminal keeps its own colours, and the way out leaves them as well.
  use_default_colors();
  const ColourDepth depth = COLORS >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
  const int foregrounds = depth == ColourDepth::Sixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < foregrounds; ++fg) {
      const int pair = 1 + fg + bg * foregrounds;
      if (pair < COLOR_PAIRS)
        init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
    }
  }
  return depth;
}

// The pair StartColours made for the colours; pair 0 (the terminal's default colours) when the
// terminal has too few pairs, which with 8 colours and 64 pairs is grey on grey only.
short PairOf(const TerminalStyle& style, ColourDepth depth) {
  if (depth == ColourDepth::Monochrome) return 0;
  const int foregrounds = depth == ColourDepth::Sixteen ? 16 : 8;
  const int pair = 1 + style.fg + style.bg * foregrounds;
  return pair < COLOR_PAIRS ? static_cast<short>(pair) : 0;
}

attr_t VideoAttributes(const TerminalStyle& style) {
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.blink) attrs |= A_BLINK;
  if (style.underline) attrs |= A_UNDERLINE;
  if (style.reverse) attrs |= A_REVERSE;
  return attrs;
}

TerminalBackend* activeBackend = nullptr;
std::terminate_handler previousTerminate = nullptr;

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::Open(std::string& error) {
  if (!isatty(STDIN_FILENO)) {
    error = "Standard input is not a terminal.";
    return nullptr;
  }
  if (!isatty(STDOUT_FILENO)) {
    error = "Standard output is not a terminal.";
    return nullptr;
  }
  if (const auto size = SizeOfTerminal(); size && TooSmall(*size)) {
    error = TooSmallMessage(*size);
    return nullptr;
  }
  UseCharacterLocale();
  use_tioctl(TRUE);  // the size comes from the terminal itself, not from LINES and COLUMNS
  error = TerminalTypeProblem();
  if (!error.empty()) return nullptr;
  if (!StartSignalWatch()) {
    error = "Cannot watch for signals.";
    return nullptr;
  }
  ::screen* term = newterm(nullptr, stdout, stdin);
  if (term == nullptr) {
    StopSignalWatch();
    error = "Cannot set the terminal up.";
    return nullptr;
  }
  // Without a size from the kernel, the terminal description's counts.
  if (LINES < kScreenRows || COLS < kScreenCols) {
    error = TooSmallMessage(TerminalSize{LINES, COLS});
    endwin();
    delscreen(term);
    StopSignalWatch();
    return nullptr;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // never cut a screen update short because keys are waiting
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend(term, StartColours()));

  static const bool registered = [] { return std::atexit(&TerminalBackend::CloseActive) == 0; }();
  (void)registered;
  activeBackend = backend.get();
  previousTerminate = std::set_terminate([] {
    CloseActive();
    if (previousTerminate) previousTerminate();
    std::abort();
  });
  return backend;
}

Nanos TerminalBackend::EscDelayOf(const char* setting) {
  if (setting == nullptr) return kDefaultEscDelay;
  char* end = nullptr;
  errno = 0;
  const long ms = std::strtol(setting, &end, 0);
  if (end == setting || *end != '\0' || errno == ERANGE || ms < 0 || ms > INT_MAX)
    return kDefaultEscDelay;
  return std::chrono::milliseconds(ms);
}

TerminalBackend::TerminalBackend(::screen* term, ColourDepth depth)
    : term_(term), depth_(depth), escDelay_(EscDelayOf(std::getenv("ESCDELAY"))) {
  const char* smcup = tigetstr("smcup");
  alternateScreen_ = smcup != nullptr && smcup != reinterpret_cast<const char*>(-1) && *smcup;
}

TerminalBackend::~TerminalBackend() { Close(latest_); }

void TerminalBackend::CloseActive() {
  if (activeBackend != nullptr) activeBackend->Close(activeBackend->latest_);
}

void TerminalBackend::DrawCell(int row, int col, const Cell& cell) {
  const TerminalStyle style = StyleOfAttr(cell.attr, depth_);
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437Glyph(cell.ch)), L'\0'};
  cchar_t shown;
  setcchar(&shown, text, VideoAttributes(style), PairOf(style, depth_), nullptr);
  mvadd_wch(row - 1, col - 1, &shown);
}

void TerminalBackend::ShowCursor(bool shown) {
  if (cursorShown_ == shown) return;
  curs_set(shown ? 1 : 0);
  cursorShown_ = shown;
}

void TerminalBackend::Present(const Screen& screen) {
  latest_ = screen;
  if (closed_ || tooSmall_) return;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = screen.at(row, col);
      if (redrawAll_ || cell != drawn_.at(row, col)) DrawCell(row, col, cell);
    }
  }
  drawn_ = screen;
  redrawAll_ = false;
  move(screen.cursor.row - 1, screen.cursor.col - 1);
  ShowCursor(screen.cursor.visible);
  refresh();
}

void TerminalBackend::Repaint() {
  if (const auto size = SizeOfTerminal()) {
    resizeterm(size->rows, size->cols);
    tooSmall_ = TooSmall(*size);
  }
  redrawAll_ = true;
  erase();
  clearok(stdscr, TRUE);  // after a resize or a suspend the terminal's contents are anyone's guess
  if (tooSmall_) {
    mvaddnstr(0, 0, kTooSmallNotice.data(),
              std::min(COLS, static_cast<int>(kTooSmallNotice.size())));
    ShowCursor(false);
    refresh();
  } else {
    Present(latest_);
  }
}

// As other full-screen programs do: the terminal as the shell needs it while the job is stopped,
// and on its return everything drawn again, since the shell has written over the screen.
void TerminalBackend::Suspend() {
  endwin();
  std::fflush(stdout);
  StopJob();
  cursorShown_.reset();  // endwin showed the cursor
  Repaint();
}

void TerminalBackend::AnswerSignals() {
  DrainSignalWake();
  if (const int signal = EndingSignal(); signal != 0) throw Interrupted{signal};
  const bool signalled = TakeSuspendSignal();
  if (decoder_.TakeSuspend() || signalled) Suspend();
  if (TakeResizeSignal()) Repaint();
}

bool TerminalBackend::DeliverKeys(std::deque<PcKey>& buffer) {
  if (tooSmall_) return false;  // the program waits until its screen can be seen again
  const size_t before = buffer.size();
  decoder_.TakeKeys(buffer);
  return buffer.size() > before;
}

bool TerminalBackend::WaitForInput(std::optional<Nanos> wait, int deviceFd, short deviceEvents) {
  pollfd fds[3] = {
      {STDIN_FILENO, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}, {deviceFd, deviceEvents, 0}};
  int waitMs = -1;
  if (wait) waitMs = static_cast<int>((wait->count() + 999'999) / 1'000'000);
  if (poll(fds, 3, waitMs) <= 0) return false;  // timed out, or a signal: the caller looks again
  if (fds[2].revents != 0) return true;
  if (fds[0].revents & POLLIN) {
    char bytes[256];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<size_t>(got)));
      lastByteTime_ = Now();
      return false;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    throw Interrupted{SIGHUP};  // end of input: the terminal has gone
  }
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw Interrupted{SIGHUP};
  return false;
}

void TerminalBackend::ReadKeys(std::deque<PcKey>& buffer, Nanos timeout) {
  ReadKeysOrDevice(buffer, timeout, -1, 0);
}

void TerminalBackend::ReadKeysOrDevice(std::deque<PcKey>& buffer, Nanos timeout, int fd,
                                       short events) {
  const bool forever = timeout < Nanos(0);
  const Nanos deadline = Now() + std::max(timeout, Nanos(0));
  for (bool first = true;; first = false) {
    AnswerSignals();
    if (decoder_.Waiting() && Now() - lastByteTime_ >= escDelay_) decoder_.EscTimeout();
    if (decoder_.Interrupted()) throw Interrupted{SIGINT};
    if (DeliverKeys(buffer)) return;
    const Nanos now = Now();
    if (!first && !forever && now >= deadline) return;
    std::optional<Nanos> wait;
    if (!forever) wait = std::max(deadline - now, Nanos(0));
    if (decoder_.Waiting()) {
      const Nanos escLeft = std::max(lastByteTime_ + escDelay_ - now, Nanos(0));
      wait = wait ? std::min(*wait, escLeft) : escLeft;
    }
    if (WaitForInput(wait, fd, events)) return;
  }
}

Nanos TerminalBackend::Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + Nanos(now.tv_nsec);
}

void TerminalBackend::Bell() { beep(); }

// Without an alternate screen the grid is still on the terminal: only the cursor moves below it.
std::string TerminalBackend::CursorBelowInPlace(const Screen& finalScreen) const {
  const char* address = tigetstr("cup");
  const auto rows = RowsToKeep(finalScreen);
  if (!rows) return TerminalBytes(tiparm(address, 0, 0));
  return TerminalBytes(tiparm(address, rows->last - 1, 0)) + "\r\n";
}

void TerminalBackend::Close(const Screen& finalScreen) {
  if (closed_) return;
  Present(finalScreen);  // without an alternate screen this is what stays; with one, it is brief
  closed_ = true;
  if (activeBackend == this) {
    activeBackend = nullptr;
    std::set_terminate(previousTerminate);
  }
  endwin();
  const std::string text = alternateScreen_
                               ? RepaintText(finalScreen, depth_, PaintCodesOfTerminal(COLS))
                               : CursorBelowInPlace(finalScreen);
  delscreen(term_);
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, text);  // a terminal that is gone shows nothing more; nothing to do
  StopSignalWatch();
}

}  // namespace krx
