// A DOS text file read line by line: CR LF, a lone CR or a lone LF ends a line, and a Ctrl-Z ends
// the text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dos/read_only_file.h"

namespace krx::dos {

class TextLines {
 public:
  enum class Next { kLine, kEnd, kFailed };

  explicit TextLines(std::shared_ptr<const ReadOnlyFile> file) : file_(std::move(file)) {}

  // The next line, without its end. Reads a block at a time, so a file's size does not matter;
  // after kFailed the same call can be tried again and goes on where it stopped.
  Next ReadLine(std::string& line);

 private:
  std::shared_ptr<const ReadOnlyFile> file_;
  std::array<char, 4096> block_{};
  int64_t offset_ = 0;  // of the byte after the block in the file
  size_t pos_ = 0;
  size_t length_ = 0;
  bool ended_ = false;  // the file or its Ctrl-Z has been reached
  bool afterCr_ = false;
  std::string partial_;  // the line read so far
};

}  // namespace krx::dos
