#pragma once
// The chart preview's cursor as a front-end draws it over the graphics screen, never into the
// screen's memory: a vertical line at one column of the plot frame, a mark where it crosses each
// curve of the page, and the readout of the values there ("x=12.50 A=38.21 B=77.10").

#include <cstdint>
#include <string>
#include <vector>

namespace cv {

class Graphics;

struct CursorMark {
  int row = 0;
  uint8_t colour = 15;
  bool operator==(const CursorMark&) const = default;
};

struct PreviewCursor {
  int column = 0;           // the graphics screen's column of the line
  int top = 0, bottom = 0;  // its first and last row
  uint8_t colour = 15;
  std::vector<CursorMark> marks;  // one for each curve it crosses, on the curve's row
  std::string readout;            // code page 437
  bool operator==(const PreviewCursor&) const = default;
};

// A mark is a square outline this many pixels from its centre to its sides.
inline constexpr int CursorMarkReach = 3;

// The graphics screen as it shows: its colour numbers, 0 (nothing drawn) as the background colour.
std::vector<uint8_t> ShownColours(const Graphics& graphics);

// Draws the cursor into `colours`, a `width` x `height` picture of colour numbers (row-major);
// what falls outside the picture is left out.
void DrawPreviewCursor(const PreviewCursor& cursor, int width, int height, std::vector<uint8_t>& colours);

}  // namespace cv
