#pragma once
// What a chart is drawn on: the graphics screen (screen_device.h) or the HP-GL plotter
// (hpgl.h). The chart code (DrawChart) decides what is drawn and in which order: the values of
// the ticks, which curves and points, where a curve breaks, which letter ends it. A device places
// each element on its own sheet (sheet_layout.h), in its own units and rounding, and writes it in
// its own commands.
//
// Each operation is one element of the chart rather than a line or a text of any kind: the
// plotter's stream spells the same kind of step differently from element to element (the
// sheet's fixed positions as plain numbers, computed ones in fields of 5 and 4 characters, sizes
// and directions set again where the stream has always set them), and that stream stays as it is.

#include <string_view>

namespace cv {

// A point of a curve as the chart places it: its column in the plot frame and its row on the
// screen, in pixels, and its value on the curve's scale. Where a point lies against the frame is
// decided on the screen's rows on both devices (a plot uses the frame rows of the screen run
// before it); the plotter works out its own y from the value.
struct CurvePoint {
  long column = 0;
  long row = 0;
  float y = 0;
  float low = 0;
  float range = 0;
  bool above = false;  // above the frame's top edge
  bool below = false;  // below its bottom edge
  bool Inside() const { return !above && !below; }
};

// The texts around the letter of a legend line: " A - NAME".
inline constexpr std::string_view LegendLead = " ";
inline constexpr std::string_view LegendDash = " - ";

class ChartDevice {
 public:
  virtual ~ChartDevice() = default;

  // A page begins.
  virtual void BeginPage() = 0;
  // The sheet: its border, the title block (the plotter's only) and the plot frame.
  virtual void SheetBorder() = 0;
  virtual void TitleBlock() = 0;
  virtual void PlotFrame() = 0;
  virtual void Titles(std::string_view first, std::string_view second) = 0;

  // The horizontal axis along the bottom of the frame: tick i (1..11) with its value.
  virtual void BeginHorizontalAxis() = 0;
  virtual void HorizontalTick(int i, std::string_view value) = 0;

  // The vertical axes: axis j (1..5) is drawn for the page's curve ordinal j, then its top value
  // (tick 1), its ticks with the values between them and its letter, and its bottom value.
  virtual void BeginVerticalAxes() = 0;
  virtual void VerticalAxis(int j) = 0;
  virtual void AxisTick(int j, int i) = 0;
  virtual void AxisValue(int j, int i, std::string_view value) = 0;
  virtual void AxisLetter(int j, int i, char letter) = 0;
  // Whether the values of the ticks between the ends are written at all.
  virtual bool ShowsIntermediateValues() const = 0;

  // The curves: curve ordinal k is taken up; its points are joined from CurveStart on, and a
  // break lifts the pen until the next CurveStart. Its letter goes by its last point, held at
  // the frame's edge (row on the edge, above or below still telling which).
  virtual void BeginCurves() = 0;
  virtual void BeginCurve(int k) = 0;
  virtual void CurveStart(const CurvePoint& point) = 0;
  virtual void CurveTo(const CurvePoint& point) = 0;
  virtual void CurveBreak() = 0;
  virtual void EndLetter(int k, char letter, const CurvePoint& point) = 0;

  // The legend: one line for curve ordinal k with its letter and its name.
  virtual void BeginLegend() = 0;
  virtual void LegendLine(int k, char letter, std::string_view name) = 0;
  // The page is done.
  virtual void EndPage() = 0;
};

}  // namespace cv
