#pragma once
// The graphics screen shown inside a terminal: as a picture where the terminal takes one
// (sixel, kitty or iTerm2 images), else as coloured character art.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/graphics.h"
#include "platform/machine/preview_cursor.h"

namespace cv::terminal {

enum class PixelProtocol { Symbols, Sixel, Kitty, Iterm2 };

// What the terminal is told to be by its environment (TERM, TERM_PROGRAM, KITTY_WINDOW_ID set)
// and by its answer to the primary device attributes query ("62;4;22": attribute 4 is sixel).
PixelProtocol ChoosePixelProtocol(std::string_view term, std::string_view termProgram, bool kittyWindow,
                                  std::string_view deviceAttributes);

// The area of a terminal of `rows` x `cols` cells (each `cellWidth` x `cellHeight` pixels, 0 when
// not known) that shows a PC screen at its 4:3 shape: top row, left column (1-based), rows, cols.
struct PictureArea {
  int top = 1, left = 1, rows = 1, cols = 1;
};
PictureArea FitPicture(int rows, int cols, int cellWidth, int cellHeight, bool keepLastRow);

// True when this build draws pictures (with libchafa); without it the graphics screen is a
// message.
bool PicturesAvailable();

// The graphics screen as the terminal shows it: its colour numbers (row-major, nothing drawn as
// the background colour) with the preview's cursor over them while one is shown.
struct ShownPicture {
  int width = 0, height = 0;
  int background = 0;
  std::vector<uint8_t> colours;
  bool operator==(const ShownPicture&) const = default;
};
ShownPicture PictureOf(const Graphics& graphics, const std::optional<PreviewCursor>& cursor);

// Appends to `out` the picture drawn into `area` (the screen is already cleared).
void DrawGraphicsScreen(const ShownPicture& picture, PixelProtocol protocol, bool trueColour, PictureArea area,
                        int cellWidth, int cellHeight, std::string& out);

// The 16 PC colours as 0xRRGGBB.
uint32_t PcColourRgb(int colour);

}  // namespace cv::terminal
