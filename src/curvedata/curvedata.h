#pragma once
// Curve data files: the data file and the work file, the text-to-data-file conversion and the
// work-file builder.

#include <string_view>

#include "program/program.h"

namespace cv {

// Closes the curve data file if it is open; afterwards no data file is open.
void CloseDataFile(Program& p);
// What the end of the program does to the curve files: the work file is erased when a chart
// wrote or read it, and the data file is closed.
void CloseCurveFiles(Program& p);
// The same on the way out after a run-time error or a stop signal: a replacement data file that
// was never finished is dropped first; a failure here is not reported, the first one stands.
void CloseCurveFilesAfterStop(Program& p);

// Text-to-data-file conversion (F5 on the title screen).
void ConvertTextFile(Program& p);
// What the notice of a conversion that leaves rows out says after the rows read
// ("DADOS.TXT: 5000 linhas lidas, 3465 ignoradas").
inline constexpr std::string_view RowsReadText = " linhas lidas, ";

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
