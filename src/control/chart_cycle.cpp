// The chart processing cycle: the chart form with titles, scales and page letters, then the
// preview (ENTER) or the save of the chart header (F7), until ESC.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "control/chart_form.h"
#include "control/control.h"
#include "control/views.h"
#include "curvedata/curvedata.h"
#include "forms/forms.h"
#include "platform/system/signals.h"

namespace cv {

void ChartProcessingCycle(Program& p) {
  CycleState& c = p.cycle;
  bool batchToggle = false;
  for (;;) {
    // A batch run goes from chart to chart without a key wait.
    StopIfSignalled();
    ShowScaleForm(p);
    // The priming pass after a data file was opened loads the chart's directory data only.
    // A chart the file turns out not to hold is never edited: after a switch of data files the
    // options form took every chart as present, and it is the options form that now refuses it.
    if (c.SkipChartOnce || !c.ChartExists[p.options.CurrentChart]) {
      c.SkipChartOnce = false;
      return;
    }
    c.FormValid = false;
    SetChartFormHelp(p);
    while (!c.FormValid) {
      EditChartForm(p, batchToggle);
      if (p.forms.FormResultKey == keys::ESC) return;
      CheckChartForm(p);
      // A refused form is never accepted by itself again: it would be refused again for ever.
      // In batch mode the next attempt stands for ESC and the chart is skipped.
      if (!c.FormValid) c.FormAutoEnter = false;
    }
    if (p.forms.FormResultKey == keys::F7) {
      SaveCurrentChart(p);
      p.platform.Feedback("chart " + std::to_string(p.options.CurrentChart) + " saved to " + p.files.DataFile.name());
    } else
      ShowChartPreview(p);
  }
}

}  // namespace cv
