// The run of the viewer: start-up (the command text or the name prompt, the existence test, the
// two channels), key waits with the screen shown, the command loop with its dispatch table from
// key text to command, and the last screen.
#include "view/viewer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii_upper.h"
#include "base/cp437.h"
#include "view/command_line.h"
#include "view/draw_page.h"
#include "view/input_line.h"
#include "view/moves.h"
#include "view/search.h"
#include "view/status_overlay.h"

namespace krx::view {

std::string WaitKey(Console& con) {
  WaitForKey(con);
  return TakeKey(con);
}

std::string WaitKeyText(Console& con) {
  std::string keyText = WaitKey(con);
  if (keyText.size() == 1) keyText = AsciiUpper(keyText);
  return keyText;
}

namespace {

constexpr std::string_view kHelpKey = "H";

struct CommandRow {
  std::string keyText;
  void (*run)(Viewer&);  // nullptr: leave the viewer
};

// Every other key (PgDn, Enter, blank, ...) has no command: the page that follows is drawn.
const std::vector<CommandRow>& Commands() {
  static const std::vector<CommandRow> commands = {
      {KeyText(keys::Home), MoveToTop},
      {KeyText(keys::PgUp), MovePageUp},
      {KeyText(keys::Up), MoveLineUp},
      {KeyText(keys::Down), MoveLineDown},
      {KeyText(keys::Esc), nullptr},
      {KeyText(keys::End), MoveToEnd},
      {"F", FindText},
      {"N", FindNext},
      {KeyText(keys::F3), FindNext},
  };
  return commands;
}

const CommandRow* FindCommand(std::string_view keyText) {
  for (const CommandRow& row : Commands()) {
    if (row.keyText == keyText) return &row;
  }
  return nullptr;
}

// A page never starts at or after the last byte of the file. The length is taken afresh, so a
// file that grew can be paged into, and one that shrank below the page shows its last page.
void ApplyEndOfFileGuard(Viewer& viewer) {
  ViewerState& state = viewer.state;
  state.fileLength = viewer.text.Length();
  if (viewer.text.TextPosition() < state.fileLength) return;
  if (state.topPos <= state.fileLength) {
    viewer.text.SetTextPosition(state.topPos);
  } else {
    GoToLastPage(viewer);
  }
}

}  // namespace

void RunCommandLoop(Viewer& viewer) {
  ViewerState& state = viewer.state;
  for (;;) {
    state.topPos = viewer.text.TextPosition();
    DrawPage(viewer);
    DrawStatusOverlay(viewer);
    state.keyText = WaitKeyText(viewer.con);
    if (state.keyText == kHelpKey) {
      // The key that closes the box is carried out as a command on the same page.
      ShowHelp(viewer.con);
      state.keyText = WaitKeyText(viewer.con);
      viewer.text.SetTextPosition(state.topPos);
    }
    if (const CommandRow* command = FindCommand(state.keyText)) {
      if (!command->run) return;
      command->run(viewer);
    }
    ApplyEndOfFileGuard(viewer);
    TakeKey(viewer.con);  // the first key typed ahead during the command is dropped
  }
}

namespace {

// The DOS existence test looks at no more of the name than this.
constexpr size_t kLongestFoundName = 79;

// The file to show for a DOS name: the first file (not a directory) that matches it, opened (null
// when it cannot be read); nullopt when none matches.
std::optional<std::shared_ptr<const dos::ReadOnlyFile>> FindDosFile(const dos::HostSetup& host,
                                                                    std::string_view fileName) {
  const dos::DosWorld world(host);
  const std::vector<dos::DirEntry> found = world.Find(fileName.substr(0, kLongestFoundName),
                                                      dos::kReadOnly | dos::kHidden | dos::kSystem);
  if (found.empty()) return std::nullopt;
  return world.OpenFile(found.front());
}

}  // namespace

void ExitViewer(Console& con, std::string_view message) {
  ClearScreen(con);
  PrintAt(con, message.substr(0, kScreenCols), kStatusRow, 1, kOverlayAttr);
  SetCursor(con, kStatusRow, 1, 1);
}

int RunViewer(Console& con, std::span<const std::string> args, const dos::HostSetup& host) {
  InitConsole(con);
  Viewer viewer(con);
  ViewerState& state = viewer.state;
  const bool monochromeDisplay = con.settings.displayInfo.screenMemory == ScreenMemory::Monochrome;

  const std::optional<HostFileArgument> hostFile = FindHostFileArgument(args, host);
  const std::string typedFile = hostFile ? Utf8ToCp437(hostFile->typed) : std::string();
  const CommandText command = hostFile
                                  ? CommandText{typedFile, hostFile->monochromeSwitch, typedFile}
                                  : ParseCommandText(Utf8ToCp437(CommandTail(args)));
  state.monochrome = command.monochromeSwitch || monochromeDisplay;
  ClearScreen(con);
  state.fileName = command.fileName.empty() ? InputLine(con, kNamePrompt) : command.fileName;
  if (state.fileName.empty()) {
    ExitViewer(con, "");
    return kExitOk;
  }
  const bool asked = command.fileName.empty();
  const std::string shownName = asked ? state.fileName : command.shownName;
  // An answer at the prompt is taken as the command line is: a host file named as typed, or
  // else a DOS name.
  std::optional<std::shared_ptr<const dos::ReadOnlyFile>> file;
  if (hostFile) {
    file = hostFile->file;
  } else {
    if (asked) file = dos::FindTypedHostFile(host, Cp437ToUtf8(state.fileName));
    if (!file) file = FindDosFile(host, state.fileName);
  }
  if (!file) {
    ExitViewer(con, shownName + std::string(kNotFoundSuffix));
    return kExitNoFile;
  }

  // A file that is there but cannot be opened (no read permission, say) would otherwise show as
  // empty pages, as if it were an empty file.
  if (!viewer.text.Open(*file)) {
    ExitViewer(con, shownName + std::string(kUnreadableSuffix));
    return kExitNoFile;
  }
  viewer.bytes.Open(*file);
  state.fileLength = viewer.text.Length();
  ClearScreen(con);
  state.textAttr = state.monochrome ? kMonochromeTextAttr : kColourTextAttr;
  viewer.text.SetTextPosition(1);
  RunCommandLoop(viewer);
  ExitViewer(con, "");
  return kExitOk;
}

}  // namespace krx::view
