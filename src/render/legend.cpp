// The legend below the plot frame: one line per curve of the page with its letter, a dash and
// its name.
#include "render/render.h"

namespace cv {

void DrawLegend(const ChartDefinition& chart, ChartDevice& device) {
  device.BeginLegend();
  for (int k = 1; k <= chart.ActiveCount; ++k) {
    int n = CurveNumber(chart, k);
    if (!CurveHasData(n)) continue;  // no name to show
    device.LegendLine(k, chart.ActiveLetters[k], chart.CurveNames[n].view());
  }
}

}  // namespace cv
