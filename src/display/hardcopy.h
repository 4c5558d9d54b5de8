#pragma once
// The band worker of the printer hardcopy and its two screen layouts.

#include <cstdint>

#include "platform/machine/graphics.h"
#include "platform/ports/sinks.h"

namespace cv {

struct HardcopyLayout {
  int lastColumn;      // width - 1
  int lastRow;         // height - 1
  int lastBandOffset;  // columns per band - 1
  int singleMargin;    // zero bytes before the picture, single density
  int doubleMargin;    // the same, double density
};

extern const HardcopyLayout Hardcopy200Layout;
extern const HardcopyLayout Hardcopy480Layout;

// The pin byte of screen row `row` in the band whose leftmost column is `firstColumn`: the top
// pin (128) prints column firstColumn + lastOffset, the bottom pin firstColumn.
uint8_t BandByte(const Graphics& graphics, int firstColumn, int lastOffset, int row);
// ESC "A" 8, then the bands from the screen's right edge to its left. A band is a line feed, ESC
// and "L" (double density) or "K" (density "S"), the count, the margin and the pin bytes of
// every row, each sent `repeat` times (the end of the page flushes).
void PrintScreen(const Graphics& graphics, ByteSink& printer, const HardcopyLayout& layout, uint8_t repeat,
                 char density);

}  // namespace cv
