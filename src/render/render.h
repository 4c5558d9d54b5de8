#pragma once
// Drawing one page of a chart on the graphics screen ('T') or as HP-GL on the plotter ('P').

#include <cstdint>
#include <string_view>

#include "control/program.h"

namespace cv {

void DrawChart(Program& p, char device);
void PlotChart(Program& p);

void DrawSheetFrame(Program& p, char device);
void DrawAxes(Program& p, char device);
void DrawLegend(Program& p, char device);

}  // namespace cv
