#pragma once
// Byte sinks for the printer and serial ports. A target is a file path (opened for appending,
// created if missing), a character device (written as it is), or "|command" (a pipe to the
// shell). A write that fails is an I/O error of the program (run-time error 101).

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

// Opens `target`; `portName` names the port in error details. A target that cannot be opened
// stops the program with the run-time error of its errno.
std::unique_ptr<ByteSink> OpenByteSink(const std::string& target, const std::string& portName);

}  // namespace cv
