// The command loop with its dispatch table from key text to command.
#include "view/command_loop.h"

#include <string>
#include <vector>

#include "view/draw_page.h"
#include "view/find.h"
#include "view/moves.h"
#include "view/status_overlay.h"
#include "view/wait_key.h"

namespace krx::view {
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

}  // namespace krx::view
