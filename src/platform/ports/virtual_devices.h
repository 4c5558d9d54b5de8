#pragma once
// The virtual printer and plotter as the program sees them: the entry of the module
// curvador-devices.so (src/devices/module.cpp), which the program loads only when a port target
// names a virtual device, so that no other run maps cairo and the libraries it brings.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

enum class VirtualDeviceKind { Printer, Plotter };

// The paper of the virtual printer: its own continuous paper, or office paper on which each
// sheet is laid whole. Default is the continuous paper for document files and the system's
// office paper for a command (a print queue).
enum class PrinterPaper { Default, Continuous, A4, Letter };

// The paper that --paper names ("continuous", "a4", "letter").
inline std::optional<PrinterPaper> PrinterPaperNamed(std::string_view name) {
  if (name == "continuous") return PrinterPaper::Continuous;
  if (name == "a4") return PrinterPaper::A4;
  if (name == "letter") return PrinterPaper::Letter;
  return std::nullopt;
}

// One printer channel or one plot. `documents` is where the pages go: files named after it
// ("out.pdf", "plot-%03d.svg"; the format is its extension), or, with `command` set, each
// finished document of format `documents` ("pdf", "png", "svg") piped to that command.
struct VirtualDeviceRequest {
  VirtualDeviceKind kind = VirtualDeviceKind::Printer;
  std::string portName;  // names the port in error details
  std::string documents;
  std::string command;
  PrinterPaper paper = PrinterPaper::Default;  // the printer's only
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
