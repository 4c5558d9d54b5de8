// Placement of the graphics screen in the terminal and the choice of picture protocol.
#include "frontends/terminal/graphics_view.h"

#include <algorithm>
#include <cmath>

namespace cv::terminal {
namespace {

// Compares whole fields between semicolons, so "4" is found in "62;4;22" but not in "64;22".
bool HasAttribute(std::string_view attributes, std::string_view wanted) {
  size_t pos = 0;
  while (pos <= attributes.size()) {
    size_t end = attributes.find(';', pos);
    if (end == std::string_view::npos) end = attributes.size();
    if (attributes.substr(pos, end - pos) == wanted) return true;
    pos = end + 1;
  }
  return false;
}

}  // namespace

ShownPicture PictureOf(const Graphics& graphics, const std::optional<PreviewCursor>& cursor) {
  ShownPicture picture{graphics.mode().width, graphics.mode().height, graphics.background() & 0x0F,
                       ShownColours(graphics)};
  // The cursor is painted into the picture's own colours, so comparing two pictures takes in its
  // pixels too.
  if (cursor) DrawPreviewCursor(*cursor, picture.width, picture.height, picture.colours);
  return picture;
}

uint32_t PcColourRgb(int colour) {
  static constexpr uint32_t rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                       0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return rgb[colour & 15];
}

// The environment wins over the device attributes: a kitty or iTerm2 match holds even when the
// answer also lists attribute 4.
PixelProtocol ChoosePixelProtocol(std::string_view term, std::string_view termProgram, bool kittyWindow,
                                  std::string_view deviceAttributes) {
  if (kittyWindow || term.find("kitty") != std::string_view::npos) return PixelProtocol::Kitty;
  if (termProgram == "iTerm.app" || termProgram == "WezTerm") return PixelProtocol::Iterm2;
  if (HasAttribute(deviceAttributes, "4")) return PixelProtocol::Sixel;
  return PixelProtocol::Symbols;
}

// Starts from the full width and falls back to the full height when 4:3 would need too many rows.
// For 25 x 80 cells of unknown size with the last row kept, 80 columns would need 30 rows; 24 are
// usable, so the area is 24 rows by 64 columns at top 1, left 9.
PictureArea FitPicture(int rows, int cols, int cellWidth, int cellHeight, bool keepLastRow) {
  // Terminals that do not tell their cell size mostly have cells twice as high as wide.
  double cw = cellWidth > 0 ? cellWidth : 10, ch = cellHeight > 0 ? cellHeight : 20;
  int usableRows = std::max(1, keepLastRow ? rows - 1 : rows);
  int usableCols = std::max(1, cols);
  PictureArea a;
  a.cols = usableCols;
  a.rows = static_cast<int>(std::lround(a.cols * cw * 3.0 / (4.0 * ch)));
  if (a.rows > usableRows) {
    a.rows = usableRows;
    a.cols = std::min(usableCols, static_cast<int>(std::lround(a.rows * ch * 4.0 / (3.0 * cw))));
  }
  // Rounding can give 0: one column of 10 x 20 cells needs 0.375 rows.
  a.rows = std::max(1, a.rows);
  a.cols = std::max(1, a.cols);
  a.top = (usableRows - a.rows) / 2 + 1;
  a.left = (usableCols - a.cols) / 2 + 1;
  return a;
}

}  // namespace cv::terminal
