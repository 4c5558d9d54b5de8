// The chart's elements on the graphics screen.
#include "render/screen_device.h"

#include <algorithm>
#include <string>

#include "platform/system/run_error.h"
#include "platform/values/numbers.h"
#include "render/sheet_layout.h"

namespace cv {

using namespace screen_sheet;

namespace {

// Curves are dotted: every other pixel.
constexpr uint16_t CurveLinePattern = 0xAAAA;
// Sizes of the stroked font: values and legend, letters, and the legend of a 200-line screen.
constexpr int StrokedSize = 4;
constexpr int LetterSize = 5;
constexpr int LowResLegendSize = 3;

}  // namespace

int ScreenDevice::RowFactor() const { return (g_.MaxY() + 1) / BaseLines; }

int ScreenDevice::AxisX(int j) const { return FirstAxisX - AxisStep * (j - 1); }

// The ticks share the frame's height in whole rows; the last stands on the bottom edge.
int ScreenDevice::TickY(int i) const {
  int top = render_.FrameTop, bottom = render_.FrameBottom;
  if (i == AxisTicks) return bottom;
  return top + (i - 1) * static_cast<int>(Round(static_cast<long double>(bottom - top) / (AxisTicks - 1)));
}

// Drawing colours from CURVADOR.CFG; a negative colour is out of range (run-time error 201).
void ScreenDevice::SetColour(int16_t colour, std::string_view what) {
  if (colour < 0)
    RunError(RangeCheckError,
             "CURVADOR.CFG: " + std::string(what) + " colour " + std::to_string(colour) + " is negative");
  g_.SetColor(colour);
}

void ScreenDevice::SetBackground(int16_t colour) {
  if (colour < 0)
    RunError(RangeCheckError, "CURVADOR.CFG: background colour " + std::to_string(colour) + " is negative");
  g_.SetBkColor(colour);
}

void ScreenDevice::SetCurveColour(int k) { SetColour(settings_.CurveColour[k], "curve"); }

// The letter moves of this run are worked out afresh; a plot that follows takes them over.
void ScreenDevice::BeginPage() { render_.LabelShift.fill(0); }

void ScreenDevice::SheetBorder() {
  if (HighRes()) SetBackground(settings_.BackgroundColour);
  SetColour(settings_.DrawingColour, "drawing");
  g_.Rectangle(0, 0, Right, g_.MaxY());
}

// The frame's rows, which every later step of the page and the plot after it use.
void ScreenDevice::PlotFrame() {
  int rowFactor = RowFactor();
  render_.FrameTop = static_cast<int16_t>(FrameTopRows * rowFactor);
  render_.FrameBottom = static_cast<int16_t>(FrameBottomRows * rowFactor + (HighRes() ? HighResFrameExtra : 0));
  g_.Rectangle(FrameLeft, render_.FrameTop, FrameRight, render_.FrameBottom);
}

void ScreenDevice::Titles(std::string_view first, std::string_view second) {
  const int(&rows)[2] = LowRes() ? LowResTitleRows : TitleRows;
  int rowFactor = RowFactor();
  g_.SetTextStyle(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 1);
  g_.OutTextXY(TitleLeft, rows[0] * rowFactor, first);
  g_.OutTextXY(TitleLeft, rows[1] * rowFactor, second);
  g_.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, StrokedSize);
}

void ScreenDevice::HorizontalTick(int i, std::string_view value) {
  int x = FrameLeft + HorizontalTickStep * (i - 1);
  int bottom = render_.FrameBottom;
  g_.MoveTo(x, bottom);
  g_.LineRel(0, TickLength);
  g_.MoveTo(x - HorizontalValueLeft, bottom + HorizontalValueBelow);
  g_.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, StrokedSize);
  g_.OutText(value);
}

// On a high-resolution screen each axis and all that belongs to it takes its curve's colour.
void ScreenDevice::VerticalAxis(int j) {
  int ax = AxisX(j);
  if (HighRes()) SetCurveColour(j);
  g_.Line(ax, render_.FrameTop, ax, render_.FrameBottom);
}

void ScreenDevice::AxisTick(int j, int i) {
  g_.MoveTo(AxisX(j), TickY(i));
  g_.LineRel(-TickLength, 0);
}

void ScreenDevice::AxisValue(int j, int i, std::string_view value) {
  g_.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, StrokedSize);
  g_.OutTextXY(AxisX(j) - ValueLeft, TickY(i) - ValueAbove, value);
}

void ScreenDevice::AxisLetter(int j, int i, char letter) {
  g_.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, LowRes() ? StrokedSize : LetterSize);
  g_.OutTextXY(AxisX(j) - AxisLetterLeft, TickY(i) - (LowRes() ? LowResAxisLetterAbove : AxisLetterAbove),
               std::string(1, letter));
}

void ScreenDevice::BeginCurves() { g_.SetLineStyle(CurveLinePattern); }

void ScreenDevice::BeginCurve(int k) {
  if (HighRes()) SetCurveColour(k);
}

void ScreenDevice::CurveStart(const CurvePoint& point) {
  g_.MoveTo(static_cast<int>(point.column + FrameLeft), static_cast<int>(point.row));
}

// A point beyond the frame is joined on the frame's edge.
void ScreenDevice::CurveTo(const CurvePoint& point) {
  long row = std::clamp<long>(point.row, render_.FrameTop, render_.FrameBottom);
  g_.LineTo(static_cast<int>(point.column + FrameLeft), static_cast<int>(row));
}

// Whether the letter's cell of `size` pixels right of and below (lx, ly) holds a curve: on a
// 200-line screen anything drawn, elsewhere a pixel in one of the configured curve colours.
bool ScreenDevice::CellOccupied(int lx, int ly, int size) const {
  for (int a = 1; a <= size; ++a)
    for (int b = 1; b <= size; ++b) {
      int colour = g_.GetPixel(lx + a, ly + b) & 0xFF;
      if (LowRes()) {
        if (colour != 0) return true;
      } else {
        for (int c = 1; c <= 5; ++c)
          if (colour == settings_.ConfiguredCurveColour[c]) return true;
      }
    }
  return false;
}

// The letter moves right in steps until its cell is free of curves or the next step would leave
// the sheet; the steps are kept for the plot.
void ScreenDevice::EndLetter(int k, char letter, const CurvePoint& point) {
  int size = HighRes() ? EndLetterCell : LowResEndLetterCell;
  const long lastX = Right - 1 - size;
  int lx = static_cast<int>(std::clamp<long>(point.column + FrameLeft + EndLetterRight, 0, lastX));
  int ly = static_cast<int>(point.row) - (LowRes() ? LowResEndLetterAbove : EndLetterAbove);
  g_.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, HighRes() ? LetterSize : StrokedSize);
  if (ly <= 0 || ly >= g_.MaxY()) return;
  int steps = 0;
  while (lx + EndLetterStep <= lastX && CellOccupied(lx, ly, size)) {
    lx += EndLetterStep;
    ++steps;
    render_.LabelShift[k] = static_cast<uint8_t>(steps);
  }
  g_.OutTextXY(lx, ly, std::string(1, letter));
}

void ScreenDevice::BeginLegend() {
  if (LowRes()) g_.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, LowResLegendSize);
  legendRow_ = LowRes() ? LowResLegendTop : LegendTop;
}

void ScreenDevice::LegendLine(int k, char letter, std::string_view name) {
  int y = legendRow_;
  if (LowRes()) {
    legendRow_ += LowResLegendStep;
  } else {
    g_.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, StrokedSize);
    SetCurveColour(k);
    legendRow_ += LegendStep;
  }
  g_.OutTextXY(LegendLeadX, y, LegendLead);
  g_.OutTextXY(LegendLetterX, y, std::string(1, letter));
  g_.OutTextXY(LegendDashX, y, LegendDash);
  g_.OutTextXY(LegendNameX, y, name);
}

}  // namespace cv
