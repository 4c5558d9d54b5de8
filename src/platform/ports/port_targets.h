#pragma once
// What a printer or serial port target names, and the sink that the Platform opens on it:
// - a raw target (a file appended to, a character device, "|command": platform/ports/sinks.h); a file
//   is created at its first byte, so that a run that prints nothing leaves nothing behind;
// - a raw target with a number field ("plot-%03d.plt"): a new file for each plot or printout,
//   named as platform/system/device_files.h says;
// - a virtual device: "NAME.pdf", "NAME.png" or "NAME.svg" (pages as document files), or
//   "pdf:|command" (each finished document piped to the command), through the devices module.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ports/sinks.h"
#include "platform/ports/virtual_devices.h"

namespace cv {

struct PortTarget {
  enum class Kind { Raw, Numbered, Documents, DocumentCommand };
  Kind kind = Kind::Raw;
  std::string name;     // the file, device or pattern; the document name; the format (pdf, png, svg)
  std::string command;  // DocumentCommand: what the documents are piped to
  bool isVirtual() const { return kind == Kind::Documents || kind == Kind::DocumentCommand; }
};

PortTarget ParsePortTarget(const std::string& target);

// Why the target cannot name what it seems to (a document name with a stray '%'; an SVG or PNG
// piped to lp or lpr, which CUPS would print as text), or nothing.
std::optional<std::string> PortTargetProblem(const std::string& target);

// A port's sink that is told where a printout begins and where it ends (a hardcopy, a screen
// print). What is written outside a printout belongs to the next one and makes none of its own.
class PortSink : public ByteSink {
 public:
  virtual void BeginPrintout() {}
  virtual void EndPrintout() {}
};

struct PortRequest {
  std::string target;
  std::string portName;
  VirtualDeviceKind device = VirtualDeviceKind::Printer;
  std::chrono::milliseconds timeout = DefaultDeviceTimeout;
  VirtualDeviceFactory* virtualDevices = nullptr;  // the devices module's entry, when it is loaded
  std::function<void(const std::string& text)> feedback;
  PrinterPaper paper = PrinterPaper::Default;
};

// The sink of the port. A file target that cannot be created stops the program now (run-time
// error of its errno), although the file is made only at the first byte.
std::unique_ptr<PortSink> OpenPortSink(const PortRequest& request);

}  // namespace cv
