#pragma once
// The virtual printer: a 9-pin dot-matrix printer with the Epson commands, on continuous paper
// 10 inches wide. It takes the printer stream byte by byte as the program sends it and hands
// every sheet that is fed out (form feed, or the paper running past the page length) to a
// PageSink at once.
//
// What it does with the stream:
// - ESC "@" resets: line spacing 1/6 inch, the page length of the options, the head at the left
//   margin; the paper does not move.
// - LF feeds one line and brings the head back to the left margin; CR brings it back only;
//   FF feeds out the sheet (a sheet with nothing on it is not handed on); VT feeds a line; BS
//   and HT move the head (tabs every 8 characters, or as ESC "D" sets them).
// - Line spacing: ESC "A" n (n/72 inch), ESC "3" n (n/216), ESC "0", "1", "2" (1/8, 7/72, 1/6);
//   ESC "J" n feeds n/216 inch at once, ESC "j" n back; ESC "C" sets the page length of the
//   sheets that follow (n lines, or 0 and n inches).
// - Bit images: ESC "K", "L", "Y", "Z" (60, 120, 120, 240 columns per inch) and ESC "*" m with
//   the count in two bytes, one byte per column (the top pin is 128); ESC "^" with two bytes per
//   column for all nine pins. The pins stand 1/72 inch apart from the head's row down. Columns
//   beyond the end of the print line are lost.
// - Characters 32 to 255 print in code page 437, 10 per inch; a character that would pass the
//   end of the line goes to the start of the next one. ESC "$" and ESC "\" move the head.
// - Every other ESC command is read with its parameters and changes nothing (type styles,
//   pitches, margins); other control codes are ignored. Counts never allocate anything: a
//   bit image is drawn column by column as it arrives.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devices/document.h"
#include "devices/printer_sheet.h"

namespace cv {

struct PrinterOptions {
  // Top of form to top of form, in 1/216 inch; the printer's setting that ESC "@" restores.
  int pageLength = 11 * PrinterUnitsDown;
};

class VirtualPrinter {
 public:
  // `pages` takes every sheet fed out; it must outlive the printer.
  explicit VirtualPrinter(PageSink& pages, PrinterOptions options = {});

  void Write(const uint8_t* bytes, size_t count);
  void Write(std::string_view bytes) { Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); }
  // The end of the printout: a sheet with something on it is fed out, then the sink finishes.
  void Finish();

  int sheetsFedOut() const { return sheets_; }

 private:
  enum class State { Text, Escape, Parameters, BitImage, TabList, Skip };

  void Take(uint8_t b);
  void Control(uint8_t b);
  void Print(uint8_t ch);
  void StartEscape(uint8_t command);
  void RunEscape();
  void StartBitImage(int columnsPerInch, unsigned columns, int bytesPerColumn);
  void TakeBitImageByte(uint8_t b);
  void TakeBitImageColumns(const uint8_t* columns, size_t count);
  void StrikeColumn(unsigned pins, int pinCount);
  void Reset();
  void LineFeed(int rows);
  void FeedTo(int row);
  void FormFeed();
  void FeedOut();

  PageSink& pages_;
  PrinterOptions options_;
  PrinterSheet sheet_;
  int sheets_ = 0;

  // The head: its row on the sheet (1/216 inch from the top edge) and its column on the print
  // line (1/720 inch from the left margin).
  int row_ = PrinterTopOfForm;
  int column_ = 0;
  int lineSpacing_ = 0;
  int pageLength_ = 0;
  static constexpr int MaxTabs = 32;
  int tabs_[MaxTabs] = {};
  int tabCount_ = 0;

  State state_ = State::Text;
  uint8_t command_ = 0;
  uint8_t parameters_[4] = {};
  int parameterCount_ = 0, parametersWanted_ = 0;
  size_t skipLeft_ = 0;
  // The bit image being received.
  size_t imageBytesLeft_ = 0;
  int imageStep_ = 0;  // columns of 1/720 inch per image column; 0 draws nothing
  int imageBytesPerColumn_ = 1;
  unsigned imagePending_ = 0;
  int imagePendingBytes_ = 0;
};

}  // namespace cv
