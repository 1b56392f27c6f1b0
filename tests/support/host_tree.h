// Everything below a host folder as a value, to show what a run changed, and the temporary files
// a run may have left there.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace krx::test {

// Paths relative to the folder: files by their bytes, links by their targets, folders as such.
using Tree = std::map<std::string, std::string>;

// What is below `root` now (links are not followed); empty when it cannot be read.
Tree Snapshot(const std::filesystem::path& root);

// Every file, folder and link below `root`, as paths relative to it, sorted.
std::vector<std::string> TreeOf(const std::filesystem::path& root);

// The temporary files below `root`, by their paths relative to it.
std::vector<std::string> TemporaryFilesBelow(const std::filesystem::path& root);

}  // namespace krx::test
