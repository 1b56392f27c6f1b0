// The line printer: a host file to append to, or a command to pipe to.
//
// Nothing here blocks: whenever the printer has to wait (for a command to take bytes, for a FIFO
// to get a reader, for a command to finish), it calls the caller's wait, which keeps answering
// the user meanwhile and may tell the printer to give the job up.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace krx::dos {

// Returns when `fd` is ready for `events` (poll(2) flags; fd -1 watches nothing), when `timeout`
// has passed (negative: no limit), or earlier when the caller had something else to see to;
// false when the job is to be given up. It may throw to end the program.
using PrinterWait = std::function<bool(int fd, short events, std::chrono::milliseconds timeout)>;

enum class PrintOutcome {
  kDone,     // the printer took the bytes, or finished the job
  kStopped,  // the wait gave the job up, and the printer has abandoned it
  kFailed,   // the printer failed; the same bytes may be sent again
  kJobLost,  // the printer failed and lost the job: it has to be sent again from its start
};

// What became of a Send or an EndJob, and for a failure why, for messages: the printer's setting
// and the system's reason (a file's error; a command not found, its exit status or the signal
// that ended it, followed by the last lines it said on its standard error).
struct PrintResult {
  PrintOutcome outcome = PrintOutcome::kDone;
  std::string failure = {};  // empty unless kFailed or kJobLost

  bool operator==(PrintOutcome other) const { return outcome == other; }
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends bytes as part of the current job, beginning a job when none is open.
  virtual PrintResult Send(std::string_view bytes, const PrinterWait& wait) = 0;
  // Ends the current job. A command's input is closed and the command waited for: the job is
  // lost when it ended with a failure or before it had read everything.
  virtual PrintResult EndJob(const PrinterWait& wait) = 0;
  // Gives the current job up at once; a command still running is killed.
  virtual void Abandon() = 0;

 protected:
  // `setting`: how messages name the printer.
  explicit Printer(std::string setting = {}) : setting_(std::move(setting)) {}
  // A failure of the kind `outcome` for `reason`, naming the printer.
  PrintResult Failed(PrintOutcome outcome, std::string_view reason) const {
    return {outcome, setting_ + ": " + std::string(reason)};
  }

 private:
  std::string setting_;
};

// The printer a KRX_PRINTER setting names: "|command" pipes to a command run by /bin/sh, one run
// per job; anything else is a host file (or FIFO, or device) appended to. An empty setting means
// "|lpr". Messages name the printer by its KRX_PRINTER setting. A command that stops reading fails
// its job only while SIGPIPE is ignored, as the programs do from start-up.
std::unique_ptr<Printer> OpenPrinter(std::string_view setting);

}  // namespace krx::dos
