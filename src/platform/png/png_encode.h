#pragma once
// PNG files: grey or palette pixels, one deflated IDAT and, for a page, its dots per inch in a
// pHYs chunk so that a viewer shows the page at its true size. The graphics screen's pictures
// and the virtual devices' pages are written with it.

#include <cstdint>
#include <string>
#include <vector>

namespace cv {

struct PngColour {
  uint8_t red, green, blue;
};

// Rows of `width` pixels of `bitDepth` bits (1, 2, 4 or 8), packed from the high bits, each row
// beginning on a byte: grey levels, or numbers into `palette` where it is not empty.
struct PngPicture {
  int width = 0, height = 0;
  int bitDepth = 8;
  std::vector<PngColour> palette;  // at most 256 entries; empty: grey
  std::vector<uint8_t> rows;       // height * ((width * bitDepth + 7) / 8) bytes
  double dotsPerInch = 0;          // 0: no pHYs chunk
  int zlibLevel = 1;
};

// The bytes a row of `picture` takes.
size_t PngRowBytes(int width, int bitDepth);

// The PNG file of the picture; empty when its rows are missing or zlib fails.
std::string EncodePng(const PngPicture& picture);

}  // namespace cv
