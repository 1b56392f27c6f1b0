// Where an archive entry's name asks to be put inside the target folder, or why it may not be.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace krx::shell {

struct EntryPath {
  std::string shown;               // the name in CP437, as messages show it
  std::vector<std::string> parts;  // CP437 names below the target folder; no "." or ".." parts
  std::string_view refusal;        // empty when the name may be used
};

// Checks an entry name (UTF-8): `\` and `/` both separate; names with characters CP437 lacks
// (which would turn into `?` and merge with others), absolute names, drive letters, ".." parts
// and wildcards are refused, "." and empty parts are dropped.
EntryPath CheckEntryName(std::string_view utf8Name);

}  // namespace krx::shell
