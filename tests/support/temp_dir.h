// A temporary folder for one test, removed with everything in it when the test ends, and the
// reading and writing of whole host files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace krx::test {

class TempDir {
 public:
  TempDir();  // below $TMPDIR, or /tmp
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Writes bytes to a host file, making its folders.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// The bytes of a host file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace krx::test
