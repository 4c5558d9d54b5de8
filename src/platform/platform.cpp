// Video memory, the keyboard queue and the printer and serial ports of the Platform.
#include "platform/platform.h"

#include <cctype>

#include "platform/run_error.h"

namespace cv {

// Gives the program checked screen cells, a keyboard byte queue that the Frontend fills, and sinks
// for printer and serial output. A keyboard read goes back to WaitForKey until a byte is queued.
// The printer is one channel kept in printer_ from its first use until ClosePrinter, whereas
// OpenSerial hands a new sink to its caller each time.
int VideoMemory::Offset(int row, int col) {
  long offset = (static_cast<long>(row) - 1) * ScreenCols + (static_cast<long>(col) - 1);
  // Only the whole offset is tested: row 2, column 0 gives 79, the last cell of row 1, while row
  // 1, column 0 gives -1 and stops the program.
  if (offset < 0 || offset >= ScreenRows * ScreenCols)
    RunError(RangeCheckError, "screen cell row " + std::to_string(row) + " column " +
                                  std::to_string(col) + " outside the 80 x 25 screen");
  return static_cast<int>(offset);
}

uint8_t Keyboard::ReadByte() {
  while (queue_.empty()) platform_.frontend().WaitForKey(platform_);
  uint8_t b = queue_.front();
  queue_.pop_front();
  return b;
}

void Keyboard::WaitUntilKeyPressed() {
  while (queue_.empty()) platform_.frontend().WaitForKey(platform_);
}

bool Keyboard::KeyWaiting() { return !queue_.empty() || platform_.frontend().KeyWaiting(platform_); }

void Keyboard::Flush() {
  queue_.clear();
  platform_.frontend().DiscardTypeAhead(platform_);
}

Platform::Platform(std::unique_ptr<Frontend> f, PortTargets t, VideoAdapter a)
    : targets(std::move(t)), adapter(a), frontend_(std::move(f)) {}

Platform::~Platform() {
  // Closed here only when the run ended without RunUntilExit; nobody is left to tell.
  try {
    // An exception that left the destructor would end the process through std::terminate.
    ClosePrinter();
  } catch (...) {
  }
}

ByteSink& Platform::printer() {
  if (!printer_) OpenPrinter();
  return *printer_;
}

std::unique_ptr<PortSink> Platform::OpenTarget(const std::string& target, const std::string& portName,
                                             VirtualDeviceKind device) {
  PortRequest request{target, portName, device, targets.deviceTimeout, targets.virtualDevices,
                      [this](const std::string& text) { Feedback(text); }};
  return OpenPortSink(request);
}

void Platform::OpenPrinter() {
  if (!printer_) printer_ = OpenTarget(targets.lpt1, "LPT1", VirtualDeviceKind::Printer);
}

void Platform::EndPrintout() {
  if (printer_) printer_->EndPrintout();
}

void Platform::ClosePrinter() {
  // Moving the sink out first leaves printer_ null even when Close throws, so a second call, such
  // as the destructor's, does nothing.
  std::unique_ptr<ByteSink> printer = std::move(printer_);
  if (printer) printer->Close();
}

namespace {
// Makes "com 1" and "COM1" the same key. The cast to unsigned char is needed because toupper is
// undefined for negative char values.
std::string PortKey(const std::string& name) {
  std::string key;
  for (char c : name)
    if (c != ' ') key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}
}  // namespace

std::unique_ptr<ByteSink> Platform::OpenSerial(const std::string& portName) {
  std::string key = PortKey(portName);
  if (key == "COM1") return OpenTarget(targets.com1, "COM1", VirtualDeviceKind::Plotter);
  if (key == "COM2") return OpenTarget(targets.com2, "COM2", VirtualDeviceKind::Plotter);
  // Any other name is no device: like the system, it is written as a file of that name.
  return OpenByteSink(portName, portName, targets.deviceTimeout);
}

}  // namespace cv
