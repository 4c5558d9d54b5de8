#pragma once
// Glyph tables of the graphics library, generated at build time by tools/fontgen: the 8x8
// bitmap font for the 256 characters of code page 437 and the small stroked font.

#include <array>
#include <cstddef>
#include <cstdint>

namespace cv {

// Stroke coordinates are font units, y downwards: the capitals stand from StrokedCapTop to
// StrokedBaseline, and no glyph reaches below StrokedBottom. A point whose x is PenUpMark lifts
// the pen.
inline constexpr int8_t PenUpMark = -128;
struct StrokePoint {
  int8_t x, y;
};
struct StrokedGlyph {
  bool present;        // false: the character draws nothing and advances as a blank
  int8_t left, right;  // bearings: the glyph advances right - left units
  uint16_t first;      // index of its first point in StrokedPoints
  uint16_t count;
};

extern const int StrokedCapTop;
extern const int StrokedBaseline;
extern const int StrokedBottom;
// Row r of character c, bit 7 the leftmost pixel.
extern const std::array<std::array<uint8_t, 8>, 256> BitmapFont8x8;
extern const std::array<StrokedGlyph, 256> StrokedGlyphs;
extern const StrokePoint StrokedPoints[];
extern const size_t StrokedPointCount;

}  // namespace cv
