// Parsing DOS paths and applying them to a directory.
#include "dos/dos_path.h"

namespace krx::dos {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<ParsedPath> ParseDosPath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  ParsedPath parsed;
  if (path.size() >= 2 && path[1] == ':') {
    if (!IsAsciiLetter(path[0])) return std::nullopt;
    parsed.drive = static_cast<char>(path[0] & ~0x20);
    path.remove_prefix(2);
  }
  parsed.absolute = !path.empty() && IsSeparator(path.front());
  std::string part;
  for (char c : path) {
    if (!IsSeparator(c)) {
      part += c;
    } else if (!part.empty()) {
      parsed.parts.push_back(std::move(part));
      part.clear();
    }
  }
  if (!part.empty()) {
    parsed.parts.push_back(std::move(part));
  } else {
    parsed.trailingSeparator = !parsed.parts.empty();
  }
  return parsed;
}

std::vector<std::string> ApplyParts(std::vector<std::string> base,
                                    const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!base.empty()) base.pop_back();
      continue;
    }
    base.push_back(part);
  }
  return base;
}

std::string JoinDirectory(const std::vector<std::string>& parts) {
  if (parts.empty()) return "\\";
  std::string joined;
  for (const std::string& part : parts) joined += "\\" + part;
  return joined;
}

}  // namespace krx::dos
