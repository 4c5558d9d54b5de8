// PNG encoding: signature, IHDR, pHYs, PLTE, one IDAT of rows without filters, IEND.
#include "platform/png/png_encode.h"

#include <zlib.h>

#include <cmath>

namespace cv {

namespace {

void PutBigEndian32(std::string& out, uint32_t v) {
  out += static_cast<char>((v >> 24) & 0xFF);
  out += static_cast<char>((v >> 16) & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
  out += static_cast<char>(v & 0xFF);
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian32(out, static_cast<uint32_t>(data.size()));
  const size_t begin = out.size();
  out.append(type, 4);
  out += data;
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data() + begin), static_cast<uInt>(out.size() - begin));
  PutBigEndian32(out, static_cast<uint32_t>(crc));
}

// The rows behind their filter bytes (none: a page of a few colours on white deflates best as
// it is), deflated.
std::string DeflatedRows(const PngPicture& p) {
  const size_t rowBytes = PngRowBytes(p.width, p.bitDepth);
  std::string raw;
  raw.reserve((rowBytes + 1) * static_cast<size_t>(p.height));
  for (int y = 0; y < p.height; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(p.rows.data()) + static_cast<size_t>(y) * rowBytes, rowBytes);
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), p.zlibLevel) != Z_OK)
    return std::string();
  out.resize(size);
  return out;
}

}  // namespace

size_t PngRowBytes(int width, int bitDepth) {
  return (static_cast<size_t>(width) * static_cast<size_t>(bitDepth) + 7) / 8;
}

std::string EncodePng(const PngPicture& p) {
  if (p.width <= 0 || p.height <= 0 || p.rows.size() < PngRowBytes(p.width, p.bitDepth) * static_cast<size_t>(p.height))
    return std::string();
  const std::string idat = DeflatedRows(p);
  if (idat.empty()) return std::string();
  std::string out = "\x89PNG\r\n\x1A\n";
  std::string header;
  PutBigEndian32(header, static_cast<uint32_t>(p.width));
  PutBigEndian32(header, static_cast<uint32_t>(p.height));
  header += static_cast<char>(p.bitDepth);
  header += static_cast<char>(p.palette.empty() ? 0 : 3);  // grey or palette colour
  header += std::string(3, '\0');                          // deflate, adaptive filtering, no interlace
  PutChunk(out, "IHDR", header);
  if (p.dotsPerInch > 0) {
    const auto perMetre = static_cast<uint32_t>(std::lround(p.dotsPerInch / 0.0254));
    std::string phys;
    PutBigEndian32(phys, perMetre);
    PutBigEndian32(phys, perMetre);
    phys += '\x01';  // the unit is the metre
    PutChunk(out, "pHYs", phys);
  }
  if (!p.palette.empty()) {
    std::string plte;
    for (const PngColour& c : p.palette) {
      plte += static_cast<char>(c.red);
      plte += static_cast<char>(c.green);
      plte += static_cast<char>(c.blue);
    }
    PutChunk(out, "PLTE", plte);
  }
  PutChunk(out, "IDAT", idat);
  PutChunk(out, "IEND", std::string());
  return out;
}

}  // namespace cv
