#pragma once
// Graphics start-up, the chart preview, and the printer hardcopy of the graphics screen.

#include <cstdint>

#include "program/program.h"

namespace cv {

void GraphicsStart(Program& p);
void ChartPreview(Program& p);
// Makes page 1 (or, for any other number, page 2) the page to draw: its letters become the active
// letters; the other page and the key that shows it are returned.
void SelectChartPage(Program& p, int page, int& otherPage, uint8_t& switchKey);
void ShowPage(Program& p);
void PrintPage(Program& p);
void ScreenHardcopy200(Program& p, uint8_t repeat, char density);
void ScreenHardcopy480(Program& p, uint8_t repeat, char density);

}  // namespace cv
