#pragma once
// The 8x16 font of the window's text screen, generated at build time by tools/glyphgen from
// GNU Unifont: row r of code page 437 character c, bit 7 the leftmost pixel.

#include <array>
#include <cstdint>

namespace cv::window {

extern const std::array<std::array<uint8_t, 16>, 256> TextGlyphs;

}  // namespace cv::window
