// Video memory, the keyboard queue and the printer and serial ports of the Platform.
#include "platform/machine/platform.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/machine/keys.h"
#include "platform/system/run_error.h"
#include "platform/system/signals.h"

namespace cv {

int VideoMemory::Offset(int row, int col) {
  long offset = (static_cast<long>(row) - 1) * ScreenCols + (static_cast<long>(col) - 1);
  if (offset < 0 || offset >= ScreenRows * ScreenCols)
    RunError(RangeCheckError, "screen cell row " + std::to_string(row) + " column " + std::to_string(col) +
                                  " outside the 80 x 25 screen");
  return static_cast<int>(offset);
}

// Whatever the program printed or plotted is out before the user is asked for a key. A stop
// signal ends the run at the wait, also one that comes while the front-end waits (it then returns
// without a key).
void Keyboard::AwaitKey() {
  StopIfSignalled();
  platform_.FlushPorts();
  platform_.frontend().WaitForKey(platform_);
  StopIfSignalled();
}

uint8_t Keyboard::ReadByte() {
  while (queue_.empty()) AwaitKey();
  uint8_t b = queue_.front();
  queue_.pop_front();
  return b;
}

void Keyboard::WaitUntilKeyPressed() {
  while (queue_.empty()) AwaitKey();
}

bool Keyboard::KeyWaiting() {
  StopIfSignalled();
  return !queue_.empty() || platform_.frontend().KeyWaiting(platform_);
}

void Keyboard::Flush() {
  queue_.clear();
  pointer_.reset();
  platform_.frontend().DiscardTypeAhead(platform_);
}

void Keyboard::PushPointer(int column) {
  if (!pointer_) PushExtended(keys::Pointer);
  pointer_ = column;
}

std::optional<int> Keyboard::TakePointer() {
  std::optional<int> column = pointer_;
  pointer_.reset();
  return column;
}

namespace {
// A port's sink behind the block buffer: the end of a printout first sends what the buffer holds.
class BufferedPortSink : public PortSink {
 public:
  explicit BufferedPortSink(std::unique_ptr<PortSink> port)
      : port_(port.get()), buffer_(MakeBufferedSink(std::move(port))) {}
  void Write(std::string_view bytes) override { buffer_->Write(bytes); }
  void Flush() override { buffer_->Flush(); }
  void Close() override { buffer_->Close(); }
  void BeginPrintout() override { port_->BeginPrintout(); }
  void EndPrintout() override {
    buffer_->Flush();
    port_->EndPrintout();
  }

 private:
  PortSink* port_;  // owned by buffer_
  std::unique_ptr<ByteSink> buffer_;
};
}  // namespace

// A serial port known to the Platform while it is open, so that FlushPorts reaches it.
class Platform::OpenPort : public ByteSink {
 public:
  OpenPort(Platform& platform, std::unique_ptr<ByteSink> sink) : platform_(&platform), sink_(std::move(sink)) {
    platform.openPorts_.push_back(this);
  }
  ~OpenPort() override { Leave(); }
  void Write(std::string_view bytes) override { sink_->Write(bytes); }
  void Flush() override { sink_->Flush(); }
  void Close() override {
    Leave();
    sink_->Close();
  }
  // The Platform ends before the port.
  void Forget() { platform_ = nullptr; }

 private:
  void Leave() {
    if (platform_) std::erase(platform_->openPorts_, this);
    platform_ = nullptr;
  }

  Platform* platform_;
  std::unique_ptr<ByteSink> sink_;
};

Platform::Platform(std::unique_ptr<Frontend> f, PortTargets t, VideoAdapter a)
    : targets(std::move(t)), adapter(a), frontend_(std::move(f)) {}

Platform::~Platform() {
  for (OpenPort* port : openPorts_) port->Forget();
  // Closed here only when the run ended without RunUntilExit; nobody is left to tell.
  try {
    ClosePrinter();
  } catch (...) {
  }
}

void Platform::Sound(int hz, int ms) {
  frontend_->Tone(*this, hz, ms);
  StopIfSignalled();
}

PortSink& Platform::printer() {
  if (!printer_) OpenPrinter();
  return *printer_;
}

std::unique_ptr<PortSink> Platform::OpenTarget(const std::string& target, const std::string& portName,
                                               VirtualDeviceKind device) {
  PortRequest request{target,
                      portName,
                      device,
                      targets.deviceTimeout,
                      targets.virtualDevices,
                      [this](const std::string& text) { Feedback(text); },
                      targets.paper};
  return OpenPortSink(request);
}

void Platform::OpenPrinter() {
  if (!printer_)
    printer_ = std::make_unique<BufferedPortSink>(OpenTarget(targets.lpt1, "LPT1", VirtualDeviceKind::Printer));
}

void Platform::EndPrintout() {
  if (printer_) printer_->EndPrintout();
}

void Platform::ClosePrinter() {
  std::unique_ptr<ByteSink> printer = std::move(printer_);
  if (printer) printer->Close();
}

namespace {
std::string PortKey(const std::string& name) {
  std::string key;
  for (char c : name)
    if (c != ' ') key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}
}  // namespace

std::unique_ptr<ByteSink> Platform::OpenSerial(const std::string& portName) {
  std::string key = PortKey(portName);
  std::unique_ptr<ByteSink> sink;
  if (key == "COM1")
    sink = OpenTarget(targets.com1, "COM1", VirtualDeviceKind::Plotter);
  else if (key == "COM2")
    sink = OpenTarget(targets.com2, "COM2", VirtualDeviceKind::Plotter);
  else  // any other name is no device: like the system, it is written as a file of that name
    sink = OpenByteSink(portName, portName, targets.deviceTimeout);
  return std::make_unique<OpenPort>(*this, MakeBufferedSink(std::move(sink)));
}

namespace {
// Runs steps one after another, all of them even when one fails; the first failure goes on at
// the end.
class FirstFailure {
 public:
  template <typename Step>
  void Run(Step&& step) {
    try {
      step();
    } catch (...) {
      if (!first_) first_ = std::current_exception();
    }
  }
  void Rethrow() {
    if (first_) std::rethrow_exception(first_);
  }

 private:
  std::exception_ptr first_;
};
}  // namespace

void Platform::FlushPorts() {
  FirstFailure failure;
  if (printer_) failure.Run([this] { printer_->Flush(); });
  for (OpenPort* port : openPorts_) failure.Run([port] { port->Flush(); });
  failure.Rethrow();
}

void Platform::ClosePorts() {
  FirstFailure failure;
  for (OpenPort* port : openPorts_) failure.Run([port] { port->Flush(); });
  failure.Run([this] { ClosePrinter(); });
  failure.Rethrow();
}

}  // namespace cv
