#pragma once
// Curve data files: the record kinds, the text-to-data-file conversion, the work-file builder
// and the scale form.

#include <string>

#include "program/program.h"

namespace cv {

// Text-to-data-file conversion (F5 on the title screen).
void ConvertTextFile(Program& p);

// The work-file builder: mode 'L' loads CurrentChart into the chart state and the work file,
// mode 'E' saves titles, scales, page letters and the chart-list marks; other modes do nothing.
void RunWorkFileBuilder(Program& p, char mode);
inline void BuildWorkFile(Program& p) { RunWorkFileBuilder(p, 'L'); }
inline void SaveChartHeader(Program& p) { RunWorkFileBuilder(p, 'E'); }

// The scale form: prepares and paints the chart form (screen 1).
void ShowScaleForm(Program& p);
// The 8-character texts of a low and a high scale value.
std::string ScaleLowText(float v);
std::string ScaleHighText(float v);

}  // namespace cv
