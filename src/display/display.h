#pragma once
// Graphics start-up, the chart preview, and the printer hardcopy of the graphics screen.

#include <cstdint>

#include "program/program.h"

namespace cv {

void GraphicsStart(Program& p);
void ChartPreview(Program& p);
void ShowPage(Program& p);
void PrintPage(Program& p);
void ScreenHardcopy200(Program& p, uint8_t repeat, char density);
void ScreenHardcopy480(Program& p, uint8_t repeat, char density);

}  // namespace cv
