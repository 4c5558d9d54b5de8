// PNG encoding: signature, IHDR, PLTE, one zlib-compressed IDAT, IEND.
#include "platform/png.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>

#include "platform/device_files.h"
#include "platform/graphics.h"

namespace cv {

// Builds palette PNGs chunk by chunk, with zlib supplying the compression and the checksums, and
// writes them to disk. EncodePalettePng packs the pixels and appends its chunks through PutChunk
// in the order the format demands: header, palette, data, end. EncodeGraphicsScreen and
// WritePalettePng are built on it. Encoded bytes reach the disk through WritePngFile, which
// replaces an existing file, or CreatePngFile, which accepts only an unused name.
const std::array<Rgb, 16>& PcPalette() {
  static const std::array<Rgb, 16> palette{{
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  }};
  return palette;
}

namespace {

// PNG stores its integers with the highest byte first: 640 goes out as 00 00 02 80.
void PutBigEndian32(std::string& out, uint32_t v) {
  out += static_cast<char>((v >> 24) & 0xFF);
  out += static_cast<char>((v >> 16) & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
  out += static_cast<char>(v & 0xFF);
}

// The length counts the data alone, but the checksum covers the type as well, which is why both
// are joined in body. An empty chunk such as IEND thus has length 0 and still a checksum over its
// four letters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian32(out, static_cast<uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  PutBigEndian32(out, static_cast<uint32_t>(crc));
}

std::string Compress(const std::string& raw) {
  // compressBound gives the worst case for the buffer; compress2 then sets size to the bytes
  // really used, and the string is cut to that.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    return std::string();
  out.resize(size);
  return out;
}

}  // namespace

std::string EncodePalettePng(int width, int height, const std::vector<uint8_t>& pixels,
                             const std::array<Rgb, 16>& palette) {
  if (width <= 0 || height <= 0) return std::string();
  size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  std::string out = "\x89PNG\r\n\x1A\n";
  std::string header;
  PutBigEndian32(header, static_cast<uint32_t>(width));
  PutBigEndian32(header, static_cast<uint32_t>(height));
  header += '\x04';  // bit depth
  header += '\x03';  // palette colour
  // The count is spelled out because appending a literal of zero bytes would stop at the first one
  // and add nothing.
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
  PutChunk(out, "IHDR", header);
  std::string plte;
  for (const Rgb& c : palette) {
    plte += static_cast<char>(c.r);
    plte += static_cast<char>(c.g);
    plte += static_cast<char>(c.b);
  }
  PutChunk(out, "PLTE", plte);
  // Each row: filter byte 0, then two pixels a byte, the first in the high nibble.
  std::string raw;
  // A row of 5 pixels takes 4 bytes: the filter byte and 3 bytes of pixels.
  raw.reserve(h * (1 + (w + 1) / 2));
  for (size_t y = 0; y < h; ++y) {
    raw += '\0';
    for (size_t x = 0; x < w; x += 2) {
      size_t i = y * w + x;
      uint8_t hi = i < pixels.size() ? pixels[i] & 0x0F : 0;
      // Without the test on x + 1, the last byte of an odd row would take in the next row's first
      // pixel. Pixels beyond the end of a short vector count as colour 0.
      uint8_t lo = x + 1 < w && i + 1 < pixels.size() ? pixels[i + 1] & 0x0F : 0;
      raw += static_cast<char>((hi << 4) | lo);
    }
  }
  PutChunk(out, "IDAT", Compress(raw));
  PutChunk(out, "IEND", std::string());
  return out;
}

bool WritePalettePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                     const std::array<Rgb, 16>& palette) {
  return WritePngFile(path, EncodePalettePng(width, height, pixels, palette));
}

bool WritePngFile(const std::string& path, const std::string& data) {
  // Tested before fopen, since mode "wb" would already have emptied a file standing at that path.
  if (data.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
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
  // The first error is the one reported; close adds its own only when the writing succeeded.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(path.c_str());
  return err;
}

std::string EncodeGraphicsScreen(const Graphics& graphics) {
  std::array<Rgb, 16> palette = PcPalette();
  // Pixels of colour 0 take on the background through the palette alone, so the pixel data needs
  // no change.
  palette[0] = PcPalette()[static_cast<size_t>(graphics.background() & 0x0F)];
  return EncodePalettePng(graphics.mode().width, graphics.mode().height, graphics.pixels(), palette);
}

}  // namespace cv
