#pragma once
// Curve data files: the data file and the work file, and the work-file builder. The
// text-to-data-file conversion has its own header, curvedata/conversion.h.

#include "program/program.h"

namespace cv {

// Closes the curve data file if it is open; afterwards no data file is open.
void CloseDataFile(CurveFiles& files);
// What the end of the program does to the curve files: the work file is erased when a chart
// wrote or read it, and the data file is closed.
void CloseCurveFiles(CurveFiles& files);
// The same on the way out after a run-time error or a stop signal: a replacement data file that
// was never finished is dropped first; a failure here is not reported, the first one stands.
void CloseCurveFilesAfterStop(CurveFiles& files);

// The work-file builder: Load takes CurrentChart into the chart state and the work file, Save
// writes titles, scales, page letters and the chart-list marks back; any other value does
// nothing.
enum class BuilderMode : char { Load = 'L', Save = 'E' };
void RunWorkFileBuilder(Program& p, BuilderMode mode);
inline void BuildWorkFile(Program& p) { RunWorkFileBuilder(p, BuilderMode::Load); }
inline void SaveChartHeader(Program& p) { RunWorkFileBuilder(p, BuilderMode::Save); }

// Gives the chart state the page letters of the chart last loaded, with their counts: those its
// header holds when every slot is a blank or the letter of one of its curves, no page names a
// curve twice and at least one letter is there; else the default letters, A to E and F to J, as
// many as the chart has curves.
void TakeChartLetters(Program& p);

}  // namespace cv
