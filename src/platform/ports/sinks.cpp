// Printer and serial port targets: a file appended to, a character device, or a pipe to a
// command run by /bin/sh. Devices and pipes are written without blocking, so that one that takes
// no data ends the run after the time-out instead of freezing it.
#include "platform/ports/sinks.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/system/input_files.h"
#include "platform/system/run_error.h"
#include "platform/system/signals.h"

extern char** environ;

namespace cv {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string Describe(const std::string& portName, const std::string& target) {
  return portName + " target '" + target + "'";
}

// When a wait for a device or a command gives up; a zero time-out never does.
class Deadline {
 public:
  explicit Deadline(milliseconds timeout) : timeout_(timeout) { Restart(); }
  void Restart() { at_ = Clock::now() + timeout_; }
  bool Passed() const { return timeout_.count() > 0 && Clock::now() >= at_; }
  // The time left as poll() takes it: -1 for no limit.
  int PollMs() const {
    if (timeout_.count() <= 0) return -1;
    long long left = std::chrono::ceil<milliseconds>(at_ - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
  }

 private:
  milliseconds timeout_;
  Clock::time_point at_;
};

// Sleeps `ms` milliseconds at most, never past the deadline and not after a stop signal.
void Pause(const Deadline& deadline, int ms) {
  int left = deadline.PollMs();
  PollUnlessStopped(-1, 0, left < 0 ? ms : std::min(left, ms));
}

// Calls `done` until it returns true, pausing a little longer each time; false when the
// deadline passed first or a stop signal came (the program is on its way out and waits for no
// device).
template <typename Done>
bool RetryUntil(const Deadline& deadline, Done done) {
  for (int pause = 1;; pause = std::min(pause * 2, 50)) {
    if (done()) return true;
    if (deadline.Passed() || StopSignal() != 0) return false;
    Pause(deadline, pause);
  }
}

// Writes every byte to a file descriptor at once, so that the bytes are on their way when the
// program goes on (a printout is complete even if the process is stopped later).
class DescriptorSink : public ByteSink {
 public:
  DescriptorSink(int fd, std::string what, milliseconds timeout) : fd_(fd), what_(std::move(what)), timeout_(timeout) {}
  ~DescriptorSink() override { CloseDescriptor(); }

  void Write(std::string_view bytes) override { Send(bytes); }
  void Flush() override {}
  void Close() override {
    if (!CloseDescriptor()) Fail(std::string("close failed: ") + std::strerror(errno));
  }

 protected:
  [[noreturn]] void Fail(const std::string& why) {
    failed_ = true;
    RunError(DiskWriteError, what_ + ": " + why);
  }
  // Closes the descriptor once; false, with errno set, when the close reports an error.
  bool CloseDescriptor() {
    if (fd_ < 0) return true;
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR;
  }

  int fd_;
  std::string what_;
  milliseconds timeout_;
  bool failed_ = false;  // a write failed or timed out: the target is given up

 private:
  // The one way bytes reach the target: all of them before it returns, partial writes resumed.
  void Send(std::string_view bytes) {
    if (fd_ < 0) RunError(FileNotOpen, what_ + ": not open");
    Deadline deadline(timeout_);
    bool stalled = false;
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        deadline.Restart();
        stalled = false;
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        WaitUntilWritable(deadline, stalled);
      } else {
        Fail(std::string("write failed: ") + std::strerror(n < 0 ? errno : EIO));
      }
    }
  }

  // Waits for room on the target; the time-out counts from the last byte it took. A stop signal
  // ends the wait: the bytes the target did not take are not sent.
  void WaitUntilWritable(const Deadline& deadline, bool& stalled) {
    StopIfSignalled();
    if (deadline.Passed()) Fail("write timed out: no byte taken for " + SecondsText(timeout_));
    // Some drivers (the parallel port's among them) report room and still refuse the bytes:
    // ask again in short steps then.
    if (stalled) {
      Pause(deadline, 10);
      return;
    }
    int r = PollUnlessStopped(fd_, POLLOUT, deadline.PollMs());
    if (r < 0 && errno != EINTR) Fail(std::string("write failed: ") + std::strerror(errno));
    stalled = r > 0;
  }
};

// A pipe into "/bin/sh -c command"; closing waits for the command, and a command that fails
// or does not end within the time-out is a failed write.
class CommandSink : public DescriptorSink {
 public:
  CommandSink(int fd, pid_t pid, std::string what, milliseconds timeout)
      : DescriptorSink(fd, std::move(what), timeout), pid_(pid) {}
  // Left open because the program is stopping on another error: the command still gets the
  // end of its input and the time-out to finish.
  ~CommandSink() override {
    CloseDescriptor();
    if (failed_)
      ForgetCommand();
    else
      WaitForCommand();
  }
  void Close() override {
    CloseDescriptor();
    if (failed_) {
      ForgetCommand();
      return;
    }
    std::optional<int> status = WaitForCommand();
    if (!status) {
      StopIfSignalled();
      Fail("timed out after " + SecondsText(timeout_) + " waiting for the command to end");
    }
    if (WIFSIGNALED(*status))
      Fail("command ended by signal " + std::to_string(WTERMSIG(*status)) + " (" + strsignal(WTERMSIG(*status)) + ")");
    if (*status != 0) Fail("command ended with status " + std::to_string(WEXITSTATUS(*status)));
  }

 private:
  pid_t pid_;

  // The command's wait status, or nothing when it still runs at the time-out or a stop signal
  // (it is left to end by itself).
  std::optional<int> WaitForCommand() {
    if (pid_ <= 0) return 0;
    int status = 0;
    bool ended = RetryUntil(Deadline(timeout_), [&] {
      pid_t r;
      do r = ::waitpid(pid_, &status, WNOHANG);
      while (r < 0 && errno == EINTR);
      if (r < 0) status = 0;  // no longer a child of this process: nothing to report
      return r != 0;
    });
    pid_ = 0;
    if (!ended) return std::nullopt;
    return status;
  }
  // A command whose input failed is not waited for.
  void ForgetCommand() {
    if (pid_ > 0) ::waitpid(pid_, nullptr, WNOHANG);
    pid_ = 0;
  }
};

class BufferedSink : public ByteSink {
 public:
  BufferedSink(std::unique_ptr<ByteSink> sink, size_t blockSize) : sink_(std::move(sink)), blockSize_(blockSize) {
    pending_.reserve(blockSize_);
  }
  ~BufferedSink() override {
    if (failed_) return;
    try {
      SendPending();
    } catch (...) {
    }
  }

  void Write(std::string_view bytes) override {
    pending_.append(bytes);
    if (pending_.size() >= blockSize_) SendPending();
  }
  void Flush() override {
    SendPending();
    sink_->Flush();
  }
  void Close() override {
    if (!failed_) SendPending();
    sink_->Close();
  }

 private:
  void SendPending() {
    if (pending_.empty()) return;
    try {
      sink_->Write(pending_);
    } catch (...) {
      failed_ = true;
      pending_.clear();
      throw;
    }
    pending_.clear();
  }

  std::unique_ptr<ByteSink> sink_;
  size_t blockSize_;
  std::string pending_;
  bool failed_ = false;  // a write failed: the target is given up
};

[[noreturn]] void OpenFailed(int err, const std::string& what) {
  RunError(ErrorCodeFromErrno(err, AccessDenied), what + ": " + std::strerror(err));
}

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

std::unique_ptr<ByteSink> OpenCommand(const std::string& command, const std::string& what, milliseconds timeout) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) OpenFailed(errno, what);
  // Only the program's end: the command reads its input as usual.
  SetNonBlocking(fds[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  int err = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (err != 0) {
    ::close(fds[1]);
    OpenFailed(err, what);
  }
  return std::make_unique<CommandSink>(fds[1], pid, what, timeout);
}

// Opens a file or device; a named pipe without a reader is tried again until the time-out.
int OpenPath(const std::string& path, int flags, bool namedPipe, milliseconds timeout, const std::string& what) {
  int fd = -1, err = 0;
  bool opened = RetryUntil(Deadline(timeout), [&] {
    fd = ::open(path.c_str(), flags, 0666);
    err = errno;
    return fd >= 0 || (err != EINTR && !(namedPipe && err == ENXIO));
  });
  if (!opened) {
    StopIfSignalled();
    RunError(DiskWriteError, what + ": timed out after " + SecondsText(timeout) + " waiting for a reader");
  }
  if (fd < 0) OpenFailed(err, what);
  return fd;
}

}  // namespace

std::unique_ptr<ByteSink> OpenByteSink(const std::string& target, const std::string& portName, milliseconds timeout) {
  std::string what = Describe(portName, target);
  // A command or a FIFO reader that goes away must make the next write fail, not end the program.
  IgnoreBrokenPipes();
  if (!target.empty() && target[0] == '|') return OpenCommand(target.substr(1), what, timeout);
  if (target.empty()) OpenFailed(ENOENT, what);
  struct stat st {};
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  bool known = ::stat(target.c_str(), &st) == 0;
  bool namedPipe = known && S_ISFIFO(st.st_mode);
  bool device = namedPipe || (known && S_ISCHR(st.st_mode));
  // A printout never destroys an earlier one: files are appended to. A device is opened without
  // waiting (for a serial line's carrier, a printer on line) and written without blocking.
  flags |= device ? O_NONBLOCK : O_APPEND | O_CREAT;
  int fd = OpenPath(target, flags, namedPipe, timeout, what);
  if (!device && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    OpenFailed(EISDIR, what);
  }
  return std::make_unique<DescriptorSink>(fd, what, timeout);
}

std::unique_ptr<ByteSink> MakeBufferedSink(std::unique_ptr<ByteSink> sink, size_t blockSize) {
  return std::make_unique<BufferedSink>(std::move(sink), blockSize);
}

}  // namespace cv

namespace cv {

std::unique_ptr<ByteSink> AdoptFileSink(int fd, const std::string& target, const std::string& portName,
                                        milliseconds timeout) {
  return std::make_unique<DescriptorSink>(fd, Describe(portName, target), timeout);
}

}  // namespace cv
