// The signals a full-screen program must notice (end requests, suspends and resizes) as flags and
// a wake-up.
//
// The handlers only record the signal and write a byte to a pipe, so a poll on WakeFd() returns
// at once even when the signal came just before the poll began.
#pragma once

namespace krx {

// Installs handlers for SIGINT, SIGTERM, SIGHUP, SIGTSTP and SIGWINCH without SA_RESTART; false
// when the wake-up pipe cannot be made.
bool StartSignalWatch();
// Puts the handlers that were there before back and closes the pipe.
void StopSignalWatch();

// Ignores SIGPIPE for the rest of the run, so that a reader that went away (a printer command
// that ended) shows as a failed write instead of ending the program. Done once at start-up: a
// signal's disposition belongs to the whole process.
void IgnoreBrokenPipes();

// Becomes readable when a watched signal arrives; DrainSignalWake() empties it.
int SignalWakeFd();
void DrainSignalWake();

// The last of SIGINT, SIGTERM or SIGHUP received, 0 when none.
int EndingSignal();
// True once for every batch of SIGWINCH received.
bool TakeResizeSignal();
// True once for every batch of SIGTSTP received.
bool TakeSuspendSignal();

// Stops the program's whole job, as the terminal's own Ctrl+Z would, and returns once it is
// continued (at once where no shell can continue it: an orphaned job is not stopped).
void StopJob();

}  // namespace krx
