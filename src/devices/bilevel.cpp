// 1-bit pictures, their group 4 code and their cairo surface.
#include "devices/bilevel.h"

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/device_files.h"  // DeviceError

namespace cv {

namespace {

// A TIFF file in memory, which libtiff writes through these callbacks; only the strip is kept.
struct MemoryFile {
  std::string bytes;
  size_t at = 0;
};

tmsize_t ReadNothing(thandle_t, void*, tmsize_t) { return 0; }
tmsize_t WriteMemory(thandle_t handle, void* data, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(handle);
  const auto n = static_cast<size_t>(size);
  if (f->at + n > f->bytes.size()) f->bytes.resize(f->at + n);
  std::memcpy(f->bytes.data() + f->at, data, n);
  f->at += n;
  return size;
}
toff_t SeekMemory(thandle_t handle, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(handle);
  const size_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->bytes.size() : 0;
  f->at = base + static_cast<size_t>(offset);
  return f->at;
}
int CloseMemory(thandle_t) { return 0; }
toff_t SizeOfMemory(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
int MapNothing(thandle_t, void**, toff_t*) { return 0; }
void UnmapNothing(thandle_t, void*, toff_t) {}

int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

const std::array<uint8_t, 256>& BitReversed() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b)
      for (int k = 0; k < 8; ++k)
        if (b & (1 << k)) t[static_cast<size_t>(b)] |= static_cast<uint8_t>(0x80 >> k);
    return t;
  }();
  return table;
}

}  // namespace

Bilevel::Bilevel(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      rowBytes_((static_cast<size_t>(width_) + 7) / 8),
      bits_(rowBytes_ * static_cast<size_t>(height_), 0) {}

void Bilevel::Span(int y, int x0, int x1) {
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_ - 1);
  if (x0 > x1) return;
  uint8_t* r = &bits_[static_cast<size_t>(y) * rowBytes_];
  const int first = x0 / 8, last = x1 / 8;
  const auto head = static_cast<uint8_t>(0xFF >> (x0 % 8)), tail = static_cast<uint8_t>(0xFF << (7 - x1 % 8));
  if (first == last) {
    r[first] |= head & tail;
    return;
  }
  r[first] |= head;
  std::memset(r + first + 1, 0xFF, static_cast<size_t>(last - first - 1));
  r[last] |= tail;
}

std::string EncodeGroup4(const Bilevel& picture) {
  MemoryFile file;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, IgnoreMessage, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreMessage, nullptr);
  TIFF* tiff = TIFFClientOpenExt("sheet", "wm", &file, ReadNothing, WriteMemory, SeekMemory, CloseMemory, SizeOfMemory,
                                 MapNothing, UnmapNothing, options);
  TIFFOpenOptionsFree(options);
  if (tiff == nullptr) throw DeviceError("PDF: the group 4 coder did not start", 0);
  const auto width = static_cast<uint32_t>(picture.width()), height = static_cast<uint32_t>(picture.height());
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);  // a 1 bit is black
  TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  const tmsize_t size = static_cast<tmsize_t>(picture.rowBytes() * height);
  // The strip goes into the file behind its 8-byte header; the directory follows only at the end.
  const bool written = TIFFWriteEncodedStrip(tiff, 0, const_cast<uint8_t*>(picture.row(0)), size) >= 0;
  uint64_t* offsets = nullptr;
  uint64_t* counts = nullptr;
  const bool found = written && TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) && TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts);
  std::string code;
  if (found && offsets[0] + counts[0] <= file.bytes.size()) code = file.bytes.substr(offsets[0], counts[0]);
  TIFFClose(tiff);
  if (code.empty()) throw DeviceError("PDF: the group 4 coder failed", 0);
  return code;
}

cairo_surface_t* BilevelSurface(const Bilevel& picture) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A1, picture.width(), picture.height());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
  const auto& reversed = BitReversed();
  // A1 holds the first pixel in the lowest bit of each 32-bit word on a little-endian machine,
  // in the highest on a big-endian one: the bytes of a row in order, their bits reversed or not.
  const bool lowBitFirst = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  for (int y = 0; y < picture.height(); ++y) {
    const uint8_t* from = picture.row(y);
    unsigned char* to = data + static_cast<size_t>(y) * stride;
    // Most of a sheet is paper: eight bytes at a time are skipped while they are blank.
    size_t i = 0;
    for (uint64_t word; i + 8 <= picture.rowBytes(); i += 8) {
      std::memcpy(&word, from + i, 8);
      if (word == 0) continue;
      for (size_t k = i; k < i + 8; ++k) to[k] = lowBitFirst ? reversed[from[k]] : from[k];
    }
    for (; i < picture.rowBytes(); ++i) to[i] = lowBitFirst ? reversed[from[i]] : from[i];
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace cv
