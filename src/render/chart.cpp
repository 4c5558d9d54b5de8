// A whole chart page on one device: sheet frame, titles and axes, the curves of the page read
// from the work file, each with its end letter, and the legend.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/numbers.h"
#include "render/point_arithmetic.h"
#include "render/render.h"
#include "render/sheet_layout.h"

namespace cv {

namespace {

// An empty horizontal scale, or one whose ends are not finite, has no column for any point; a
// vertical scale whose ends or span are not finite has no row.
bool HorizontalScaleUsable(const Program& p) {
  float from = p.options.XFrom, to = p.options.XTo;
  return std::isfinite(from) && std::isfinite(to) && from != to;
}
bool VerticalScaleUsable(float low, float high, float range) {
  return std::isfinite(low) && std::isfinite(high) && std::isfinite(range);
}

bool PassesHorizontalTest(const Program& p, int i) {
  float x = p.chart.XValues[i];
  float from = p.options.XFrom, to = p.options.XTo;
  if (from <= x && x <= to) return true;
  return x > to && i > 1 && p.chart.XValues[i - 1] < to;
}

void PrintDiagnostic(Program& p, const std::string& line) {
  ByteSink& printer = p.platform.printer();
  printer.Write(line + "\r\n");
}

void ReadCurveRecord(Program& p, int n) {
  p.builder.CurrentRecord = static_cast<int16_t>(n);
  p.files.WorkFile.Seek(n);
  p.files.WorkFile.Read(p.buffers.WorkBuffer.data());
}

float CurveValue(const Program& p, int i) { return GetFloat(p.buffers.WorkBuffer.data() + 4 * (i - 1)); }

// Draws the points of curve number n; returns the last point that passed the horizontal test,
// if any did.
std::optional<CurvePoint> DrawCurvePoints(Program& p, ChartDevice& device, int n) {
  const int top = p.render.FrameTop, bottom = p.render.FrameBottom;
  const long frameHeight = bottom - top;
  const float low = p.chart.ScaleLow[n];
  const float range = p.chart.ScaleHigh[n] - low;
  const int count = std::min<int>(p.chart.ChartPointCount, CellsPerRecord);
  bool penDown = false;
  std::optional<CurvePoint> last;
  if (!HorizontalScaleUsable(p) || !VerticalScaleUsable(low, p.chart.ScaleHigh[n], range)) return last;
  for (int i = 1; i <= count; ++i) {
    float y = CurveValue(p, i);
    // A point that is not finite has no place: the curve breaks there and starts again after it
    // as it starts at its first point.
    if (!std::isfinite(p.chart.XValues[i]) || !std::isfinite(y)) {
      if (penDown) device.CurveBreak();
      penDown = false;
      continue;
    }
    if (!PassesHorizontalTest(p, i)) continue;
    // Built where it is kept as the last point, not copied there.
    CurvePoint& point = last.emplace();
    point.column = FrameColumn(p.chart.XValues[i], p.options.XFrom, p.options.XTo);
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

void DrawCurve(Program& p, ChartDevice& device, int k) {
  int n = CurveNumber(p, k);
  bool hasData = CurveHasData(n);
  if (hasData) ReadCurveRecord(p, n);
  device.BeginCurve(k);
  if (p.chart.ChartPointCount > CellsPerRecord)
    PrintDiagnostic(p, "Npontos:" + std::to_string(p.chart.ChartPointCount));
  if (n > 10 || n < 0) PrintDiagnostic(p, "Numero da Curva :" + std::to_string(n));
  // No scale and no record belong to this letter: the curve is left out.
  if (!hasData) return;
  std::optional<CurvePoint> last = DrawCurvePoints(p, device, n);
  if (!last) return;
  // The letter of a curve that ends beyond the frame stands at the frame's edge.
  last->row = std::clamp<long>(last->row, p.render.FrameTop, p.render.FrameBottom);
  device.EndLetter(k, p.chart.ActiveLetters[k], *last);
}

}  // namespace

int CurveNumber(const Program& p, int k) { return static_cast<uint8_t>(p.chart.ActiveLetters[k]) - 64; }

std::string ScaleText(long double value, int width) { return FormatFixedCut(value, width, 2); }

void DrawSheetFrame(ChartDevice& device) {
  device.SheetBorder();
  device.TitleBlock();
  device.PlotFrame();
}

void DrawChart(Program& p, ChartDevice& device) {
  device.BeginPage();
  DrawSheetFrame(device);
  DrawAxes(p, device);
  device.BeginCurves();
  for (int k = 1; k <= p.chart.ActiveCount; ++k) DrawCurve(p, device, k);
  DrawLegend(p, device);
  device.EndPage();
}

void DrawWorkFileChart(Program& p, ChartDevice& device) {
  p.files.WorkFile.Open(std::string(WorkFileName), CurveRecordSize, RecordFile::Mode::ReadOnly);
  DrawChart(p, device);
  p.files.WorkFile.Close();
  p.files.EraseWorkFileAtExit = true;
}

}  // namespace cv
