#pragma once
// Drawing one page of a chart on a device: the graphics screen (ScreenDevice) or the HP-GL
// plotter (PlotterDevice, and PlotChart for a whole plotter run).

#include <string>

#include "program/program.h"
#include "render/chart_device.h"
#include "render/point_arithmetic.h"

namespace cv {

// The page of the active letters on `device`: sheet frame, titles and axes, the curves read
// from the open work file, each with its end letter, and the legend.
void DrawChart(Program& p, ChartDevice& device);
// The same with the work file opened for it and closed after it; the work file is then to be
// erased at the end of the run.
void DrawWorkFileChart(Program& p, ChartDevice& device);

void DrawSheetFrame(ChartDevice& device);
void DrawAxes(Program& p, ChartDevice& device);
void DrawLegend(Program& p, ChartDevice& device);

// The plotter run of the page: the plotter port opened, the header, the chart, the port closed.
void PlotChart(Program& p);

// The curve number of curve ordinal k of the page being drawn: its letter's code - 64.
int CurveNumber(const Program& p, int k);
// Curves 1..10 have a scale, a name and a work-file record; any other number has none.
inline bool CurveHasData(int n) { return n >= 1 && n <= 10; }

// A scale value with 2 decimals right-aligned in `width` columns, cut to `width` characters
// (FormatFixedCut: a whole part too long for them is written with an exponent).
std::string ScaleText(long double value, int width);

}  // namespace cv
