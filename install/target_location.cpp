// The WHERE TO INSTALL dialog with its DISK and DIRECTORY fields, and the offer to make a
// target directory that does not exist yet.
#include <string>

#include "base/ascii_upper.h"
#include "install/detail/shared.h"
#include "install/detail/steps.h"
#include "install/installer.h"

namespace krx::install {

namespace {

constexpr std::string_view kWhereToInstallTitle = " WHERE TO INSTALL ";
constexpr std::string_view kDiskLabel = "DISK: ";
constexpr std::string_view kDirectoryLabel = "DIRECTORY: ";
constexpr std::string_view kMakeNewDirectoryPrompt = "MAKE NEW DIRECTORY";

// Places of the dialog's texts and fields.
constexpr int kTitleRow = 14, kTitleColumn = 45;
constexpr int kDiskRow = 17;
constexpr int kDirectoryRow = 19;
constexpr int kQuestionRow = 21;

// FieldExitSum is set to this before each field; Esc raises it past kEscapedSum.
constexpr int kFieldStartSum = 1;
constexpr int kEscapedSum = 9000;

constexpr int kNewDirectoryToneHz = 500;
constexpr double kNewDirectoryToneTicks = 3;

// The drive part: a letter, a colon and the root's backslash come before the first level.
constexpr std::size_t kFirstLevelStart = 3;

// Edits one of the dialog's fields; Esc ends the program with the box left on the screen.
void EditLocationField(Installer& in, int row, std::string_view label, std::string& value) {
  in.FieldExitSum = kFieldStartSum;
  EditField(in, row, kDialogTextColumn + static_cast<int>(label.size()), value);
  if (in.FieldExitSum > kEscapedSum) throw ProgramEnd{kExitCancelled};
}

}  // namespace

std::string NormaliseTargetDir(std::string_view entry) {
  std::string dir(entry);
  if (dir.empty()) return dir;
  for (char& c : dir) {
    if (c == ' ') c = '_';
  }
  if (dir.front() != '\\') dir.insert(dir.begin(), '\\');
  // "HAM\" names the same folder as "HAM"; kept, it would never be found to exist.
  while (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  if (dir == "\\") dir.clear();
  return dir;
}

std::string FirstLevelParent(std::string_view targetPath) {
  const auto slash = targetPath.find('\\', kFirstLevelStart);
  return std::string(slash == std::string_view::npos ? std::string_view{}
                                                     : targetPath.substr(0, slash));
}

void AskTargetLocation(Installer& in) {
  InstallState& state = in.state;
  DrawDialogBox(in);
  PrintAt(in.con, kWhereToInstallTitle, kTitleRow, kTitleColumn, 0);
  PrintAt(in.con, std::string(kDiskLabel) + state.targetDisk, kDiskRow, kDialogTextColumn, 0);
  PrintAt(in.con, std::string(kDirectoryLabel) + state.targetDir, kDirectoryRow, kDialogTextColumn,
          0);

  EditLocationField(in, kDiskRow, kDiskLabel, state.targetDisk);
  EditLocationField(in, kDirectoryRow, kDirectoryLabel, state.targetDir);

  state.targetDir = NormaliseTargetDir(state.targetDir);
  state.targetPath = AsciiUpper(state.targetDisk + state.targetDir);
}

void OfferNewDirectory(Installer& in) {
  Tone(in.con, kNewDirectoryToneHz, kNewDirectoryToneTicks);
  int makeIt = 0;
  AskYesNo(in, kQuestionRow, kDialogTextColumn, kMakeNewDirectoryPrompt, makeIt);
  if (!makeIt) {
    AskTargetLocation(in);
    return;
  }
  const std::string parent = FirstLevelParent(in.state.targetPath);
  if (!parent.empty() && !dos::DirectoryExists(in.dos, parent)) in.dos.MakeDirectory(parent);
  in.dos.MakeDirectory(in.state.targetPath);
}

}  // namespace krx::install
