#pragma once
// A small PNG writer for pictures of the 16-colour graphics screen.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cv {

class Graphics;

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The 16 colours of the PC palette, 0 black to 15 white.
const std::array<Rgb, 16>& PcPalette();

// A palette PNG (colour type 3, 4 bits a pixel) of `width` x `height` colour numbers 0..15,
// row-major; each number shows as its palette entry. Numbers above 15 show as their low 4 bits.
std::string EncodePalettePng(int width, int height, const std::vector<uint8_t>& pixels,
                             const std::array<Rgb, 16>& palette);
// Writes encoded PNG bytes to `path`; false when there are none or the file cannot be written.
bool WritePngFile(const std::string& path, const std::string& data);

// The graphics screen as it shows: pixels hold 0 where nothing was drawn, and the background
// setting says which colour shows there.
std::string EncodeGraphicsScreen(const Graphics& graphics);

// Writes encoded PNG bytes to `path`; false when there are none or the file cannot be written.
bool WritePngFile(const std::string& path, const std::string& data);
// Writes encoded PNG bytes into a new file `path`, created only when nothing stands at that name
// (never through a link). Returns 0, or the errno of the failure (EEXIST: the name is taken).
int CreatePngFile(const std::string& path, const std::string& data);

}  // namespace cv
