#pragma once
// 1-bit pictures: rows of bits, the leftmost pixel in the high bit of a row's first byte, 1 for
// ink. A PDF takes one in CCITT group 4; cairo draws one as an A1 surface.

#include <cairo.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace cv {

// Zeroed memory for a large bitmap, straight from the system: only the pages written or read
// are ever mapped, in huge pages where the system has them (one fault for 2 MiB instead of 512).
class ZeroedPages {
 public:
  explicit ZeroedPages(size_t bytes);
  ~ZeroedPages();
  ZeroedPages(const ZeroedPages&) = delete;
  ZeroedPages& operator=(const ZeroedPages&) = delete;
  void* get() const { return aligned_; }

 private:
  void* mapped_;
  size_t length_;
  void* aligned_;
};

class Bilevel {
 public:
  Bilevel(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  size_t rowBytes() const { return rowBytes_; }
  const uint8_t* row(int y) const { return bits() + static_cast<size_t>(y) * rowBytes_; }
  // Ink from pixel x0 to pixel x1 of row y (both included); what lies off the picture is lost.
  void Span(int y, int x0, int x1) {
    if (y < 0 || y >= height_) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_ - 1);
    if (x0 > x1) return;
    uint8_t* r = bits() + static_cast<size_t>(y) * rowBytes_;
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

 private:
  uint8_t* bits() const { return static_cast<uint8_t*>(bits_->get()); }
  int width_, height_;
  size_t rowBytes_;
  // Zero as the system gives it: a page of paper costs nothing until a dot falls on it.
  std::unique_ptr<ZeroedPages> bits_;
};

// The picture in CCITT group 4 (T.6: K -1, ink coded black, rows not byte-aligned, an end of
// block): what a PDF's CCITTFaxDecode with /BlackIs1 true gives back.
std::string EncodeGroup4(const Bilevel& picture);

// A new cairo A1 surface holding the picture (its ink opaque), which the caller destroys.
cairo_surface_t* BilevelSurface(const Bilevel& picture);

}  // namespace cv
