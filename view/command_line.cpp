// The command text, the host-file argument and the field rule.
#include "view/command_line.h"

#include "base/ascii_upper.h"
#include "dos/read_only_file.h"

namespace krx::view {
std::string CommandTail(std::span<const std::string> args) {
  std::string joined;
  for (const std::string& arg : args) {
    if (!joined.empty()) joined += ' ';
    joined += arg;
  }
  return joined;
}

namespace {

// A name as a Linux user types a path: with a slash, and neither a drive, a backslash nor the
// switch (which only a name that begins with it still holds).
bool TypedAsHostPath(std::string_view upperName) {
  const bool drive = upperName.size() >= 2 && upperName[1] == ':';
  return upperName.find('/') != std::string_view::npos && !drive &&
         upperName.find('\\') == std::string_view::npos &&
         upperName.find(kMonochromeSwitch) == std::string_view::npos;
}

}  // namespace

CommandText ParseCommandText(std::string_view tail) {
  const size_t first = tail.find_first_not_of(" \t");
  const std::string_view typed = tail.substr(first == std::string_view::npos ? tail.size() : first);
  CommandText result{AsciiUpper(typed), false, {}};
  const size_t switchAt = result.fileName.find(kMonochromeSwitch);
  if (switchAt != std::string::npos) {
    result.monochromeSwitch = true;
    if (result.fileName.size() <= kMonochromeSwitch.size()) {
      result.fileName.clear();
    } else if (switchAt >= 1) {
      // The character just before the switch is taken for the separating blank.
      result.fileName.resize(switchAt - 1);
    }
  }
  // Upper-casing keeps every character in its place, so the typed name is as long.
  result.shownName = TypedAsHostPath(result.fileName)
                         ? std::string(typed.substr(0, result.fileName.size()))
                         : result.fileName;
  return result;
}

std::optional<HostFileArgument> FindHostFileArgument(std::span<const std::string> args,
                                                     const dos::HostSetup& host) {
  HostFileArgument found;
  if (!args.empty() && AsciiUpper(args.back()) == kMonochromeSwitch) {
    found.monochromeSwitch = true;
    args = args.first(args.size() - 1);
  }
  found.typed = CommandTail(args);
  auto file = dos::FindTypedHostFile(host, found.typed);
  if (!file) return std::nullopt;
  found.file = std::move(*file);
  return found;
}

std::string FirstField(std::string_view line) {
  const size_t begin = line.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  line.remove_prefix(begin);
  if (line.front() == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

}  // namespace krx::view
