// The report of failed commands.
#include "install/failed_commands.h"

#include "base/cp437.h"

namespace krx::install {
namespace {

// Strips blanks (spaces only) from both ends; text that is empty or all blanks gives empty text,
// so "  COPY A B  " becomes "COPY A B".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<std::string> FailureReport(const std::vector<FailedCommand>& failed) {
  std::vector<std::string> lines;
  for (const FailedCommand& command : failed) {
    // With no reason given, the exit status is named instead: status 2 gives "... failed: exit
    // status 2".
    const std::string reason = command.reason.empty()
                                   ? "exit status " + std::to_string(command.status)
                                   : Trimmed(command.reason);
    // Blanks are trimmed while the text is still CP437, and then it is converted to UTF-8 for the
    // report line.
    const std::string commandLine = Cp437ToUtf8(Trimmed(command.commandLine));
    lines.push_back("\"" + commandLine + "\" failed: " + Cp437ToUtf8(reason));
  }
  return lines;
}

}  // namespace krx::install
