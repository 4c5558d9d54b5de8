#pragma once
// Drawing one page of a chart on a device: the graphics screen (ScreenDevice) or the HP-GL
// plotter (PlotterDevice, and PlotChart for a whole plotter run).

#include <cstdint>
#include <memory>
#include <string>

#include "curvedata/curvedata_state.h"
#include "platform/ports/port_targets.h"
#include "render/chart_device.h"
#include "render/point_arithmetic.h"
#include "render/render_state.h"

namespace cv {

// The work file the page's curves are read from, and what reading them leaves behind.
struct WorkCurves {
  // The work file: opened for a page and closed after it, and then to be erased at the run's end.
  CurveFiles& files;
  // The buffer each curve's record is read into: the builder's work buffer, whose cells beyond
  // a chart's points keep what the last record read left there.
  CurveRecord& buffer;
  // The number of the curve record read last, as the builder counts records.
  int16_t& recordNumber;
};

// What a page is drawn from, and where a curve that cannot be drawn is reported.
struct ChartPage {
  // Titles, scales, curve names, x values and the page's active letters.
  const ChartDefinition& chart;
  // The horizontal scale of the options form: its left end and its right end.
  float xFrom = 0;
  float xTo = 0;
  // Where the page's curves are read.
  WorkCurves curves;
  // A point count above a record or a letter that names no curve is printed here as a line,
  // which begins a printout (a hardcopy that follows ends it).
  PortSink& printer;
};

// The page of the active letters on `device`: sheet frame, titles and axes, the curves read
// from the open work file, each with its end letter, and the legend. `render` holds the frame
// rows the device set.
void DrawChart(const ChartPage& page, const RenderState& render, ChartDevice& device);
// The same with the work file opened for it and closed after it; the work file is then to be
// erased at the end of the run.
void DrawWorkFileChart(const ChartPage& page, const RenderState& render, ChartDevice& device);

void DrawSheetFrame(ChartDevice& device);
void DrawAxes(const ChartPage& page, ChartDevice& device);
void DrawLegend(const ChartDefinition& chart, ChartDevice& device);

// The plotter run of the page on `port`, the port opened for it (named `portName`): the
// header, the chart in the pens `pens` (one character per curve ordinal), the port closed.
void PlotChart(const ChartPage& page, RenderState& render, const FixedText<5>& pens, std::string_view portName,
               std::unique_ptr<ByteSink> port);

// The curve number of curve ordinal k of the page being drawn: its letter's code - 64.
int CurveNumber(const ChartDefinition& chart, int k);
// Curves 1..10 have a scale, a name and a work-file record; any other number has none.
inline bool CurveHasData(int n) { return n >= 1 && n <= 10; }

// A scale value with 2 decimals right-aligned in `width` columns, cut to `width` characters
// (FormatFixedCut: a whole part too long for them is written with an exponent).
std::string ScaleText(long double value, int width);

}  // namespace cv
