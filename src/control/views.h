#pragma once
// What control hands the render and display modules it composes, made of the run's states: the
// chart page to draw and the preview with the services it uses.

#include "display/display.h"
#include "program/program.h"
#include "render/render.h"

namespace cv {

// The page of the chart's active letters, drawn from the work file in the options' x range.
ChartPage ChartPageOf(Program& p);
// The preview of the chart with its page, pens and plotter port.
Preview PreviewOf(Program& p);
// The preview, then the text screen's border in the colour it leaves; the key that ended the
// preview is the cycle's form key.
void ShowChartPreview(Program& p);

}  // namespace cv
