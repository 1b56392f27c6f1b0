// Snapshots of host folders and the temporary files left in them.
#include "tests/support/host_tree.h"

#include "dos/drive.h"
#include "tests/support/temp_dir.h"

namespace krx::test {
namespace {

namespace fs = std::filesystem;

// Calls `visit(entry, relative path)` for everything below `root`, links not followed; what
// cannot be read is passed over.
template <typename Visit>
void ForEachBelow(const fs::path& root, Visit visit) {
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(root, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    visit(*it, fs::relative(it->path(), root).native());
  }
}

}  // namespace

Tree Snapshot(const fs::path& root) {
  Tree tree;
  ForEachBelow(root, [&tree](const fs::directory_entry& entry, const std::string& name) {
    std::error_code ignored;
    if (entry.is_symlink(ignored)) {
      tree[name] = "link to " + fs::read_symlink(entry.path(), ignored).native();
    } else if (entry.is_directory(ignored)) {
      tree[name] = "(folder)";
    } else {
      tree[name] = ReadFile(entry.path());
    }
  });
  return tree;
}

std::vector<std::string> TreeOf(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& [name, contents] : Snapshot(root)) names.push_back(name);
  return names;
}

std::vector<std::string> TemporaryFilesBelow(const fs::path& root) {
  std::vector<std::string> found;
  ForEachBelow(root, [&found](const fs::directory_entry& entry, const std::string& name) {
    if (entry.path().filename().native().starts_with(dos::kTemporaryPrefix)) {
      found.push_back(name);
    }
  });
  return found;
}

}  // namespace krx::test
