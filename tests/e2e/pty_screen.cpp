// A program in a pseudo-terminal, its output fed to libvterm and read back as CP437 cells.
#include "tests/e2e/pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "base/cp437.h"
#include "base/descriptor.h"
#include "terminal/backend.h"
#include "terminal/paint.h"

namespace krx::test {
namespace {

using Clock = std::chrono::steady_clock;

// The environment of the program: a clean minimal one plus the test's entries.
std::vector<std::string> Environment(const PtyOptions& options) {
  // A sorted map lets a test entry with the same name replace a default, and the list built from
  // it comes out ordered by name.
  std::map<std::string, std::string> env = {
      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
      {"HOME", "/nonexistent"},
      {"TERM", "xterm-256color"},
      {"LANG", "C.UTF-8"},
  };
  // For example, TERM=dumb in the options replaces the default TERM=xterm-256color, while
  // ESCDELAY, which has no default, is simply added.
  for (const auto& [name, value] : options.env) env[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers point into the strings' own buffers, so the vector of strings must outlive them and
// must not change meanwhile; the final nullptr ends the list, as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child after fork: goes to the folder and becomes the program.
[[noreturn]] void Exec(const PtyOptions& options, std::vector<std::string> argv,
                       std::vector<std::string> env) {
  // A folder that cannot be entered ends the child with 126 before the program starts, and a
  // failed execve ends it with 127, so the test can tell these apart from the program's own
  // statuses.
  if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
  const auto args = Pointers(argv);
  const auto vars = Pointers(env);
  // execve does not search PATH, so argv[0] must be a path to the program, as ProgramPath gives.
  execve(args[0], args.data(), vars.data());
  const std::string message = "cannot run " + argv[0] + "\n";
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
  _exit(127);
}

// A normal exit gives its own status, and a signal gives 128 plus its number (SIGKILL, 9, gives
// 137); any other wait status gives -1.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

// Only an indexed colour yields a number; the default colour and direct RGB colours both read as
// -1.
int ColourNumber(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -1;
}

// Twice the program's ESC delay and a little more: time for a slow start of the program's wait.
std::chrono::nanoseconds EscWait(const PtyOptions& options) {
  // Without ESCDELAY the 100 ms default applies, so bytes after a lone Esc wait 2 × 100 + 50 = 250
  // ms.
  const auto setting = options.env.find("ESCDELAY");
  return 2 * TerminalBackend::EscDelayOf(setting == options.env.end() ? nullptr
                                                                      : setting->second.c_str()) +
         50ms;
}

}  // namespace

std::filesystem::path ProgramPath(std::string_view name) {
  const char* dir = std::getenv("KRX_BIN_DIR");
  // An unset or empty variable throws rather than producing a path relative to the current folder.
  if (dir == nullptr || *dir == '\0') throw std::runtime_error("KRX_BIN_DIR is not set");
  return std::filesystem::path(dir) / name;
}

PtyScreen::PtyScreen(const PtyOptions& options)
    : escWait_(EscWait(options)), rows_(options.rows), cols_(options.cols) {
  if (options.argv.empty()) throw std::invalid_argument("PtyScreen needs a program");
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  std::vector<std::string> env = Environment(options);
  // The window size is given at fork, so the program already sees rows × cols when it starts; a
  // test of a terminal too small at start depends on this.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) Exec(options, options.argv, env);
  // Marks the master close-on-exec so that programs forked later do not inherit it.
  fcntl(master_, F_SETFD, FD_CLOEXEC);

  vterm_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vterm_, 1);
  // Replies the emulator produces, such as answers to the program's queries, go back to the
  // program through Send, just as typed keys do.
  vterm_output_set_callback(
      vterm_,
      [](const char* bytes, size_t length, void* self) {
        static_cast<PtyScreen*>(self)->Send(std::string_view(bytes, length));
      },
      this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  // One static table serves every instance; the user pointer passed with it selects the PtyScreen
  // that the callback updates.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      auto* self = static_cast<PtyScreen*>(user);
      if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
      if (prop == VTERM_PROP_ALTSCREEN) self->alternateScreen_ = value->boolean;
      return 1;
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

// Only a program whose status is still unknown is killed, and it is then reaped with a blocking
// wait so that no zombie is left behind.
PtyScreen::~PtyScreen() {
  if (!status_) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  close(master_);
  vterm_free(vterm_);
}

void PtyScreen::Send(std::string_view bytes) {
  if (escSentAt_) {
    // Bytes after a lone Esc wait until the program's ESC delay has surely passed, reading its
    // output meanwhile.
    const auto ready = *escSentAt_ + escWait_;
    for (auto now = Clock::now(); now < ready; now = Clock::now()) {
      // Rounding up means that when, say, 0.3 ms is left, the wait is 1 ms rather than 0 ms, so
      // the loop does not spin.
      Pump(std::chrono::ceil<std::chrono::milliseconds>(ready - now));
    }
    escSentAt_.reset();
  }
  WriteAll(master_, bytes);  // fails only when the program has gone; the screen then says so
}

bool PtyScreen::InputTaken() const {
  // The terminal's own side holds what the program has not read yet.
  const int terminal = open(ptsname(master_), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  // Opening the terminal side by name is how its unread input is counted; FIONREAD on it gives the
  // bytes the program has not read yet.
  if (terminal < 0) return true;  // closed: the program has gone
  int unread = 0;
  const bool known = ioctl(terminal, FIONREAD, &unread) == 0;
  close(terminal);
  // An ioctl that fails counts as input not yet taken.
  return known && unread == 0;
}

void PtyScreen::Press(std::string_view key) {
  Send(key);
  // The time is stamped after the Esc has been sent, so only the next Send waits.
  if (key == tty::Esc) escSentAt_ = Clock::now();
}

void PtyScreen::Reap(bool block) {
  if (status_) return;
  int waitStatus = 0;
  // With WNOHANG, waitpid returns 0 while the program runs, and status_ stays empty; once status_
  // is set, later calls return at once.
  if (waitpid(pid_, &waitStatus, block ? 0 : WNOHANG) == pid_) status_ = StatusOf(waitStatus);
}

void PtyScreen::Pump(std::chrono::milliseconds wait) {
  if (drained_) {
    // The terminal is closed; the program's end is waited for.
    Reap(false);
    // A pidfd becomes readable when the process ends, so poll can wait up to `wait` for the end
    // without spinning; if pidfd_open fails, the call returns at once.
    const int process = status_ ? -1 : static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (process >= 0) {
      pollfd ended{process, POLLIN, 0};
      poll(&ended, 1, static_cast<int>(wait.count()));
      close(process);
      Reap(false);
    }
    return;
  }
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(wait.count())) > 0) {
    char bytes[4096];
    const ssize_t got = read(master_, bytes, sizeof bytes);
    if (got > 0) {
      output_.append(bytes, static_cast<size_t>(got));
      Feed(std::string_view(bytes, static_cast<size_t>(got)));
    } else if (got == 0 || errno != EINTR) {
      drained_ = true;  // EIO: every writer of the terminal has closed it
    }
  }
  Reap(false);
}

// Gives the bytes to the emulator, keeping a copy of the alternate screen before every private
// mode change (ESC [ ?), of which leaving the alternate screen is one; a change cut off at the
// end of the bytes counts too.
void PtyScreen::Feed(std::string_view bytes) {
  constexpr std::string_view kModeChange = "\x1b[?";
  size_t start = 0;
  for (size_t at = bytes.find('\x1b'); at != std::string_view::npos;
       at = bytes.find('\x1b', at + 1)) {
    // Comparing a prefix also matches a change cut off at the end of the bytes: a buffer ending in
    // "\x1b" or "\x1b[" counts here.
    if (!kModeChange.starts_with(bytes.substr(at, kModeChange.size()))) continue;
    // Everything before the escape is fed first, so the copy below shows the screen as it was just
    // before the mode change.
    vterm_input_write(vterm_, bytes.data() + start, at - start);
    start = at;
    // alternateScreen_ is updated by the settermprop callback during vterm_input_write, so after
    // the program leaves the alternate screen, later mode changes no longer replace the copy.
    if (!alternateScreen_) continue;
    Screen screen;
    for (int row = 1; row <= std::min(rows_, kScreenRows); ++row) {
      for (int col = 1; col <= std::min(cols_, kScreenCols); ++col)
        screen.at(row, col) = CellAt(row, col);
    }
    lastFullScreen_ = screen;
  }
  vterm_input_write(vterm_, bytes.data() + start, bytes.size() - start);
}

bool PtyScreen::WaitUntil(const std::function<bool(const PtyScreen&)>& done,
                          std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (done(*this)) {
      // A screen update can arrive in several pieces: take what follows at once before saying
      // yes, so the test does not look at a half-drawn screen.
      Settle();
      if (done(*this)) return true;
      continue;
    }
    // Once the program has ended and all its output has been read, the screen can no longer
    // change, so waiting further is pointless.
    if ((drained_ && status_) || Clock::now() >= deadline) return false;
    Pump(10ms);
  }
}

void PtyScreen::Settle() {
  size_t seen = 0;
  do {
    seen = output_.size();
    // Loops until a 20 ms read brings nothing new, or until the terminal is closed.
    Pump(20ms);
  } while (output_.size() != seen && !drained_);
}

bool PtyScreen::WaitForText(int row, std::string_view cp437, std::chrono::milliseconds timeout) {
  return WaitUntil(
      [&](const PtyScreen& screen) { return screen.Row(row).find(cp437) != std::string::npos; },
      timeout);
}

std::optional<int> PtyScreen::WaitExit(std::chrono::milliseconds timeout) {
  WaitUntil([](const PtyScreen& screen) { return screen.drained_ && screen.status_; }, timeout);
  // Returns status_ whatever WaitUntil answered, so a program that has ended but whose output was
  // not fully read still gives its status.
  return status_;
}

Cell PtyScreen::CellAt(int row, int col) const {
  VTermScreenCell cell{};
  // Converts the 1-based row and column to the emulator's 0-based position.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  TerminalStyle style;
  style.fg = ColourNumber(cell.fg, true);
  style.bg = ColourNumber(cell.bg, false);
  style.bold = cell.attrs.bold;
  style.blink = cell.attrs.blink;
  style.underline = cell.attrs.underline != 0;
  style.reverse = cell.attrs.reverse;
  // An empty cell reads as a space, and a code point with no CP437 byte reads as '?'.
  const uint8_t ch = cell.chars[0] == 0 ? ' ' : Cp437FromCodePoint(cell.chars[0]).value_or('?');
  return Cell{ch, AttrOfStyle(style)};
}

std::string PtyScreen::Row(int row) const {
  std::string text;
  // Uses cols_, so after Resize the row's width follows the new size.
  for (int col = 1; col <= cols_; ++col) text += static_cast<char>(CellAt(row, col).ch);
  return text;
}

uint8_t PtyScreen::Attr(int row, int col) const { return CellAt(row, col).attr; }

CursorState PtyScreen::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return CursorState{position.row + 1, position.col + 1, cursorVisible_};
}

bool PtyScreen::LineMode() const {
  termios modes{};
  // The settings are read through the master; if that fails, the result is false. All three flags
  // must be set at once.
  if (tcgetattr(master_, &modes) != 0) return false;
  constexpr tcflag_t kLineModes = ICANON | ECHO | ISIG;
  return (modes.c_lflag & kLineModes) == kLineModes;
}

std::optional<std::pair<int, int>> PtyScreen::Find(std::string_view cp437) const {
  for (int row = 1; row <= rows_; ++row) {
    if (const auto at = Row(row).find(cp437); at != std::string::npos) {
      // For example, a match at index 0 of row 3 gives (3, 1).
      return std::pair<int, int>{row, static_cast<int>(at) + 1};
    }
  }
  return std::nullopt;
}

std::string PtyScreen::Dump() const {
  std::string text = "screen:\n";
  for (int row = 1; row <= rows_; ++row) {
    std::string line = Row(row);
    // On an all-blank row, find_last_not_of returns npos, and npos + 1 wraps to 0, which erases
    // the whole line.
    line.erase(line.find_last_not_of(' ') + 1);
    // Pads row numbers below 10 so that the bars line up.
    if (row < 10) text += ' ';
    text += std::to_string(row) + "|";
    for (char byte : line) AppendUtf8(text, Cp437Glyph(static_cast<uint8_t>(byte)));
    text += "\n";
  }
  return text;
}

void PtyScreen::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The emulator is resized before the kernel sends SIGWINCH, so output drawn after the signal is
  // laid out at the new size.
  vterm_set_size(vterm_, rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel tells the program with SIGWINCH
}

void PtyScreen::Signal(int signal) { kill(pid_, signal); }

PipedRun RunWithoutTerminal(const PtyOptions& options) {
  if (options.argv.empty()) throw std::invalid_argument("RunWithoutTerminal needs a program");
  int out[2];
  // O_CLOEXEC closes both pipe ends at exec, but the dup2 copies on descriptors 0 to 2 do not
  // carry the flag, so only those copies reach the program.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> env = Environment(options);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    setsid();  // no controlling terminal either
    Exec(options, options.argv, env);
  }
  // The parent's write end is closed, so read returns 0 once the child and everything it started
  // have closed theirs.
  close(out[1]);
  PipedRun run;
  bool killed = false;
  const auto deadline = Clock::now() + 10s;
  for (;;) {
    pollfd fd{out[0], POLLIN, 0};
    // Each 50 ms poll also gives the loop a chance to check the 10 s deadline.
    if (poll(&fd, 1, 50) > 0) {
      char bytes[4096];
      const ssize_t got = read(out[0], bytes, sizeof bytes);
      if (got > 0) {
        run.output.append(bytes, static_cast<size_t>(got));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      break;
    }
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
  }
  close(out[0]);
  int waitStatus = 0;
  waitpid(pid, &waitStatus, 0);
  // A killed program keeps status nullopt, even though waitpid still reaps it.
  if (!killed) run.status = StatusOf(waitStatus);
  return run;
}

}  // namespace krx::test
