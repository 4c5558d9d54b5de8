// The render and display modules' views of the run's states.
#include "control/views.h"

#include "forms/forms.h"

namespace cv {

ChartPage ChartPageOf(Program& p) {
  return ChartPage{p.chart, p.options.XFrom, p.options.XTo,
                   WorkCurves{p.files, p.buffers.WorkBuffer, p.builder.CurrentRecord}, p.platform.printer()};
}

// The page comes from ChartPageOf, so the preview takes its x range and work curves from the same
// place as a page made directly.
Preview PreviewOf(Program& p) {
  return Preview{p.platform,         p.chart,   ChartPageOf(p),     p.render,
                 p.settings,         p.display, p.options.CurvePen, p.options.PlotterPort.view(),
                 p.options.BatchMode};
}

void ShowChartPreview(Program& p) {
  Preview preview = PreviewOf(p);
  p.cycle.FormKey = ChartPreview(preview);
  TextScreen screen(p.platform.video);
  // Read only after ChartPreview has returned, since the preview works with the same display state
  // and may leave another colour in it.
  SetBorderColour(screen, p.display.BorderColour);
}

}  // namespace cv
