// Printer hardcopy of the graphics screen on a 9-pin printer with the Epson bit-image commands.
// The picture goes out turned a quarter turn: each band of eight screen columns is one printed
// line, its top pin the band's rightmost column, and the screen rows run across the paper.
#include "display/hardcopy.h"

#include <string>

#include "display/display.h"

namespace cv {

namespace {

// Pixel values printed as a dot; only the low byte of a read-back value counts.
bool IsInk(int pixel) {
  switch (pixel & 0xFF) {
    case 1:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15: return true;
    default: return false;
  }
}

}  // namespace

const HardcopyLayout Hardcopy200Layout{639, 199, 7, 60, 120};
const HardcopyLayout Hardcopy480Layout{639, 479, 7, 5, 20};

uint8_t BandByte(const Graphics& graphics, int firstColumn, int lastOffset, int row) {
  uint8_t byte = 0;
  for (int k = 0; k <= lastOffset; ++k)
    if (IsInk(graphics.GetPixel(firstColumn + lastOffset - k, row))) byte |= static_cast<uint8_t>(0x80 >> k);
  // 25 and 26 never go out in the bit image: the dot of pin 5 is dropped.
  if (byte == 25 || byte == 26) byte = static_cast<uint8_t>(byte - 8);
  return byte;
}

void PrintBand(const Graphics& graphics, ByteSink& printer, const HardcopyLayout& layout, int lastOffset, int band,
               uint8_t repeat, char density) {
  const bool single = density == 'S';
  const int margin = single ? layout.singleMargin : layout.doubleMargin;
  const int count = (layout.lastRow + 1) * repeat + margin;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(count) + 5);
  bytes += '\n';
  bytes += '\x1B';
  bytes += single ? 'K' : 'L';
  bytes += static_cast<char>(count & 0xFF);
  bytes += static_cast<char>((count >> 8) & 0xFF);
  bytes.append(static_cast<size_t>(margin), '\0');
  const int firstColumn = band * (lastOffset + 1);
  for (int y = 0; y <= layout.lastRow; ++y)
    bytes.append(repeat, static_cast<char>(BandByte(graphics, firstColumn, lastOffset, y)));
  printer.Write(bytes);
}

void PrintScreen(const Graphics& graphics, ByteSink& printer, const HardcopyLayout& layout, uint8_t repeat,
                 char density) {
  printer.Write("\x1B" "A\x08");
  const int lastBand = (layout.lastColumn + 1) / (layout.lastBandOffset + 1) - 1;
  for (int band = lastBand; band >= 0; --band)
    PrintBand(graphics, printer, layout, layout.lastBandOffset, band, repeat, density);
}

void ScreenHardcopy200(Program& p, uint8_t repeat, char density) {
  PrintScreen(p.platform.graphics, p.platform.printer(), Hardcopy200Layout, repeat, density);
}

void ScreenHardcopy480(Program& p, uint8_t repeat, char density) {
  PrintScreen(p.platform.graphics, p.platform.printer(), Hardcopy480Layout, repeat, density);
}

}  // namespace cv
