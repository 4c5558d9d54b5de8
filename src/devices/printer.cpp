// The virtual 9-pin printer: the Epson command stream read byte by byte onto sheets of paper.
#include "devices/printer.h"

#include <algorithm>

namespace cv {

namespace {

constexpr uint8_t ESC = 27;
constexpr int DefaultLineSpacing = PrinterUnitsDown / 6;
constexpr int TabWidth = 8 * CharacterWidth;

// Parameter bytes of the ESC commands a 9-pin printer knows; -1 for a byte that is no command
// (the printer drops it). ESC "D", "B" and "b" take a list ended by 0; bit images and ESC "&"
// take their data after these.
int ParametersOf(uint8_t command) {
  switch (command) {
    case '0':
    case '1':
    case '2':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
    case '<':
    case '=':
    case '>':
    case '@':
    case 'E':
    case 'F':
    case 'G':
    case 'H':
    case 'M':
    case 'O':
    case 'P':
    case 'T':
    case '#':
    case 'g': return 0;
    case '!':
    case '-':
    case '3':
    case 'A':
    case 'C':
    case 'J':
    case 'j':
    case 'N':
    case 'Q':
    case 'R':
    case 'S':
    case 'U':
    case 'W':
    case 'l':
    case 'p':
    case 's':
    case 'x':
    case 'k':
    case 't':
    case 'a':
    case 'I':
    case 'i':
    case '/':
    case 'q':
    case 'r':
    case 'w':
    case '%': return 1;
    case '$':
    case '\\':
    case '?':
    case 'e':
    case 'f':
    case 'K':
    case 'L':
    case 'Y':
    case 'Z': return 2;
    case ':':
    case '*':
    case '^':
    case '&': return 3;
    default: return -1;
  }
}

// Columns per inch of the densities of ESC "*" m; 0 for a mode the printer does not have.
int DensityOf(uint8_t mode) {
  static constexpr int densities[] = {60, 120, 120, 240, 80, 72, 90, 144};
  return mode < 8 ? densities[mode] : 0;
}

}  // namespace

VirtualPrinter::VirtualPrinter(PageSink& pages, PrinterOptions options)
    : pages_(pages), options_(options), sheet_(std::clamp(options.pageLength, PinPitch, PrinterLongestSheet)) {
  options_.pageLength = sheet_.length();
  Reset();
}

void VirtualPrinter::Write(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count;) {
    if (state_ == State::BitImage && imageBytesPerColumn_ == 1) {
      const size_t n = std::min(count - i, imageBytesLeft_);
      TakeBitImageColumns(bytes + i, n);
      i += n;
    } else {
      Take(bytes[i++]);
    }
  }
}

void VirtualPrinter::Finish() {
  if (sheet_.inked()) FeedOut();
  pages_.Finish();
}

void VirtualPrinter::Take(uint8_t b) {
  switch (state_) {
    case State::Text:
      if (b == ESC)
        state_ = State::Escape;
      else if (b < 32)
        Control(b);
      else if (b != 127)
        Print(b);
      return;
    case State::Escape: StartEscape(b); return;
    case State::Parameters:
      parameters_[parameterCount_++] = b;
      if (command_ == 'C' && parameterCount_ == 1 && b == 0) parametersWanted_ = 2;  // ESC "C" 0 n: inches
      if (parameterCount_ >= parametersWanted_) {
        state_ = State::Text;
        RunEscape();
      }
      return;
    case State::BitImage: TakeBitImageByte(b); return;
    case State::TabList:
      if (parameterCount_ < 0) {  // the channel of ESC "b" comes before its list
        parameterCount_ = 0;
        return;
      }
      if (b == 0 || ++parameterCount_ >= MaxTabs) state_ = State::Text;
      if (b != 0 && command_ == 'D') {
        const int tab = b * CharacterWidth;
        if (tab < PrinterLineWidth && (tabCount_ == 0 || tab > tabs_[tabCount_ - 1])) tabs_[tabCount_++] = tab;
      }
      return;
    case State::Skip:
      if (--skipLeft_ == 0) state_ = State::Text;
      return;
  }
}

void VirtualPrinter::Control(uint8_t b) {
  switch (b) {
    case '\n':
    case '\v': LineFeed(lineSpacing_); return;
    case '\r': column_ = 0; return;
    case '\f': FormFeed(); return;
    case '\b': column_ = std::max(0, column_ - CharacterWidth); return;
    case '\t':
      for (int i = 0; i < tabCount_; ++i)
        if (tabs_[i] > column_) {
          column_ = tabs_[i];
          return;
        }
      return;
    default: return;  // NUL, BEL, SO, SI, DC1 to DC4, CAN and the rest change nothing here
  }
}

void VirtualPrinter::Print(uint8_t ch) {
  if (column_ + CharacterWidth > PrinterLineWidth) LineFeed(lineSpacing_);
  sheet_.Character(row_, column_, ch);
  column_ += CharacterWidth;
}

void VirtualPrinter::StartEscape(uint8_t command) {
  command_ = command;
  state_ = State::Text;
  if (command == 'D' || command == 'B' || command == 'b') {
    if (command == 'D') tabCount_ = 0;
    parameterCount_ = command == 'b' ? -1 : 0;
    state_ = State::TabList;
    return;
  }
  const int wanted = ParametersOf(command);
  if (wanted < 0) return;
  parameterCount_ = 0;
  parametersWanted_ = wanted;
  if (wanted == 0)
    RunEscape();
  else
    state_ = State::Parameters;
}

void VirtualPrinter::RunEscape() {
  const uint8_t* p = parameters_;
  const unsigned count = p[0] | (p[1] << 8);  // ESC K, L, Y, Z, $, "\"
  switch (command_) {
    case '@': Reset(); return;
    case 'A': lineSpacing_ = p[0] * PinPitch; return;
    case '3': lineSpacing_ = p[0]; return;
    case '0': lineSpacing_ = PrinterUnitsDown / 8; return;
    case '1': lineSpacing_ = 7 * PinPitch; return;
    case '2': lineSpacing_ = DefaultLineSpacing; return;
    case 'J': FeedTo(row_ + p[0]); return;
    case 'j': row_ = std::max(0, row_ - p[0]); return;
    case 'C': {
      const int length = p[0] != 0 ? p[0] * lineSpacing_ : p[1] * PrinterUnitsDown;
      if (length > 0) pageLength_ = std::clamp(length, PinPitch, PrinterLongestSheet);
      return;
    }
    case '$':
      if (static_cast<int>(count) * (PrinterUnitsAcross / 60) < PrinterLineWidth)
        column_ = static_cast<int>(count) * (PrinterUnitsAcross / 60);
      return;
    case '\\': {
      const int to = column_ + static_cast<int16_t>(count) * (PrinterUnitsAcross / 120);
      if (to >= 0 && to < PrinterLineWidth) column_ = to;
      return;
    }
    case 'K': StartBitImage(60, count, 1); return;
    case 'L':
    case 'Y': StartBitImage(120, count, 1); return;
    case 'Z': StartBitImage(240, count, 1); return;
    case '*': StartBitImage(DensityOf(p[0]), p[1] | (p[2] << 8), 1); return;
    case '^': StartBitImage(p[0] == 0 ? 60 : p[0] == 1 ? 120 : 0, p[1] | (p[2] << 8), 2); return;
    case '&':
      // ESC "&" 0 n m: a shape for each of the characters n to m, an attribute and 11 bytes each.
      if (p[2] >= p[1]) {
        skipLeft_ = static_cast<size_t>(p[2] - p[1] + 1) * 12;
        state_ = State::Skip;
      }
      return;
    default: return;  // styles, pitches, margins, character sets: the printout keeps its face
  }
}

void VirtualPrinter::StartBitImage(int columnsPerInch, unsigned columns, int bytesPerColumn) {
  imageStep_ = columnsPerInch > 0 ? PrinterUnitsAcross / columnsPerInch : 0;
  imageBytesPerColumn_ = bytesPerColumn;
  imageBytesLeft_ = static_cast<size_t>(columns) * static_cast<size_t>(bytesPerColumn);
  imagePending_ = 0;
  imagePendingBytes_ = 0;
  if (imageBytesLeft_ > 0) state_ = State::BitImage;
}

void VirtualPrinter::TakeBitImageByte(uint8_t b) {
  imagePending_ = (imagePending_ << 8) | b;
  if (++imagePendingBytes_ == imageBytesPerColumn_) {
    if (imageBytesPerColumn_ == 1)
      StrikeColumn(imagePending_, 8);
    else
      StrikeColumn(imagePending_ >> 7, 9);  // the 9th pin is the top bit of the second byte
    column_ = std::min(column_ + imageStep_, PrinterLineWidth);
    imagePending_ = 0;
    imagePendingBytes_ = 0;
  }
  if (--imageBytesLeft_ == 0) state_ = State::Text;
}

// The columns of a bit image of one byte a column, taken at once: most of a hardcopy is paper.
void VirtualPrinter::TakeBitImageColumns(const uint8_t* columns, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (columns[i] != 0) StrikeColumn(columns[i], 8);
    column_ = std::min(column_ + imageStep_, PrinterLineWidth);
  }
  imageBytesLeft_ -= count;
  if (imageBytesLeft_ == 0) state_ = State::Text;
}

// `pins` holds the column's pins, the top pin in the highest of its `pinCount` bits.
void VirtualPrinter::StrikeColumn(unsigned pins, int pinCount) {
  if (imageStep_ == 0) return;
  for (unsigned left = pins & ((1u << pinCount) - 1); left != 0; left &= left - 1) {
    const int k = pinCount - 1 - __builtin_ctz(left);  // the lowest pin first
    sheet_.Dot(row_ + k * PinPitch, column_);
  }
}

void VirtualPrinter::Reset() {
  lineSpacing_ = DefaultLineSpacing;
  pageLength_ = options_.pageLength;
  column_ = 0;
  tabCount_ = 0;
  for (int tab = TabWidth; tab < PrinterLineWidth && tabCount_ < MaxTabs; tab += TabWidth) tabs_[tabCount_++] = tab;
}

void VirtualPrinter::LineFeed(int rows) {
  column_ = 0;
  FeedTo(row_ + rows);
}

// The paper moves on until the head stands at `row` of the sheet; sheets that pass the head on
// the way are fed out.
void VirtualPrinter::FeedTo(int row) {
  row_ = row;
  while (row_ >= sheet_.length()) {
    row_ -= sheet_.length();
    FeedOut();
  }
}

// To the next top of form: on this sheet while the head is still above it, else on the next.
void VirtualPrinter::FormFeed() {
  if (row_ >= PrinterTopOfForm) FeedOut();
  row_ = PrinterTopOfForm;
  column_ = 0;
}

void VirtualPrinter::FeedOut() {
  if (!sheet_.inked()) {
    sheet_.Restart(pageLength_);
    return;
  }
  Page page = sheet_.TakePage(pageLength_);
  ++sheets_;
  pages_.AddPage(page);
}

}  // namespace cv
