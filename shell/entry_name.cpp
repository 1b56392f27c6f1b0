// Where an archive entry's name asks to be put inside the target folder, or why it may not be.
#include "shell/entry_name.h"

#include "base/cp437.h"
#include "dos/dos_path.h"
#include "shell/detail/shell_texts.h"

namespace krx::shell {

EntryPath CheckEntryName(std::string_view utf8Name) {
  // The name converted to CP437 is both shown in messages and split into parts.
  EntryPath path{Utf8ToCp437(utf8Name), {}, {}};
  const std::string_view name = path.shown;
  // Converting back must give exactly the UTF-8 name again; any character CP437 lacks makes the
  // two differ.
  if (Cp437ToUtf8(name) != utf8Name) {
    path.refusal = kNotDosName;
    return path;
  }
  if (!name.empty() && dos::IsPathSeparator(name.front())) {
    path.refusal = kAbsoluteName;
    return path;
  }
  std::size_t start = 0;
  // `<=` lets the part after the last separator, or the whole name when there is none, be checked
  // too; `start` moves past the end once that part is done.
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !dos::IsPathSeparator(name[end])) ++end;
    const std::string_view part = name.substr(start, end - start);
    // A colon anywhere in any part counts as a drive letter.
    if (part.find(':') != std::string_view::npos) {
      path.refusal = kDriveInName;
      break;
    }
    if (part == "..") {
      path.refusal = kParentInName;
      break;
    }
    if (part.find_first_of("*?") != std::string_view::npos) {
      path.refusal = kWildcardInName;
      break;
    }
    // "." and empty parts are dropped: "./A//B" gives {"A", "B"}.
    if (!part.empty() && part != ".") path.parts.emplace_back(part);
    start = end + 1;
  }
  // A name of only dots and separators, such as "./", ends with no parts and is refused as empty.
  if (path.refusal.empty() && path.parts.empty()) path.refusal = kEmptyName;
  // On any refusal the parts are cleared, so a caller never gets part of a path.
  if (!path.refusal.empty()) path.parts.clear();
  return path;
}

}  // namespace krx::shell
