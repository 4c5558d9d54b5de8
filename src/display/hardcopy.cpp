// Printer hardcopy of the graphics screen on a 9-pin printer with the Epson bit-image commands
// (epson.h).
// The picture goes out turned a quarter turn: each band of eight screen columns is one printed
// line, its top pin the band's rightmost column, and the screen rows run across the paper.
#include "display/hardcopy.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/epson.h"

namespace cv {

const HardcopyLayout Hardcopy200Layout{639, 199, 7, 60, 120};
const HardcopyLayout Hardcopy480Layout{639, 479, 7, 5, 20};

namespace {

// Pixel values printed as a dot (a row's bytes are the read-back values, whose low byte counts):
// 1 for the colours 1, 9 to 13 and 15, looked up rather than tested so that a band of mixed
// colours costs no mispredicted branches.
constexpr auto InkDots = [] {
  std::array<uint8_t, 256> dots{};
  for (int colour : {1, 9, 10, 11, 12, 13, 15}) dots[static_cast<size_t>(colour)] = 1;
  return dots;
}();

// A band of eight columns that all lie in the row is read as one 64-bit word.
constexpr int WordColumns = sizeof(uint64_t);

bool WordBand(std::span<const uint8_t> pixels, int firstColumn, int columns) {
  return columns == WordColumns && firstColumn >= 0 && static_cast<size_t>(firstColumn) + WordColumns <= pixels.size();
}

// The dots of eight columns: bit k (pin 0x80 >> (7 - k)) for column k. Most of a chart's
// screen is background (0), which has none.
inline uint8_t WordDots(const uint8_t* columns) {
  uint64_t word;
  std::memcpy(&word, columns, sizeof word);
  if (word == 0) return 0;
  uint8_t byte = 0;
  for (int k = 0; k < WordColumns; ++k) byte = static_cast<uint8_t>(byte | InkDots[columns[k]] << k);
  return byte;
}

// The dots of any band, column by column: the top pin (128) for its rightmost column.
uint8_t BandDots(std::span<const uint8_t> pixels, int firstColumn, int lastOffset) {
  uint8_t byte = 0;
  for (int k = 0; k <= lastOffset; ++k) {
    // A column left of the screen wraps to a large index: like one right of it, it has no pixel.
    const auto x = static_cast<size_t>(firstColumn + lastOffset - k);
    if (x < pixels.size()) byte |= static_cast<uint8_t>(InkDots[pixels[x]] * (0x80 >> k));
  }
  return byte;
}

// The pin byte of the band whose leftmost column is `firstColumn` in a row of pixels.
inline uint8_t PinByte(std::span<const uint8_t> pixels, int firstColumn, int lastOffset) {
  uint8_t byte = WordBand(pixels, firstColumn, lastOffset + 1) ? WordDots(pixels.data() + firstColumn)
                                                               : BandDots(pixels, firstColumn, lastOffset);
  // 25 and 26 never go out in the bit image: the dot of pin 5 is dropped.
  if (byte == 25 || byte == 26) byte = static_cast<uint8_t>(byte - 8);
  return byte;
}

}  // namespace

uint8_t BandByte(const Graphics& graphics, int firstColumn, int lastOffset, int row) {
  return PinByte(graphics.Row(row), firstColumn, lastOffset);
}

namespace {

// The pin bytes of a whole screen, read row by row in the order the screen is stored (down each
// band, every read would land on another row) and kept band by band, as they are printed.
class ScreenPins {
 public:
  ScreenPins(const Graphics& graphics, const HardcopyLayout& layout)
      : bands_((layout.lastColumn + 1) / (layout.lastBandOffset + 1)), rows_(layout.lastRow + 1) {
    bytes_.resize(static_cast<size_t>(bands_) * static_cast<size_t>(rows_));
    const int columns = layout.lastBandOffset + 1;
    for (int row = 0; row < rows_; ++row) {
      const std::span<const uint8_t> pixels = graphics.Row(row);
      for (int band = 0; band < bands_; ++band)
        bytes_[Start(band) + static_cast<size_t>(row)] = PinByte(pixels, band * columns, layout.lastBandOffset);
    }
  }
  int bands() const { return bands_; }
  // The pin bytes of every row of the band, top row first.
  std::span<const uint8_t> band(int band) const {
    return std::span<const uint8_t>(bytes_).subspan(Start(band), static_cast<size_t>(rows_));
  }

 private:
  int bands_, rows_;
  std::vector<uint8_t> bytes_;
  size_t Start(int band) const { return static_cast<size_t>(band) * static_cast<size_t>(rows_); }
};

// One band: line feed, ESC and "L" (double density) or "K" (density "S"), the count, the margin
// and the pin bytes of every row, each sent `repeat` times (the end of the page flushes).
void PrintBand(std::span<const uint8_t> pins, ByteSink& printer, const HardcopyLayout& layout, uint8_t repeat,
               char density) {
  const bool single = density == 'S';
  const int margin = single ? layout.singleMargin : layout.doubleMargin;
  const int count = (layout.lastRow + 1) * repeat + margin;
  std::string bytes;
  epson::AppendBandStart(bytes, !single, count);
  bytes.append(static_cast<size_t>(margin), '\0');
  const size_t at = bytes.size();
  bytes.resize(at + pins.size() * repeat);
  char* out = bytes.data() + at;
  for (uint8_t pin : pins)
    for (int r = 0; r < repeat; ++r) *out++ = static_cast<char>(pin);
  printer.Write(bytes);
}

}  // namespace

void PrintScreen(const Graphics& graphics, ByteSink& printer, const HardcopyLayout& layout, uint8_t repeat,
                 char density) {
  epson::LineSpacing(printer, 8);
  const ScreenPins pins(graphics, layout);
  for (int band = pins.bands() - 1; band >= 0; --band) PrintBand(pins.band(band), printer, layout, repeat, density);
}

void ScreenHardcopy200(const Graphics& graphics, ByteSink& printer, uint8_t repeat, char density) {
  PrintScreen(graphics, printer, Hardcopy200Layout, repeat, density);
}

void ScreenHardcopy480(const Graphics& graphics, ByteSink& printer, uint8_t repeat, char density) {
  PrintScreen(graphics, printer, Hardcopy480Layout, repeat, density);
}

}  // namespace cv
