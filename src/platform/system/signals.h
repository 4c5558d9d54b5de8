#pragma once
// The stop signals SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (one sent from outside: the
// SIGPIPE of the process's own write to a pipe without a reader is left to the write, which
// fails with EPIPE). Their handler only notes the signal and makes a
// descriptor readable; the program stops at its next key wait or step (StopIfSignalled throws
// ProgramStopped) and leaves through the same way out as after a run-time error: its files
// closed and the work file erased, the ports flushed and closed, the terminal or window given
// back. main then ends the process by the signal itself. A second stop signal before the program
// is out ends the process at once, after the front-end's immediate restore.

namespace cv {

// Installs the handlers (once per process; later calls change nothing).
void CatchStopSignals();

// Makes a write to a pipe whose reader went away fail with EPIPE instead of ending the process:
// SIGPIPE is ignored unless the stop handler has it (which leaves such a write's SIGPIPE alone).
void IgnoreBrokenPipes();

// The stop signal noted, or 0.
int StopSignal();

// A descriptor that is readable from the moment a stop signal is noted, for a front-end's wait
// on its own input; -1 before CatchStopSignals.
int StopSignalDescriptor();

// Throws ProgramStopped{signal} when a stop signal was noted.
void StopIfSignalled();

// Waits up to `timeoutMs` (-1: without end) for `fd` to be ready for `events` (a negative `fd`
// only waits), and no longer once a stop signal is noted. poll()'s answer for `fd`: 1 when it is
// ready, 0 when the time ran out or a stop signal came, -1 with errno.
int PollUnlessStopped(int fd, short events, int timeoutMs);

// An async-signal-safe function that undoes terminal modes, called when a second stop signal
// ends the process at once; nullptr for none.
void SetImmediateRestore(void (*restore)());

// Ends the process by `signal` with its default action.
[[noreturn]] void EndBySignal(int signal);

}  // namespace cv
