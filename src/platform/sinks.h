#pragma once
// Byte sinks for the printer and serial ports. A target is a file path (opened for appending,
// created if missing), a character device (written as it is), or "|command" (a pipe to the
// shell). A write that fails is an I/O error of the program (run-time error 101), and so is a
// device or command that takes no byte for the time-out, or a command that fails or does not
// end within the time-out once its input is closed.

#include <chrono>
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
  virtual void Flush() = 0;
  virtual void Close() = 0;
};

// How long a printer or plotter may go without taking a byte; zero waits for ever.
constexpr std::chrono::milliseconds DefaultDeviceTimeout{30'000};

// Opens `target`; `portName` names the port in error details. A target that cannot be opened
// stops the program with the run-time error of its errno (a named pipe that finds no reader
// within `timeout`: run-time error 101).
std::unique_ptr<ByteSink> OpenByteSink(const std::string& target, const std::string& portName,
                                       std::chrono::milliseconds timeout = DefaultDeviceTimeout);

// A sink on the file `fd` that the caller created for `target` (a numbered printout or plot);
// it writes and closes like a file target.
std::unique_ptr<ByteSink> AdoptFileSink(int fd, const std::string& target, const std::string& portName,
                                        std::chrono::milliseconds timeout = DefaultDeviceTimeout);

}  // namespace cv
