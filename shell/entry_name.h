// Where an archive entry's name asks to be put inside the target folder, or why it may not be.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace krx::shell {

struct EntryPath {
  std::vector<std::string> parts;  // CP437 names below the target folder; no "." or ".." parts
  std::string_view refusal;        // empty when the name may be used
};

// Checks a CP437 entry name: `\` and `/` both separate; absolute names, drive letters and ".."
// parts are refused, "." and empty parts are dropped.
EntryPath CheckEntryName(std::string_view name);

}  // namespace krx::shell
