// The line-edit field: the user edits a text in place, upper-cased as it changes, until a key
// that leaves the field; the key's exit code is added to FieldExitSum.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/ascii_upper.h"
#include "install/detail/shared.h"
#include "install/installer.h"

namespace krx::install {

namespace {

enum class FieldAction { Leave, Left, Right, End, Insert, Delete, Backspace, Type };

struct FieldKey {
  int16_t scanCode;
  FieldAction action;
  int exitCode;  // when the key leaves the field
};

// Keys without a character, by scan code; every other key is typed into the text.
constexpr std::array kFieldKeys{
    FieldKey{scan::Esc, FieldAction::Leave, 9000},
    FieldKey{scan::Tab, FieldAction::Leave, 1},          // and Shift+Tab
    FieldKey{scan::Enter, FieldAction::Leave, 1},        // and the keypad Enter
    FieldKey{scan::KeypadEnter, FieldAction::Leave, 1},  // here only with Ctrl
    FieldKey{scan::Down, FieldAction::Leave, 1},
    FieldKey{scan::Up, FieldAction::Leave, -1},
    FieldKey{scan::PgUp, FieldAction::Leave, 500},
    FieldKey{scan::PgDn, FieldAction::Leave, 600},
    FieldKey{scan::Home, FieldAction::Leave, 0},
    FieldKey{scan::Left, FieldAction::Left, 0},  // leaves only from the first position
    FieldKey{scan::Right, FieldAction::Right, 0},
    FieldKey{scan::End, FieldAction::End, 0},
    FieldKey{scan::Ins, FieldAction::Insert, 0},
    FieldKey{scan::Del, FieldAction::Delete, 0},
    FieldKey{scan::Backspace, FieldAction::Backspace, 0},  // leaves only from the first position
};
constexpr FieldKey kTypedKey{0, FieldAction::Type, 1};

// A character is taken at positions 1 to 79; a key typed at 80 leaves the field instead.
constexpr int kLastPosition = 80;
constexpr int kLastTypedPosition = kLastPosition - 1;

// Shown after the text so the cells a Del or Backspace emptied are cleared.
constexpr std::string_view kPadAfterDelete = " ";
constexpr std::string_view kPadAfterBackspace = "  ";

struct Field {
  std::string text;
  int position = 1;  // 1-based; where the next typed character goes
  bool insertMode = false;
  std::string pad;
};

std::string WithoutTrailingBlanks(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

FieldKey ClassifyKey(const KeyEvent& event) {
  if (event.charCode >= 32) return kTypedKey;
  for (const FieldKey& key : kFieldKeys) {
    if (key.scanCode == event.scanCode) return key;
  }
  return kTypedKey;
}

// ReadKeyEvent only looks; between looks the program sleeps until the user types. Keys without
// a scan code (typed with Alt and the keypad) are taken from the buffer and ignored.
void ReadFieldKey(Console& con, std::string& keyText) {
  for (;;) {
    ReadKeyEvent(con, keyText);
    if (con.settings.keyEvent.scanCode != 0) return;
    if (keyText.empty()) WaitForKey(con);
  }
}

// Carries out one key; returns the exit code when the key leaves the field.
std::optional<int> ApplyKey(Field& field, const FieldKey& key, const std::string& keyText) {
  const int length = static_cast<int>(field.text.size());
  int& p = field.position;
  switch (key.action) {
    case FieldAction::Leave:
      return key.exitCode;
    case FieldAction::Left:
      if (p == 1) return key.exitCode;
      --p;
      break;
    case FieldAction::Right:
      if (p <= length) ++p;
      break;
    case FieldAction::End:
      p = std::min(static_cast<int>(WithoutTrailingBlanks(field.text).size()), kLastTypedPosition) +
          1;
      break;
    case FieldAction::Insert:
      field.insertMode = !field.insertMode;
      break;
    case FieldAction::Delete:
      field.pad = std::string(kPadAfterDelete);
      if (p <= length) {
        field.text.erase(p - 1, 1);
        field.text += ' ';
      }
      break;
    case FieldAction::Backspace:
      if (p == 1) return key.exitCode;
      // The position never lies more than one place behind the text.
      field.text.erase(p - 2, 1);
      field.text += ' ';
      --p;
      field.pad = std::string(kPadAfterBackspace);
      break;
    case FieldAction::Type:
      if (p > kLastTypedPosition) return key.exitCode;
      if (p > length) {
        field.text += keyText;
      } else if (field.insertMode) {
        field.text.insert(p - 1, keyText);
      } else {
        field.text.replace(p - 1, 1, keyText);
      }
      ++p;
      break;
  }
  return std::nullopt;
}

}  // namespace

void EditField(Installer& in, int row, int column, std::string& text) {
  SetCursor(in.con, std::nullopt, std::nullopt, 1);
  Field field;
  field.text = WithoutTrailingBlanks(text);
  PrintAt(in.con, field.text, row, column, 0);

  int exitCode = 0;  // also the code when a Right moves the position past the last one
  std::string keyText;
  while (field.position <= kLastPosition) {
    // Past column 80 the cursor follows the text onto the next row.
    const ScreenPlace cursor = PlaceOnScreen(row, column + field.position - 1);
    SetCursor(in.con, cursor.row, cursor.col);
    ReadFieldKey(in.con, keyText);
    if (const auto leaving = ApplyKey(field, ClassifyKey(in.con.settings.keyEvent), keyText)) {
      exitCode = *leaving;
      break;
    }
    field.text = AsciiUpper(field.text);
    PrintAt(in.con, field.text + field.pad, row, column, in.NormalAttr);
  }

  in.FieldExitSum += exitCode;
  text = WithoutTrailingBlanks(field.text);
}

}  // namespace krx::install
