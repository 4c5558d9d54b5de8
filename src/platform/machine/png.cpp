// Pictures of the graphics screen as 4-bit palette PNGs.
#include "platform/machine/png.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/machine/graphics.h"
#include "platform/png/png_encode.h"
#include "platform/system/device_files.h"

namespace cv {

// Turns colour numbers into PNG bytes in memory and, as a separate step, stores such bytes on
// disk. EncodeGraphicsScreen passes the screen's size, pixels and adjusted palette to
// EncodePalettePng, which packs the pixels and leaves the file format to EncodePng. An empty
// string stands for no picture, and WritePngFile refuses it.
const std::array<Rgb, 16>& PcPalette() {
  static const std::array<Rgb, 16> palette{{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  return palette;
}

std::string EncodePalettePng(int width, int height, const std::vector<uint8_t>& pixels,
                             const std::array<Rgb, 16>& palette) {
  if (width <= 0 || height <= 0) return std::string();
  size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.bitDepth = 4;
  for (const Rgb& c : palette) picture.palette.push_back({c.r, c.g, c.b});
  picture.zlibLevel = 9;
  // Two pixels a byte, the first in the high nibble.
  const size_t rowBytes = PngRowBytes(width, 4);
  picture.rows.reserve(h * rowBytes);
  for (size_t y = 0; y < h; ++y) {
    for (size_t x = 0; x < w; x += 2) {
      size_t i = y * w + x;
      uint8_t hi = i < pixels.size() ? pixels[i] & 0x0F : 0;
      // The test on x + 1 keeps an odd width from pulling in the next row's first pixel: a row of
      // 5 takes 3 bytes, the third with pixel 4 and a zero nibble.
      uint8_t lo = x + 1 < w && i + 1 < pixels.size() ? pixels[i + 1] & 0x0F : 0;
      picture.rows.push_back(static_cast<uint8_t>((hi << 4) | lo));
    }
  }
  return EncodePng(picture);
}

bool WritePngFile(const std::string& path, const std::string& data) {
  if (data.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose comes first so that the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

int CreatePngFile(const std::string& path, const std::string& data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int err = 0;
  try {
    WriteAll(fd, data, path);
  } catch (const DeviceError& e) {
    err = e.err;
  }
  if (::close(fd) != 0 && err == 0) err = errno;
  // O_EXCL means the file was created here, so no earlier file is lost by removing it.
  if (err != 0) ::unlink(path.c_str());
  return err;
}

std::string EncodeGraphicsScreen(const Graphics& graphics) {
  std::array<Rgb, 16> palette = PcPalette();
  // With background 1, entry 0 becomes blue (00 00 AA) while the pixels stay 0.
  palette[0] = PcPalette()[static_cast<size_t>(graphics.background() & 0x0F)];
  return EncodePalettePng(graphics.mode().width, graphics.mode().height, graphics.pixels(), palette);
}

}  // namespace cv
