// RunCommand: hands one command line to the command interpreter, or ends the run when the
// interpreter cannot be started; and the report of the commands that failed.
#include <algorithm>
#include <chrono>
#include <string>

#include "base/cp437.h"
#include "install/detail/shared.h"
#include "install/installer.h"
#include "shell/command_interpreter.h"

namespace krx::install {

namespace {

constexpr std::string_view kNoInterpreterText =
    " ERROR: Cannot locate COMMAND.COM - INSTALL aborted. ";
// The interpreter gets "/C " and the line as its command tail, which holds 127 characters.
constexpr std::size_t kMaxCommandLine = 124;
// While a command runs, the screen is shown and keys and signals answered at most this often: a
// package of thousands of small files would otherwise spend its time redrawing the screen.
constexpr Nanos kKeepUpEvery = std::chrono::milliseconds(40);

std::string InterpreterPath(const dos::DosWorld& world) {
  std::string comspec = world.GetEnv(kInterpreterVariable);
  return comspec.empty() ? std::string(kRootInterpreter) : comspec;
}

// Why the interpreter cannot be started, in the words of the host: the DOS path looked for and
// where it lies on the host, or the length of the line. Empty when it can be started.
std::string NoInterpreterReason(const dos::DosWorld& world, std::string_view commandLine) {
  if (commandLine.size() > kMaxCommandLine) {
    return "the command line is " + std::to_string(commandLine.size()) +
           " characters long, and the command interpreter takes " +
           std::to_string(kMaxCommandLine) + ": " + Cp437ToUtf8(commandLine);
  }
  const std::string path = InterpreterPath(world);
  if (dos::FileExists(world, path)) return {};
  const std::string variable(kInterpreterVariable);
  const std::string named = world.GetEnv(variable).empty()
                                ? variable + " is not set, and " + Cp437ToUtf8(path) + " is"
                                : variable + " is " + Cp437ToUtf8(path) + ", which is";
  const std::string note = dos::HostNote(world, path);
  return "cannot locate COMMAND.COM: " + named + " no file" +
         (note.empty() ? "" : " (" + note + ")");
}

}  // namespace

int RunCommand(Installer& in, std::string_view commandLine) {
  if (std::string reason = NoInterpreterReason(in.dos, commandLine); !reason.empty()) {
    PrintText(in.con, kNoInterpreterText, true);
    throw ProgramEnd{kExitNoInterpreter, std::move(reason)};
  }
  // The user reads the command's messages at the pause; a failure is also kept, so that the end
  // does not call the installation a success. Lines show as they come, and a request to end the
  // program is answered between the blocks of a file rather than after the whole command.
  Nanos shown = in.con.backend->Now() - kKeepUpEvery;
  const auto keepUp = [&in, &shown] {
    const Nanos now = in.con.backend->Now();
    if (now - shown < kKeepUpEvery) return;
    shown = now;
    Refresh(in.con);
  };
  shell::Outcome outcome = shell::RunLine(
      in.dos, commandLine,
      [&](std::string_view line) {
        PrintText(in.con, line, true);
        keepUp();
      },
      keepUp);
  const int status = outcome.Status();
  if (status != 0) {
    in.failedCommands.push_back({std::string(commandLine), status, std::move(outcome.failures)});
  }
  return status;
}

namespace {

// A command names at most this many of its failures; the rest are counted.
constexpr std::size_t kFailuresNamed = 20;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A failure as the screen said it, with what the system or the archive library said where the
// screen line leaves it out.
std::string FailureWords(const shell::Failure& failure) {
  std::string words = Trimmed(failure.shown);
  if (!failure.hostReason.empty() && words.find(failure.hostReason) == std::string::npos) {
    words += " (" + failure.hostReason + ")";
  }
  return Cp437ToUtf8(words);
}

}  // namespace

std::vector<std::string> FailureReport(const std::vector<FailedCommand>& failed) {
  std::vector<std::string> lines;
  for (const FailedCommand& command : failed) {
    // Appended piece by piece: GCC 12 at -O3 takes a literal put in front of a temporary string
    // for an overlapping copy (-Wrestrict).
    std::string named = "\"";
    named += Cp437ToUtf8(Trimmed(command.commandLine));
    named += "\" failed: ";
    if (command.failures.empty()) {
      lines.push_back(named + "exit status " + std::to_string(command.status));
      continue;
    }
    const std::size_t shown = std::min(command.failures.size(), kFailuresNamed);
    for (std::size_t i = 0; i < shown; ++i)
      lines.push_back(named + FailureWords(command.failures[i]));
    if (const std::size_t rest = command.failures.size() - shown; rest > 0) {
      lines.push_back(named + "and " + std::to_string(rest) + " more failure" +
                      (rest == 1 ? "" : "s") + " not named here");
    }
  }
  return lines;
}

}  // namespace krx::install
