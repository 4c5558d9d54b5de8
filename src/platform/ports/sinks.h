#pragma once
// Byte sinks for the printer and serial ports. A target is a file path (opened for appending,
// created if missing), a character device (written as it is), or "|command" (a pipe to the
// shell). A write that fails is an I/O error of the program (run-time error 101), and so is a
// device or command that takes no byte for the time-out, or a command that fails or does not
// end within the time-out once its input is closed. The Platform puts its ports behind a buffer
// (BufferedSink), so that they get their bytes in a few large writes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace cv {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  void WriteByte(uint8_t b) {
    char c = static_cast<char>(b);
    Write(std::string_view(&c, 1));
  }
  // Everything written so far goes to the target now.
  virtual void Flush() = 0;
  // Flushes and ends the target; a target that fails on closing stops the program.
  virtual void Close() = 0;
};

// How long a printer or plotter may go without taking a byte; zero waits for ever.
constexpr std::chrono::milliseconds DefaultDeviceTimeout{30'000};

// Opens `target`; `portName` names the port in error details. A target that cannot be opened
// stops the program with the run-time error of its errno (a named pipe that finds no reader
// within `timeout`: run-time error 101).
std::unique_ptr<ByteSink> OpenByteSink(const std::string& target, const std::string& portName,
                                       std::chrono::milliseconds timeout = DefaultDeviceTimeout);

// The size of the blocks in which buffered ports reach their targets.
constexpr size_t DeviceBlockSize = 64 * 1024;

// `sink` behind a buffer: the bytes go on in one write as soon as a block is full, and what is
// left at Flush and Close. A write that fails stops the program at that call (the bytes it held
// are dropped, not tried again); the end of the buffer sends what it still holds when no write
// failed, and reports nothing, since it comes only after another end of the program.
std::unique_ptr<ByteSink> MakeBufferedSink(std::unique_ptr<ByteSink> sink, size_t blockSize = DeviceBlockSize);

// A sink on the file `fd` that the caller created for `target` (a numbered printout or plot);
// it writes and closes like a file target.
std::unique_ptr<ByteSink> AdoptFileSink(int fd, const std::string& target, const std::string& portName,
                                        std::chrono::milliseconds timeout = DefaultDeviceTimeout);

}  // namespace cv
