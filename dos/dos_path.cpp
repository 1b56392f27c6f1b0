// Parsing DOS paths, applying them to a directory, and the text of paths as typed.
#include "dos/dos_path.h"

namespace krx::dos {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<ParsedPath> ParseDosPath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  ParsedPath parsed;
  if (path.size() >= 2 && path[1] == ':') {
    if (!IsAsciiLetter(path[0])) return std::nullopt;
    // Clearing bit 0x20 upper-cases an ASCII letter: 'c' (0x63) becomes 'C' (0x43), and 'C' stays
    // as it is.
    parsed.drive = static_cast<char>(path[0] & ~0x20);
    path.remove_prefix(2);
  }
  // Absolute only when a separator follows any drive prefix: "C:\X" starts at C:'s root, "C:X" at
  // C:'s current directory.
  parsed.absolute = !path.empty() && IsPathSeparator(path.front());
  std::string part;
  for (char c : path) {
    if (!IsPathSeparator(c)) {
      part += c;
    } else if (!part.empty()) {
      parsed.parts.push_back(std::move(part));
      part.clear();
    }
  }
  if (!part.empty()) {
    parsed.parts.push_back(std::move(part));
  } else {
    // A path of separators only, such as "\", has no parts and so no trailing separator.
    parsed.trailingSeparator = !parsed.parts.empty();
  }
  return parsed;
}

std::vector<std::string> ApplyParts(std::vector<std::string> base,
                                    const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root ".." is dropped, so "..\.." from \KIT ends at the root.
      if (!base.empty()) base.pop_back();
      continue;
    }
    base.push_back(part);
  }
  return base;
}

std::string JoinDosPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && !IsPathSeparator(joined.back()) && joined.back() != ':') joined += '\\';
  joined += name;
  return joined;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += '\\';
    joined += part;
  }
  return joined;
}

std::string JoinDirectory(const std::vector<std::string>& parts) {
  std::string directory = "\\";
  return directory.append(JoinParts(parts));
}

std::string_view FolderPrefix(std::string_view path) {
  // Any backslash, slash or colon can end the folder part; without one the whole path is its last
  // part.
  std::size_t end = path.find_last_of("\\/:");
  return end == std::string_view::npos ? std::string_view() : path.substr(0, end + 1);
}

std::string_view LastPart(std::string_view path) { return path.substr(FolderPrefix(path).size()); }

bool HasExtension(std::string_view name) { return name.find('.') != std::string_view::npos; }

std::string_view WithoutTrailingSeparators(std::string_view path) {
  while (!path.empty() && IsPathSeparator(path.back())) {
    std::string_view shorter = path.substr(0, path.size() - 1);
    // Keeps the last separator when only it, or a drive colon before it, would remain: "C:\\"
    // becomes "C:\", and "\\" becomes "\".
    if (shorter.empty() || shorter.back() == ':') break;
    path = shorter;
  }
  return path;
}

}  // namespace krx::dos
