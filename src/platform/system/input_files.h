#pragma once
// Inputs that may be devices or named pipes as well as plain files: opened without waiting for a
// writer, read with a bound on how long each byte may take to come (the device time-out) and,
// where the whole input is held, on how much it may hold. A plain file is read as it stands.

#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>

namespace cv {

// Errors of the reads below besides the system's: the time ran out before a byte came, a stop
// signal came (the descriptor `stop` became readable), the input holds more than the limit.
inline constexpr int InputTimedOut = ETIMEDOUT;
inline constexpr int InputStopped = ECANCELED;
inline constexpr int InputTooLong = EFBIG;

// How an input is read: the longest wait for a byte (zero: no limit) and a descriptor that turns
// readable when the program is to stop (-1: none).
struct InputWait {
  std::chrono::milliseconds timeout{0};
  int stop = -1;
};

// Opens `path` for reading. A named pipe without a writer does not hold up the open: the wait for
// its first byte is the read's. Returns the descriptor (blocking, close-on-exec), -1 with errno.
int OpenInput(const std::string& path);

// Reads up to `size` bytes. Anything but a plain file is first waited for (poll) as `wait` says.
// Returns how many came, 0 at the end, -1 with errno (InputTimedOut, InputStopped or the
// system's).
ssize_t ReadInputBytes(int fd, void* buffer, size_t size, const InputWait& wait);

// Appends all of the input to `bytes`, up to `limit` bytes; 0, or the error (InputTooLong when
// there is more).
int ReadWholeInput(int fd, std::string& bytes, size_t limit, const InputWait& wait);

// A --device-timeout value: whole seconds, 0 (no limit) to a day; false for anything else, and
// the message that says so.
bool ParseDeviceTimeout(const std::string& text, std::chrono::milliseconds& timeout);
std::string BadDeviceTimeoutText(const std::string& text);

// A time-out as details name it: "30 s", "0.25 s".
std::string SecondsText(std::chrono::milliseconds timeout);

// What a detail says of an error of the reads above: "no byte came for 30 s", "more than 8 MiB
// (8388608 bytes)", the system's text.
std::string InputErrorText(int err, size_t limit, std::chrono::milliseconds timeout);

}  // namespace cv
