// Inputs opened without waiting for a writer and read with a bound on the wait for each byte.
#include "platform/system/input_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

namespace cv {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long MostTimeoutSeconds = 86400;

bool PlainFile(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

// Waits until `fd` has data or its writer is gone; 0 when it has, else the error.
int AwaitData(int fd, const InputWait& wait) {
  const bool bounded = wait.timeout.count() > 0;
  const Clock::time_point deadline = Clock::now() + wait.timeout;
  for (;;) {
    int ms = -1;
    if (bounded) {
      const long long left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      ms = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {wait.stop, POLLIN, 0}};
    const int ready = ::poll(fds, 2, ms);
    if (fds[1].revents != 0) return InputStopped;
    if (ready > 0) return 0;  // data, the end (POLLHUP) or an error, which the read reports
    if (ready < 0 && errno != EINTR) return errno;
    if (ready == 0 && bounded) return InputTimedOut;
  }
}

}  // namespace

int OpenInput(const std::string& path) {
  // Without O_NONBLOCK a named pipe's open waits for a writer, and no time-out or signal ends it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

ssize_t ReadInputBytes(int fd, void* buffer, size_t size, const InputWait& wait) {
  const bool plain = PlainFile(fd);
  for (;;) {
    // A pipe whose writer has not come yet reads as its end: only poll tells the two apart.
    if (!plain) {
      if (const int err = AwaitData(fd, wait); err != 0) {
        errno = err;
        return -1;
      }
    }
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || (errno != EINTR && errno != EAGAIN)) return n;
  }
}

int ReadWholeInput(int fd, std::string& bytes, size_t limit, const InputWait& wait) {
  const bool plain = PlainFile(fd);
  char chunk[65536];
  for (;;) {
    // One byte more than the limit tells a full input from a longer one.
    const size_t room = std::min(sizeof chunk, limit + 1 - std::min(limit + 1, bytes.size()));
    ssize_t n;
    if (plain) {
      do n = ::read(fd, chunk, room);
      while (n < 0 && errno == EINTR);
    } else {
      n = ReadInputBytes(fd, chunk, room, wait);
    }
    if (n < 0) return errno;
    if (n == 0) return 0;
    bytes.append(chunk, static_cast<size_t>(n));
    if (bytes.size() > limit) return InputTooLong;
  }
}

bool ParseDeviceTimeout(const std::string& text, std::chrono::milliseconds& timeout) {
  long seconds = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc() || end != text.data() + text.size() || seconds < 0 || seconds > MostTimeoutSeconds)
    return false;
  timeout = std::chrono::seconds(seconds);
  return true;
}

std::string BadDeviceTimeoutText(const std::string& text) {
  return "bad device time-out " + text + " (whole seconds, 0 to " + std::to_string(MostTimeoutSeconds) + ")";
}

std::string SecondsText(std::chrono::milliseconds timeout) {
  long long ms = timeout.count();
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    text += "." + fraction.substr(0, fraction.find_last_not_of('0') + 1);
  }
  return text + " s";
}

std::string InputErrorText(int err, size_t limit, std::chrono::milliseconds timeout) {
  if (err == InputTimedOut) return "no byte came for " + SecondsText(timeout);
  if (err == InputTooLong) {
    std::string size = std::to_string(limit) + " bytes";
    if (limit % (1024 * 1024) == 0) size = std::to_string(limit / (1024 * 1024)) + " MiB (" + size + ")";
    return "more than " + size;
  }
  if (err == InputStopped) return "stopped by a signal";
  return std::strerror(err);
}

}  // namespace cv
