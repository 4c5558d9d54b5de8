// A whole chart page on one device: sheet frame, titles and axes, the curves of the page read
// from the work file, each with its end letter, and the legend.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/values/numbers.h"
#include "render/point_arithmetic.h"
#include "render/render.h"
#include "render/sheet_layout.h"

namespace cv {

namespace {

// An empty horizontal scale, or one whose ends are not finite, has no column for any point; a
// vertical scale whose ends or span are not finite has no row.
bool HorizontalScaleUsable(const ChartPage& page) {
  float from = page.xFrom, to = page.xTo;
  return std::isfinite(from) && std::isfinite(to) && from != to;
}
bool VerticalScaleUsable(float low, float high, float range) {
  return std::isfinite(low) && std::isfinite(high) && std::isfinite(range);
}

bool PassesHorizontalTest(const ChartPage& page, int i) {
  float x = page.chart.XValues[i];
  float from = page.xFrom, to = page.xTo;
  if (from <= x && x <= to) return true;
  return x > to && i > 1 && page.chart.XValues[i - 1] < to;
}

void PrintDiagnostic(const ChartPage& page, const std::string& line) {
  page.printer.BeginPrintout();
  page.printer.Write(line + "\r\n");
}

void ReadCurveRecord(const WorkCurves& curves, int n) {
  curves.recordNumber = static_cast<int16_t>(n);
  curves.files.WorkFile.Seek(n);
  curves.files.WorkFile.Read(curves.buffer.data());
}

float CurveValue(const WorkCurves& curves, int i) { return GetFloat(curves.buffer.data() + 4 * (i - 1)); }

// Draws the points of curve number n; returns the last point that passed the horizontal test,
// if any did.
std::optional<CurvePoint> DrawCurvePoints(const ChartPage& page, const RenderState& render, ChartDevice& device,
                                          int n) {
  const ChartDefinition& chart = page.chart;
  const int top = render.FrameTop, bottom = render.FrameBottom;
  const long frameHeight = bottom - top;
  const float low = chart.ScaleLow[n];
  const float range = chart.ScaleHigh[n] - low;
  const int count = std::min<int>(chart.ChartPointCount, CellsPerRecord);
  bool penDown = false;
  std::optional<CurvePoint> last;
  if (!HorizontalScaleUsable(page) || !VerticalScaleUsable(low, chart.ScaleHigh[n], range)) return last;
  for (int i = 1; i <= count; ++i) {
    float y = CurveValue(page.curves, i);
    // A point that is not finite has no place: the curve breaks there and starts again after it
    // as it starts at its first point.
    if (!std::isfinite(chart.XValues[i]) || !std::isfinite(y)) {
      if (penDown) device.CurveBreak();
      penDown = false;
      continue;
    }
    if (!PassesHorizontalTest(page, i)) continue;
    // Built where it is kept as the last point, not copied there.
    CurvePoint& point = last.emplace();
    point.column = FrameColumn(chart.XValues[i], page.xFrom, page.xTo);
    point.row = RowOffset(y, low, range, frameHeight) + top;
    point.y = y;
    point.low = low;
    point.range = range;
    point.above = point.row < top;
    point.below = point.row > bottom;
    if (penDown) {
      device.CurveTo(point);
    } else if (point.Inside()) {
      device.CurveStart(point);
      penDown = true;
    }
  }
  return last;
}

void DrawCurve(const ChartPage& page, const RenderState& render, ChartDevice& device, int k) {
  const ChartDefinition& chart = page.chart;
  int n = CurveNumber(chart, k);
  bool hasData = CurveHasData(n);
  if (hasData) ReadCurveRecord(page.curves, n);
  device.BeginCurve(k);
  if (chart.ChartPointCount > CellsPerRecord) PrintDiagnostic(page, "Npontos:" + std::to_string(chart.ChartPointCount));
  if (n > 10 || n < 0) PrintDiagnostic(page, "Numero da Curva :" + std::to_string(n));
  // No scale and no record belong to this letter: the curve is left out.
  if (!hasData) return;
  std::optional<CurvePoint> last = DrawCurvePoints(page, render, device, n);
  if (!last) return;
  // The letter of a curve that ends beyond the frame stands at the frame's edge.
  last->row = std::clamp<long>(last->row, render.FrameTop, render.FrameBottom);
  device.EndLetter(k, chart.ActiveLetters[k], *last);
}

}  // namespace

int CurveNumber(const ChartDefinition& chart, int k) { return static_cast<uint8_t>(chart.ActiveLetters[k]) - 64; }

std::string ScaleText(long double value, int width) { return FormatFixedCut(value, width, 2); }

void DrawSheetFrame(ChartDevice& device) {
  device.SheetBorder();
  device.TitleBlock();
  device.PlotFrame();
}

void DrawChart(const ChartPage& page, const RenderState& render, ChartDevice& device) {
  device.BeginPage();
  DrawSheetFrame(device);
  DrawAxes(page, device);
  device.BeginCurves();
  for (int k = 1; k <= page.chart.ActiveCount; ++k) DrawCurve(page, render, device, k);
  DrawLegend(page.chart, device);
  device.EndPage();
}

void DrawWorkFileChart(const ChartPage& page, const RenderState& render, ChartDevice& device) {
  CurveFiles& files = page.curves.files;
  files.WorkFile.Open(std::string(WorkFileName), CurveRecordSize, RecordFile::Mode::ReadOnly);
  DrawChart(page, render, device);
  files.WorkFile.Close();
  files.EraseWorkFileAtExit = true;
}

}  // namespace cv
