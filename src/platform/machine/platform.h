#pragma once
// The machine the program runs on: text video memory, the keyboard queue, the speaker, the
// graphics screen, the printer and serial ports. Everything that differs between a terminal,
// a window and a headless run sits behind Frontend.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/text_screen.h"
#include "platform/characters/cp437.h"
#include "platform/machine/graphics.h"
#include "platform/machine/preview_cursor.h"
#include "platform/ports/port_targets.h"
#include "platform/ports/sinks.h"

namespace cv {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// 80 x 25 cells (row and column 1-based in the accessors), the hardware cursor and the border.
struct VideoMemory {
  std::array<Cell, ScreenRows * ScreenCols> cells{};
  int cursorRow = 1, cursorCol = 1;
  bool cursorVisible = true;
  uint8_t border = 0;

  // Offset of a cell in 0..1999; a column past 80 runs on into the next row. Offsets outside the
  // screen stop the program with run-time error 201.
  static int Offset(int row, int col);
  Cell& at(int row, int col) { return cells[static_cast<size_t>(Offset(row, col))]; }
  const Cell& at(int row, int col) const { return cells[static_cast<size_t>(Offset(row, col))]; }
};

class Platform;

// The one interface with virtual calls: what a terminal, a window or a headless run does.
class Frontend {
 public:
  virtual ~Frontend() = default;
  // The program needs a key and none is queued: show the screen, then put at least one key
  // into the keyboard queue (a plain key as 1 byte, an extended key as 0 and its scan code), or
  // return without one once a stop signal is noted (platform/system/signals.h).
  // A headless run whose script is used up throws ProgramExit{254}.
  virtual void WaitForKey(Platform& p) = 0;
  // True when a key could be read without waiting (type-ahead, or script keys left).
  virtual bool KeyWaiting(Platform& p) = 0;
  // Throws away keys the user typed ahead (never script keys).
  virtual void DiscardTypeAhead(Platform& p) { (void)p; }
  // The speaker sounds `hz` for `ms` milliseconds.
  virtual void Tone(Platform& p, int hz, int ms) = 0;
  // The graphics screen was switched on or off, or the text screen should be shown now.
  virtual void Present(Platform& p) { (void)p; }
  // A message the program shows the user on the screen (code page 437 text); a headless run
  // also writes it on standard error.
  virtual void Notice(Platform& p, std::string_view text) { (void)p, (void)text; }
  // What a device or a save just did ("printed page 1 to out.pdf"), shown outside the 80 x 25
  // screen and the graphics page; the front-ends show it as a notice unless they say otherwise.
  virtual void Feedback(Platform& p, std::string_view text) { Notice(p, text); }
  // The chart preview's cursor, drawn over the graphics screen and never into it, until the next
  // call, ClearOverlay or the end of the graphics screen; its readout is shown as feedback is.
  virtual void ShowOverlay(Platform& p, const PreviewCursor& cursor) { Feedback(p, cursor.readout); }
  virtual void ClearOverlay(Platform& p) { (void)p; }
  // The process ends with `code` (after EndProgram, a run-time error or the end of a script).
  virtual void Finish(Platform& p, int code) { (void)p, (void)code; }
  // Undo terminal modes at once; safe to call from a signal handler path and more than once.
  virtual void RestoreTerminal() {}
};

// Byte queue of the BIOS keyboard buffer.
class Keyboard {
 public:
  explicit Keyboard(Platform& p) : platform_(p) {}
  // Reads one byte, waiting when none is queued. Every wait, and every test for a waiting key,
  // first stops the run when a stop signal was noted (ProgramStopped).
  uint8_t ReadByte();
  // Waits until a key is pressed without reading it.
  void WaitUntilKeyPressed();
  bool KeyWaiting();
  // Discards queued bytes and the user's type-ahead.
  void Flush();
  void Push(uint8_t b) { queue_.push_back(b); }
  void PushExtended(uint8_t scan) {
    queue_.push_back(0);
    queue_.push_back(scan);
  }
  bool Empty() const { return queue_.empty(); }
  // The window's pointer chose column `column` of the graphics screen: queued as the key
  // keys::Pointer, whose column TakePointer then gives (the latest, when it moved again first).
  void PushPointer(int column);
  std::optional<int> TakePointer();

 private:
  Platform& platform_;
  std::deque<uint8_t> queue_;
  std::optional<int> pointer_;

  void AwaitKey();
};

// Printer and serial port targets as the command line names them (platform/ports/port_targets.h);
// how long a device or command may take no data; the devices module's entry, loaded when a
// target names a virtual device.
struct PortTargets {
  std::string lpt1 = "LPT1.PRN";
  std::string com1 = "COM1.PLT";
  std::string com2 = "COM2.PLT";
  std::chrono::milliseconds deviceTimeout = DefaultDeviceTimeout;
  VirtualDeviceFactory* virtualDevices = nullptr;
  PrinterPaper paper = PrinterPaper::Default;  // the virtual printer's
};

enum class VideoAdapter { Vga, Ega, Cga, Hercules, Att, None };

class Platform {
 public:
  Platform(std::unique_ptr<Frontend> frontend, PortTargets targets, VideoAdapter adapter);
  ~Platform();

  Frontend& frontend() { return *frontend_; }
  VideoMemory video;
  Keyboard keyboard{*this};
  Graphics graphics;
  PortTargets targets;
  VideoAdapter adapter;
  // What the text files the program reads are written in (--text-encoding).
  TextEncoding textEncoding = TextEncoding::Automatic;

  // Speaker: a tone of `hz` for `ms` milliseconds. A stop signal ends the run after it.
  void Sound(int hz, int ms);
  // A message the screen shows the user, for the front-end (see Frontend::Notice).
  void Notice(std::string_view text) { frontend_->Notice(*this, text); }
  // What a device or a save just did, for the front-end (see Frontend::Feedback).
  void Feedback(std::string_view text) { frontend_->Feedback(*this, text); }

  // The printer and the serial ports are buffered (written in blocks of DeviceBlockSize); their
  // bytes go out at a Flush of the program's, before every key wait and at the end of the run.

  // The printer channel, opened at start on the LPT1 target and kept open until the end (a file
  // target is checked at start and created at its first byte). The program tells it where a
  // printout begins and ends (PortSink).
  PortSink& printer();
  void OpenPrinter();
  // One printout (a hardcopy, a screen print) is complete: a raw target says where it went, a
  // numbered one writes its file.
  void EndPrintout();
  // Ends the printer channel; a target that fails on closing (a command that fails or does not
  // end) stops the program with its run-time error. Nothing is left open either way.
  void ClosePrinter();
  // Opens a serial port ("COM1" or "COM2") for one plotter run.
  std::unique_ptr<ByteSink> OpenSerial(const std::string& portName);
  // Sends what the printer and the open serial ports hold. Every port is flushed; the first
  // failure then stops the program.
  void FlushPorts();
  // The end of the run: flushes the open serial ports and closes the printer, reporting the
  // first failure in the same way.
  void ClosePorts();

 private:
  class OpenPort;
  std::unique_ptr<Frontend> frontend_;
  std::unique_ptr<PortSink> printer_;
  std::vector<OpenPort*> openPorts_;

  std::unique_ptr<PortSink> OpenTarget(const std::string& target, const std::string& portName,
                                       VirtualDeviceKind device);
};

}  // namespace cv
