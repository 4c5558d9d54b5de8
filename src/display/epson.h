#pragma once
// The Epson 9-pin printer's commands, as the hardcopy and the main cycle send them: every
// printer command of the program is put together here (the virtual printer of src/devices is
// the one reader of them).

#include <cstdint>
#include <string>

#include "platform/ports/sinks.h"

namespace cv::epson {

// ESC "@": the printer's settings back to its own.
void Reset(ByteSink& printer);
// ESC "A" n: lines n/72 inch apart; 8 puts the bands of eight pins edge to edge.
void LineSpacing(ByteSink& printer, uint8_t n);
// FF: the page is ejected.
void FormFeed(ByteSink& printer);
// The start of a band of `columns` bit-image columns on a new line, appended to `bytes`: line
// feed, ESC and "L" (double density) or "K" (single), the count's low and high byte. The
// band's columns, one pin byte each with the top pin 128, follow it.
void AppendBandStart(std::string& bytes, bool doubleDensity, int columns);

}  // namespace cv::epson
