// What the fuzz targets share: checks that stop the run with a message, inputs taken apart into
// lines, and where host paths lead.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/host_tree.h"

namespace krx::fuzz {

namespace fs = std::filesystem;

// Ends the run as a crash, so the fuzzer keeps the input that broke a promise.
[[noreturn]] inline void Fail(std::string_view what) {
  std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void Require(bool holds, std::string_view what) {
  if (!holds) Fail(what);
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each line feed (which no line holds).
inline std::vector<std::string_view> Lines(std::string_view input) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= input.size();) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    lines.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// True when `path` is `root` or lies below it, both taken as written.
inline bool Below(const fs::path& root, const fs::path& path) {
  const std::string& r = root.native();
  const std::string& p = path.native();
  return p.compare(0, r.size(), r) == 0 && (p.size() == r.size() || p[r.size()] == '/');
}

// Where a host path really leads: the real path of its deepest existing part, with the parts
// that do not exist yet appended; nullopt when one of those is "." or "..", which could lead
// anywhere once made.
inline std::optional<fs::path> WhereItLeads(const fs::path& path) {
  fs::path existing = path;
  std::vector<fs::path> missing;
  struct stat info {};
  while (lstat(existing.c_str(), &info) != 0 && existing.has_relative_path()) {
    if (existing.filename() == "." || existing.filename() == "..") return std::nullopt;
    missing.push_back(existing.filename());
    existing = existing.parent_path();
  }
  char real[PATH_MAX];
  fs::path leads = realpath(existing.c_str(), real) ? fs::path(real) : existing;
  for (auto part = missing.rbegin(); part != missing.rend(); ++part) leads /= *part;
  return leads;
}

using test::Snapshot;
using test::Tree;

}  // namespace krx::fuzz
