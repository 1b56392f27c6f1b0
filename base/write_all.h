// Writing a whole buffer to a descriptor, however the system splits the write.
#pragma once

#include <string_view>

namespace krx {

// Writes every byte, going on after an interrupted or partial write, so that a signal such as a
// terminal resize is never taken for a failure. False on failure, with errno saying why.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace krx
