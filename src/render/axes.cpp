// The two chart titles, the horizontal axis along the bottom of the plot frame and one vertical
// axis per curve of the page, each with its own scale values and the curve's letter half-way up.
#include "render/render.h"
#include "render/sheet_layout.h"

namespace cv {

namespace {

// The labelled intermediate ticks and their share of the scale range.
bool IsIntermediateTick(int i) { return i == 3 || i == 5 || i == 7 || i == 9; }
long double TickFactor(int i) {
  switch (i) {
    case 3: return 0.8L;
    case 5: return 0.6L;
    case 7: return 0.4L;
    default: return 0.2L;
  }
}
constexpr int LetterTick = 6;

// The values run from the left end in tenths of the scale, each step rounded to single precision.
void DrawHorizontalAxis(const ChartPage& page, ChartDevice& device) {
  float dx = static_cast<float>((static_cast<long double>(page.xTo) - page.xFrom) / 10);
  float v = page.xFrom;
  device.BeginHorizontalAxis();
  for (int i = 1; i <= AxisTicks; ++i) {
    device.HorizontalTick(i, ScaleText(v, 5));
    v = RoundToSingle(static_cast<long double>(v) + dx);
  }
}

void DrawVerticalAxis(const ChartDefinition& chart, ChartDevice& device, int j, int n) {
  float low = chart.ScaleLow[n];
  float high = chart.ScaleHigh[n];
  float range = high - low;
  device.VerticalAxis(j);
  device.AxisValue(j, 1, ScaleText(high, 8));
  for (int i = 1; i <= AxisTicks; ++i) {
    device.AxisTick(j, i);
    if (IsIntermediateTick(i)) {
      if (device.ShowsIntermediateValues())
        device.AxisValue(j, i, ScaleText(low + static_cast<long double>(range) * TickFactor(i), 8));
    } else if (i == LetterTick) {
      device.AxisLetter(j, i, chart.ActiveLetters[j]);
    }
  }
  device.AxisValue(j, AxisTicks, ScaleText(low, 8));
}

}  // namespace

void DrawAxes(const ChartPage& page, ChartDevice& device) {
  const ChartDefinition& chart = page.chart;
  device.Titles(chart.ChartTitle1.view(), chart.ChartTitle2.view());
  DrawHorizontalAxis(page, device);
  device.BeginVerticalAxes();
  for (int j = 1; j <= chart.ActiveCount; ++j) {
    int n = CurveNumber(chart, j);
    // A letter outside A..J names no curve: it has no scale to draw.
    if (!CurveHasData(n)) continue;
    DrawVerticalAxis(chart, device, j, n);
  }
}

}  // namespace cv
