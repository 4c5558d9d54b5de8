#pragma once
// The test of the chart form's entries after an edit, for the processing cycle and for tests.

#include "program/program.h"

namespace cv {

// Takes titles, scales and page letters from the form's value tables into the chart state,
// marking the items it refuses; FormValid tells whether all were taken.
void CheckChartForm(Program& p);

}  // namespace cv
