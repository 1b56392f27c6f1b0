// Texts and names that more than one installer step uses.
#pragma once

#include <string_view>

namespace krx::install {

inline constexpr std::string_view kYesNoSuffix = " (Y/N)?";
inline constexpr std::string_view kGuidePattern = "*.DOC";
inline constexpr std::string_view kCopyCommand = "COPY ";
inline constexpr std::string_view kInterpreterVariable = "COMSPEC";
inline constexpr std::string_view kRootInterpreter = "\\COMMAND.COM";

}  // namespace krx::install
