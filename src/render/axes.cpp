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
void DrawHorizontalAxis(Program& p, ChartDevice& device) {
  float dx = static_cast<float>((static_cast<long double>(p.options.XTo) - p.options.XFrom) / 10);
  float v = p.options.XFrom;
  device.BeginHorizontalAxis();
  for (int i = 1; i <= AxisTicks; ++i) {
    device.HorizontalTick(i, ScaleText(v, 5));
    v = RoundToSingle(static_cast<long double>(v) + dx);
  }
}

void DrawVerticalAxis(Program& p, ChartDevice& device, int j, int n) {
  float low = p.chart.ScaleLow[n];
  float high = p.chart.ScaleHigh[n];
  float range = high - low;
  device.VerticalAxis(j);
  device.AxisValue(j, 1, ScaleText(high, 8));
  for (int i = 1; i <= AxisTicks; ++i) {
    device.AxisTick(j, i);
    if (IsIntermediateTick(i)) {
      if (device.ShowsIntermediateValues())
        device.AxisValue(j, i, ScaleText(low + static_cast<long double>(range) * TickFactor(i), 8));
    } else if (i == LetterTick) {
      device.AxisLetter(j, i, p.chart.ActiveLetters[j]);
    }
  }
  device.AxisValue(j, AxisTicks, ScaleText(low, 8));
}

}  // namespace

void DrawAxes(Program& p, ChartDevice& device) {
  device.Titles(p.chart.ChartTitle1.view(), p.chart.ChartTitle2.view());
  DrawHorizontalAxis(p, device);
  device.BeginVerticalAxes();
  for (int j = 1; j <= p.chart.ActiveCount; ++j) {
    int n = CurveNumber(p, j);
    // A letter outside A..J names no curve: it has no scale to draw.
    if (!CurveHasData(n)) continue;
    DrawVerticalAxis(p, device, j, n);
  }
}

}  // namespace cv
