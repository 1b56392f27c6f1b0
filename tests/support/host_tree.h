// Everything below a host folder as a value, to show what a run changed, and the temporary files
// a run may have left there.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "dos/atomic_file.h"

namespace krx::test {

// Paths relative to the folder: files by their bytes, links by their targets, folders as such.
using Tree = std::map<std::string, std::string>;

inline Tree Snapshot(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  Tree tree;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(root, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    const std::string name = fs::relative(it->path(), root).native();
    if (it->is_symlink(ignored)) {
      tree[name] = "link to " + fs::read_symlink(it->path(), ignored).native();
    } else if (it->is_directory(ignored)) {
      tree[name] = "(folder)";
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return tree;
}

// The temporary files below the folder, by their paths relative to it.
inline std::vector<std::string> TemporaryFilesBelow(const std::filesystem::path& root) {
  std::vector<std::string> found;
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->path().filename().native().starts_with(dos::kTemporaryPrefix)) {
      found.push_back(std::filesystem::relative(it->path(), root).native());
    }
  }
  return found;
}

}  // namespace krx::test
