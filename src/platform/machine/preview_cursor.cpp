// The preview's cursor drawn into a picture of the graphics screen.
#include "platform/machine/preview_cursor.h"

#include <algorithm>

#include "platform/machine/graphics.h"

namespace cv {
namespace {

// Paints the preview's cursor into a vector of colour numbers instead of into Graphics.
// ShownColours makes such a vector from the screen, and DrawPreviewCursor changes one in place,
// point by point through Plot. Plot checks only the coordinates, so DrawPreviewCursor first makes
// sure that the vector holds width x height entries.
void Plot(int x, int y, uint8_t colour, int width, int height, std::vector<uint8_t>& colours) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  colours[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = colour;
}

}  // namespace

std::vector<uint8_t> ShownColours(const Graphics& graphics) {
  std::vector<uint8_t> colours = graphics.pixels();
  const auto background = static_cast<uint8_t>(graphics.background() & 0x0F);
  for (uint8_t& c : colours) c = c == 0 ? background : static_cast<uint8_t>(c & 0x0F);
  return colours;
}

void DrawPreviewCursor(const PreviewCursor& cursor, int width, int height, std::vector<uint8_t>& colours) {
  if (width <= 0 || height <= 0 || colours.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return;
  // In a picture of 350 rows, a line from -5 to 400 is cut to rows 0 to 349.
  const int top = std::max(0, cursor.top), bottom = std::min(height - 1, cursor.bottom);
  for (int y = top; y <= bottom; ++y) Plot(cursor.column, y, cursor.colour, width, height, colours);
  for (const CursorMark& mark : cursor.marks)
    for (int d = -CursorMarkReach; d <= CursorMarkReach; ++d) {
      // A mark at column 100, row 50 gets its sides on rows 47 and 53 and columns 97 and 103.
      Plot(cursor.column + d, mark.row - CursorMarkReach, mark.colour, width, height, colours);
      Plot(cursor.column + d, mark.row + CursorMarkReach, mark.colour, width, height, colours);
      Plot(cursor.column - CursorMarkReach, mark.row + d, mark.colour, width, height, colours);
      Plot(cursor.column + CursorMarkReach, mark.row + d, mark.colour, width, height, colours);
    }
}

}  // namespace cv
