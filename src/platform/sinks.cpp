// Printer and serial port targets: a file appended to, a character device, or a pipe to a
// command run by /bin/sh.
#include "platform/sinks.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/run_error.h"

extern char** environ;

namespace cv {
namespace {

std::string Describe(const std::string& portName, const std::string& target) {
  return portName + " target '" + target + "'";
}

// Writes every byte to a file descriptor at once, so that the bytes are on their way when the
// program goes on (a printout is complete even if the process is stopped later).
class DescriptorSink : public ByteSink {
 public:
  DescriptorSink(int fd, std::string what) : fd_(fd), what_(std::move(what)) {}
  ~DescriptorSink() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void Write(std::string_view bytes) override {
    if (fd_ < 0) RunError(FileNotOpen, what_ + ": not open");
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) RunError(DiskWriteError, what_ + ": write failed: " + std::strerror(errno));
      done += static_cast<size_t>(n);
    }
  }
  void Flush() override {}
  void Close() override {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
      RunError(DiskWriteError, what_ + ": close failed: " + std::strerror(errno));
  }

 protected:
  int fd_;
  std::string what_;
};

// A pipe into "/bin/sh -c command"; closing waits for the command, and a command that fails
// is a failed write.
class CommandSink : public DescriptorSink {
 public:
  CommandSink(int fd, pid_t pid, std::string what) : DescriptorSink(fd, std::move(what)), pid_(pid) {}
  ~CommandSink() override {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    Reap();
  }
  void Close() override {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    int status = Reap();
    if (status != 0) RunError(DiskWriteError, what_ + ": command ended with status " + std::to_string(status));
  }

 private:
  pid_t pid_;
  int Reap() {
    if (pid_ <= 0) return 0;
    int status = 0;
    pid_t r;
    do r = ::waitpid(pid_, &status, 0);
    while (r < 0 && errno == EINTR);
    pid_ = 0;
    if (r < 0) return 0;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
};

[[noreturn]] void OpenFailed(int err, const std::string& what) {
  RunError(ErrorCodeFromErrno(err, AccessDenied), what + ": " + std::strerror(err));
}

std::unique_ptr<ByteSink> OpenCommand(const std::string& command, const std::string& what) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) OpenFailed(errno, what);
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
  return std::make_unique<CommandSink>(fds[1], pid, what);
}

}  // namespace

std::unique_ptr<ByteSink> OpenByteSink(const std::string& target, const std::string& portName) {
  std::string what = Describe(portName, target);
  // A command or a FIFO reader that goes away must make the next write fail, not end the program.
  ::signal(SIGPIPE, SIG_IGN);
  if (!target.empty() && target[0] == '|') return OpenCommand(target.substr(1), what);
  if (target.empty()) OpenFailed(ENOENT, what);
  struct stat st{};
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  bool device = ::stat(target.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
  // A printout never destroys an earlier one: files are appended to.
  if (!device) flags |= O_APPEND | O_CREAT;
  int fd;
  do fd = ::open(target.c_str(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) OpenFailed(errno, what);
  if (!device && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    OpenFailed(EISDIR, what);
  }
  return std::make_unique<DescriptorSink>(fd, what);
}

}  // namespace cv
