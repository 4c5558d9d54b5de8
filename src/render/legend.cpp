// The legend below the plot frame: one line per curve of the page with its letter, a dash and
// its name.
#include "render/render.h"

namespace cv {

void DrawLegend(Program& p, ChartDevice& device) {
  device.BeginLegend();
  for (int k = 1; k <= p.chart.ActiveCount; ++k) {
    int n = CurveNumber(p, k);
    if (!CurveHasData(n)) continue;  // no name to show
    device.LegendLine(k, p.chart.ActiveLetters[k], p.chart.CurveNames[n].view());
  }
}

}  // namespace cv
