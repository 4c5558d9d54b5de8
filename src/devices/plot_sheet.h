#pragma once
// One sheet of the virtual plotter: the pen strokes drawn on it, in whole plotter units, and the
// page that shows them. The page writes its own SVG and PDF (every stroke in plotter units under
// one transform to the page) and its own PNG (a palette of the pens' colours); cairo draws it
// for the PNG and wherever a page is drawn on a surface.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/document.h"
#include "devices/plotter.h"

namespace cv {

struct PlotPoint {
  int32_t x, y;  // plotter units from the lower left of the plotting area
  bool operator==(const PlotPoint&) const = default;
};

// A run of the pen on the paper: the points one pen went through while it was down. One point,
// or a line of type 0, leaves a dot at each point.
struct PenStroke {
  int pen;
  int lineType;          // -1 solid, 0 dots at the points, 1 to 6 dashed
  double patternLength;  // plotter units
  std::vector<PlotPoint> points;
};

struct PlotSheet {
  PlotterSheetSize size;
  std::vector<PenStroke> strokes;
};

// The page of the sheet (its paper size in points).
Page PageOfPlotSheet(std::shared_ptr<const PlotSheet> sheet);

// The sheet drawn on a cairo context whose unit is the point, origin at the page's top left.
void DrawPlotSheet(cairo_t* cr, const PlotSheet& sheet);

// The documents of the sheet alone: an SVG, a one-page PDF, a PNG at `dotsPerInch`.
std::string PlotSheetSvg(const PlotSheet& sheet);
std::string PlotSheetPdf(const PlotSheet& sheet);
std::string PlotSheetPng(const PlotSheet& sheet, double dotsPerInch);

}  // namespace cv
