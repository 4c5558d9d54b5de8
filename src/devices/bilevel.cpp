// 1-bit pictures, their group 4 code and their cairo surface.
#include "devices/bilevel.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "platform/system/device_files.h"  // DeviceError

namespace cv {

namespace {

// ---- CCITT group 4 (T.6): each row coded against the one above --------------------------

struct Code {
  uint16_t bits;
  uint8_t length;
};

// The run-length codes of T.4: terminating codes for 0 to 63, make-up codes for 64 to 1728 in
// steps of 64 followed by the make-up codes both colours share, 1792 to 2560.
const Code WhiteTerminating[] = {
    {0x35, 8}, {0x7, 6},  {0x7, 4},  {0x8, 4},  {0xB, 4},  {0xC, 4},  {0xE, 4},  {0xF, 4},  {0x13, 5}, {0x14, 5},
    {0x7, 5},  {0x8, 5},  {0x8, 6},  {0x3, 6},  {0x34, 6}, {0x35, 6}, {0x2A, 6}, {0x2B, 6}, {0x27, 7}, {0xC, 7},
    {0x8, 7},  {0x17, 7}, {0x3, 7},  {0x4, 7},  {0x28, 7}, {0x2B, 7}, {0x13, 7}, {0x24, 7}, {0x18, 7}, {0x2, 8},
    {0x3, 8},  {0x1A, 8}, {0x1B, 8}, {0x12, 8}, {0x13, 8}, {0x14, 8}, {0x15, 8}, {0x16, 8}, {0x17, 8}, {0x28, 8},
    {0x29, 8}, {0x2A, 8}, {0x2B, 8}, {0x2C, 8}, {0x2D, 8}, {0x4, 8},  {0x5, 8},  {0xA, 8},  {0xB, 8},  {0x52, 8},
    {0x53, 8}, {0x54, 8}, {0x55, 8}, {0x24, 8}, {0x25, 8}, {0x58, 8}, {0x59, 8}, {0x5A, 8}, {0x5B, 8}, {0x4A, 8},
    {0x4B, 8}, {0x32, 8}, {0x33, 8}, {0x34, 8}};
const Code BlackTerminating[] = {
    {0x37, 10}, {0x2, 3},   {0x3, 2},   {0x2, 2},   {0x3, 3},   {0x3, 4},   {0x2, 4},   {0x3, 5},
    {0x5, 6},   {0x4, 6},   {0x4, 7},   {0x5, 7},   {0x7, 7},   {0x4, 8},   {0x7, 8},   {0x18, 9},
    {0x17, 10}, {0x18, 10}, {0x8, 10},  {0x67, 11}, {0x68, 11}, {0x6C, 11}, {0x37, 11}, {0x28, 11},
    {0x17, 11}, {0x18, 11}, {0xCA, 12}, {0xCB, 12}, {0xCC, 12}, {0xCD, 12}, {0x68, 12}, {0x69, 12},
    {0x6A, 12}, {0x6B, 12}, {0xD2, 12}, {0xD3, 12}, {0xD4, 12}, {0xD5, 12}, {0xD6, 12}, {0xD7, 12},
    {0x6C, 12}, {0x6D, 12}, {0xDA, 12}, {0xDB, 12}, {0x54, 12}, {0x55, 12}, {0x56, 12}, {0x57, 12},
    {0x64, 12}, {0x65, 12}, {0x52, 12}, {0x53, 12}, {0x24, 12}, {0x37, 12}, {0x38, 12}, {0x27, 12},
    {0x28, 12}, {0x58, 12}, {0x59, 12}, {0x2B, 12}, {0x2C, 12}, {0x5A, 12}, {0x66, 12}, {0x67, 12}};
const Code WhiteMakeup[] = {{0x1B, 5},  {0x12, 5},  {0x17, 6},  {0x37, 7},  {0x36, 8},  {0x37, 8},  {0x64, 8},
                            {0x65, 8},  {0x68, 8},  {0x67, 8},  {0xCC, 9},  {0xCD, 9},  {0xD2, 9},  {0xD3, 9},
                            {0xD4, 9},  {0xD5, 9},  {0xD6, 9},  {0xD7, 9},  {0xD8, 9},  {0xD9, 9},  {0xDA, 9},
                            {0xDB, 9},  {0x98, 9},  {0x99, 9},  {0x9A, 9},  {0x18, 6},  {0x9B, 9},  {0x8, 11},
                            {0xC, 11},  {0xD, 11},  {0x12, 12}, {0x13, 12}, {0x14, 12}, {0x15, 12}, {0x16, 12},
                            {0x17, 12}, {0x1C, 12}, {0x1D, 12}, {0x1E, 12}, {0x1F, 12}};
const Code BlackMakeup[] = {{0xF, 10},  {0xC8, 12}, {0xC9, 12}, {0x5B, 12}, {0x33, 12}, {0x34, 12}, {0x35, 12},
                            {0x6C, 13}, {0x6D, 13}, {0x4A, 13}, {0x4B, 13}, {0x4C, 13}, {0x4D, 13}, {0x72, 13},
                            {0x73, 13}, {0x74, 13}, {0x75, 13}, {0x76, 13}, {0x77, 13}, {0x52, 13}, {0x53, 13},
                            {0x54, 13}, {0x55, 13}, {0x5A, 13}, {0x5B, 13}, {0x64, 13}, {0x65, 13}, {0x8, 11},
                            {0xC, 11},  {0xD, 11},  {0x12, 12}, {0x13, 12}, {0x14, 12}, {0x15, 12}, {0x16, 12},
                            {0x17, 12}, {0x1C, 12}, {0x1D, 12}, {0x1E, 12}, {0x1F, 12}};

constexpr Code Pass{0x1, 4}, Horizontal{0x1, 3};
// Vertical modes for a1 - b1 = -3 .. 3.
constexpr Code Vertical[] = {{0x2, 7}, {0x2, 6}, {0x2, 3}, {0x1, 1}, {0x3, 3}, {0x3, 6}, {0x3, 7}};
constexpr Code EndOfLine{0x1, 12};

class BitWriter {
 public:
  // Codes are at most 13 bits: four whole bytes go out once 32 bits are pending.
  void Put(Code c) {
    pending_ = pending_ << c.length | c.bits;
    count_ += c.length;
    if (count_ < 32) return;
    count_ -= 32;
    const auto word = static_cast<uint32_t>(pending_ >> count_);
    const char bytes[4] = {static_cast<char>(word >> 24), static_cast<char>(word >> 16), static_cast<char>(word >> 8),
                           static_cast<char>(word)};
    out_.append(bytes, 4);
  }
  std::string Take() {
    for (; count_ >= 8; count_ -= 8) out_ += static_cast<char>(pending_ >> (count_ - 8) & 0xFF);
    if (count_ > 0) out_ += static_cast<char>(pending_ << (8 - count_) & 0xFF);
    count_ = 0;
    return std::move(out_);
  }

 private:
  std::string out_;
  uint64_t pending_ = 0;
  int count_ = 0;
};

void PutRun(BitWriter& out, int run, bool black) {
  const Code* terminating = black ? BlackTerminating : WhiteTerminating;
  const Code* makeup = black ? BlackMakeup : WhiteMakeup;
  for (; run >= 2560 + 64; run -= 2560) out.Put(makeup[2560 / 64 - 1]);
  if (run >= 64) {
    out.Put(makeup[run / 64 - 1]);
    run %= 64;
  }
  out.Put(terminating[run]);
}

// A row like the one above: each change, and the row's end, right below its own (V0, a 1 bit).
void PutSameRow(BitWriter& out, size_t changes) {
  for (size_t left = changes + 1; left > 0;) {
    const auto n = static_cast<uint8_t>(std::min<size_t>(left, 16));
    out.Put({static_cast<uint16_t>((1u << n) - 1), n});
    left -= n;
  }
}

// The changing elements of a row: where a pixel differs from the one before it (the row begins
// white), then `width` three times, so that b1, b2 and a2 past the last change are the row's end.
void ChangesOf(const uint8_t* row, size_t rowBytes, int width, std::vector<int>& changes) {
  changes.clear();
  uint64_t before = 0;  // the pixel left of the word, in its top bit
  for (size_t i = 0; i < rowBytes; i += 8) {
    uint64_t word = 0;
    if (i + 8 <= rowBytes) {
      std::memcpy(&word, row + i, 8);
      if (word == 0 && before == 0) continue;  // paper
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      word = __builtin_bswap64(word);
#endif
    } else {
      for (size_t k = 0; k < 8; ++k) word = word << 8 | (i + k < rowBytes ? row[i + k] : 0);
    }
    for (uint64_t diff = word ^ (word >> 1 | before << 63); diff != 0;) {
      const int bit = __builtin_clzll(diff);
      const int x = static_cast<int>(i * 8) + bit;
      if (x >= width) break;
      changes.push_back(x);
      diff &= ~(uint64_t{1} << (63 - bit));
    }
    before = word & 1;
  }
  changes.insert(changes.end(), 3, width);
}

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
      bits_(std::make_unique<ZeroedPages>(rowBytes_ * static_cast<size_t>(height_))) {}

ZeroedPages::ZeroedPages(size_t bytes) {
  constexpr size_t HugePage = size_t{2} << 20;
  // A small picture keeps to small pages; a large one gets room to start on a huge page's boundary.
  const bool huge = bytes >= HugePage / 2;
  length_ = huge ? (bytes + HugePage - 1) / HugePage * HugePage + HugePage : std::max<size_t>(bytes, 1);
  mapped_ = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped_ == MAP_FAILED) throw std::bad_alloc();
  aligned_ = mapped_;
  if (!huge) return;
  const auto at = reinterpret_cast<uintptr_t>(mapped_);
  aligned_ = reinterpret_cast<void*>((at + HugePage - 1) / HugePage * HugePage);
  ::madvise(aligned_, length_ - HugePage, MADV_HUGEPAGE);
}

ZeroedPages::~ZeroedPages() { ::munmap(mapped_, length_); }

std::string EncodeGroup4(const Bilevel& picture) {
  const int width = picture.width();
  BitWriter out;
  std::vector<int> reference{width, width, width}, coding;
  for (int y = 0; y < picture.height(); ++y) {
    if (y > 0 && std::memcmp(picture.row(y), picture.row(y - 1), picture.rowBytes()) == 0) {
      PutSameRow(out, reference.size() - 3);
      continue;
    }
    ChangesOf(picture.row(y), picture.rowBytes(), width, coding);
    // a0 starts before the row, white; a change at an even place turns the row black.
    int a0 = -1;
    bool black = false;
    size_t a1At = 0, b1At = 0;
    while (a0 < width) {
      while (coding[a1At] <= a0) ++a1At;
      // b1: the first change of the reference row right of a0 to the colour a0 does not have.
      while (reference[b1At] <= a0 || (b1At % 2 == 1) != black) ++b1At;
      const int a1 = coding[a1At], b1 = reference[b1At], b2 = reference[b1At + 1];
      if (b2 < a1) {
        out.Put(Pass);
        a0 = b2;
      } else if (a1 - b1 >= -3 && a1 - b1 <= 3) {
        out.Put(Vertical[a1 - b1 + 3]);
        a0 = a1;
        black = !black;
      } else {
        const int a2 = coding[a1At + 1];
        out.Put(Horizontal);
        PutRun(out, a1 - std::max(a0, 0), black);
        PutRun(out, a2 - a1, !black);
        a0 = a2;
      }
      if (b1At > 0) --b1At;  // a later b1 may lie left of this one's colour partner
    }
    std::swap(reference, coding);
  }
  out.Put(EndOfLine);
  out.Put(EndOfLine);
  return out.Take();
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
