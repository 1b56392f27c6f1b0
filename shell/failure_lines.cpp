// The interpreter's failure lines, recognised by the texts they start with.
#include "shell/failure_lines.h"

#include <algorithm>
#include <array>

#include "shell/shell_texts.h"

namespace krx::shell {

bool ReportsFailure(std::string_view line) {
  // The texts are matched as starts because most are followed by a name or message. Progress lines
  // such as kUnpacking and the count lines start with none of them.
  constexpr std::array kFailureStarts = {
      kBadCommand,        kFileNotFound,     kRequiredParameterMissing,
      kTooManyParameters, kCopiedOntoItself, kSeveralOntoOne,
      kPathNotFound,      kCannotCopy,       kAccessDenied,
      kRefused,           kCannotWrite,      kCannotMakeFolder,
      kArchiveDamaged,
  };
  return std::ranges::any_of(kFailureStarts,
                             [line](std::string_view start) { return line.starts_with(start); });
}

}  // namespace krx::shell
