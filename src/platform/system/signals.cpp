// The stop signals: noted by their handler, acted on by the program at its next wait or step.
#include "platform/system/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/system/run_error.h"

namespace cv {
namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

bool caught = false;
bool pipeCaught = false;  // SIGPIPE goes to the handler (it was not ignored at start)
volatile sig_atomic_t noted = 0;
// The pipe's write end is written by the handler; its read end is never read, so that every
// wait after a stop signal returns at once.
int stopRead = -1, stopWrite = -1;
std::atomic<void (*)()> immediateRestore{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

void OnStopSignal(int sig, siginfo_t* info, void*) {
  // The SIGPIPE of the process's own write to a pipe that lost its reader: the write fails with
  // EPIPE, which the writer reports. Only a SIGPIPE sent from outside stops the program.
  if (sig == SIGPIPE && info && info->si_pid == getpid()) return;
  const int savedErrno = errno;
  if (noted == 0) {
    noted = sig;
    if (stopWrite >= 0) {
      const char byte = 's';
      ssize_t n = write(stopWrite, &byte, 1);
      (void)n;
    }
  } else {
    // The program is not out yet after the first one: the process ends now.
    if (void (*restore)() = immediateRestore.load()) restore();
    signal(sig, SIG_DFL);
    raise(sig);  // delivered as the handler returns
  }
  errno = savedErrno;
}

}  // namespace

void CatchStopSignals() {
  if (caught) return;
  caught = true;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    stopRead = fds[0];
    stopWrite = fds[1];
  }
  struct sigaction action {};
  action.sa_sigaction = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // One handler at a time: a second signal that comes during the first handler finds it noted.
  for (int sig : StopSignals) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART | SA_SIGINFO;
  for (int sig : StopSignals) {
    // A signal the process was started ignoring (nohup) stays ignored.
    struct sigaction previous {};
    if (sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    if (sigaction(sig, &action, nullptr) == 0 && sig == SIGPIPE) pipeCaught = true;
  }
}

void IgnoreBrokenPipes() {
  if (!pipeCaught) ::signal(SIGPIPE, SIG_IGN);
}

int StopSignal() { return noted; }

int StopSignalDescriptor() { return stopRead; }

void StopIfSignalled() {
  if (const int sig = noted) throw ProgramStopped{sig};
}

int PollUnlessStopped(int fd, short events, int timeoutMs) {
  if (noted) return 0;
  pollfd fds[2] = {{fd, events, 0}, {stopRead, POLLIN, 0}};
  const int ready = poll(fds, 2, timeoutMs);
  if (ready < 0) return noted ? 0 : -1;
  return fd >= 0 && fds[0].revents != 0 ? 1 : 0;
}

void SetImmediateRestore(void (*restore)()) { immediateRestore.store(restore); }

void EndBySignal(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // a signal whose default action does not end the process
}

}  // namespace cv
