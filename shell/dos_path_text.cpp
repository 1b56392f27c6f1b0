// Operations on the text of DOS paths that the interpreter's commands share.
#include "shell/dos_path_text.h"

namespace krx::shell {

namespace {

// The text after the folder prefix: "A:\KIT\*.DOC" gives "*.DOC", and a bare name gives itself.
std::string_view LastPart(std::string_view path) { return path.substr(FolderPrefix(path).size()); }

}  // namespace

std::string_view FolderPrefix(std::string_view path) {
  // The colon is included so that "A:*.DOC" gives "A:".
  std::size_t end = path.find_last_of("\\/:");
  return end == std::string_view::npos ? std::string_view() : path.substr(0, end + 1);
}

bool HasWildcard(std::string_view path) {
  // A wildcard in a folder part does not count: "A:\K*\X" gives false.
  return LastPart(path).find_first_of("*?") != std::string_view::npos;
}

bool HasExtension(std::string_view path) {
  // Only the last part counts: "A:\KIT.D\SETUP" has no extension.
  return LastPart(path).find('.') != std::string_view::npos;
}

std::string_view WithoutTrailingSeparators(std::string_view path) {
  while (!path.empty() && IsPathSeparator(path.back())) {
    std::string_view shorter = path.substr(0, path.size() - 1);
    // Stops before removing a separator that would leave nothing or a bare drive: "C:\\" gives
    // "C:\", and "\" stays "\".
    if (shorter.empty() || shorter.back() == ':') break;
    path = shorter;
  }
  return path;
}

std::string JoinDosPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  // No separator is added after a colon, so "C:" with "A" stays drive-relative as "C:A". An empty
  // folder gives the name alone.
  if (!joined.empty() && !IsPathSeparator(joined.back()) && joined.back() != ':') joined += '\\';
  joined += name;
  return joined;
}

}  // namespace krx::shell
