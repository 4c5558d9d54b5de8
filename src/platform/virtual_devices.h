#pragma once
// The virtual printer and plotter as the program sees them: the entry of the module
// curvador-devices.so (src/devices/module.cpp), which the program loads only when a port target
// names a virtual device, so that no other run maps cairo and the libraries it brings.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace cv {

enum class VirtualDeviceKind { Printer, Plotter };

// One printer channel or one plot. `documents` is where the pages go: files named after it
// ("out.pdf", "plot-%03d.svg"; the format is its extension), or, with `command` set, each
// finished document of format `documents` ("pdf", "png", "svg") piped to that command.
struct VirtualDeviceRequest {
  VirtualDeviceKind kind = VirtualDeviceKind::Printer;
  std::string portName;  // names the port in error details
  std::string documents;
  std::string command;
  // Sends a finished document to the command (the platform runs it as a "|command" target).
  std::function<void(std::string_view document)> deliver;
  // What the device just did, for the user: "printed page 1 to out.pdf".
  std::function<void(const std::string& text)> feedback;
};

// Takes the device's stream; a failure to write stops the program with the run-time error of its
// errno (101 when it has none).
class VirtualDevice {
 public:
  virtual ~VirtualDevice() = default;
  virtual void Write(std::string_view bytes) = 0;
  // The end of the printout or plot: a page with something on it goes out.
  virtual void Finish() = 0;
};

using VirtualDeviceFactory = std::unique_ptr<VirtualDevice>(const VirtualDeviceRequest& request);

}  // namespace cv
