#pragma once
// The conversion form (F5 on the title screen): the text file, the curve data file, automatic
// or manual mode, the chart and its columns. It runs the conversion chart by chart until all
// columns are dealt out or ESC.

#include "program/program.h"

namespace cv {

// Text-to-data-file conversion.
void ConvertTextFile(Program& p);

}  // namespace cv
