// Start-up: the command text or the name prompt, the existence test, the two channels; then the
// command loop, and the last screen.
#include "view/run_viewer.h"

#include <memory>
#include <optional>

#include "base/cp437.h"
#include "view/command_line.h"
#include "view/command_loop.h"
#include "view/input_line.h"
#include "view/viewer_state.h"

namespace krx::view {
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
  const std::string shownName = command.fileName.empty() ? state.fileName : command.shownName;
  const std::optional<std::shared_ptr<const dos::ReadOnlyFile>> file =
      hostFile ? hostFile->file : FindDosFile(host, state.fileName);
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
