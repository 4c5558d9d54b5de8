#pragma once
// Curve data files: the data file and the work file, and the work-file builder. The
// text-to-data-file conversion has its own header, curvedata/conversion.h.

#include "curvedata/curvedata_state.h"

namespace cv {

// Closes the curve data file if it is open; afterwards no data file is open.
void CloseDataFile(CurveFiles& files);
// What the end of the program does to the curve files: the work file is erased when a chart
// wrote or read it, and the data file is closed.
void CloseCurveFiles(CurveFiles& files);
// The same on the way out after a run-time error or a stop signal: a replacement data file that
// was never finished is dropped first; a failure here is not reported, the first one stands.
void CloseCurveFilesAfterStop(CurveFiles& files);

// The work-file builder. Load takes chart `chart` of the data file into the chart state and its
// curves into the work file; a chart the directory does not hold (DirectoryHoldsChart) is left
// with no points and no curves. Save writes titles, scales and page letters into chart `chart`'s
// header and `listed` into the directory's chart-list marks. Any other mode does nothing.
enum class BuilderMode : char { Load = 'L', Save = 'E' };
void RunWorkFileBuilder(ChartDefinition& c, RecordBuffers& buffers, BuilderState& builder, CurveFiles& files, int chart,
                        const Table<bool, 1, ChartsPerFile>& listed, BuilderMode mode);
void BuildWorkFile(ChartDefinition& c, RecordBuffers& buffers, BuilderState& builder, CurveFiles& files, int chart);
void SaveChartHeader(const ChartDefinition& c, RecordBuffers& buffers, BuilderState& builder, CurveFiles& files,
                     int chart, const Table<bool, 1, ChartsPerFile>& listed);
// Whether the chart directory last read holds chart n (1..20).
bool DirectoryHoldsChart(RecordBuffers& buffers, int n);

// Gives the chart state the page letters of the chart last loaded, with their counts: those its
// header holds when every slot is a blank or the letter of one of its curves, no page names a
// curve twice and at least one letter is there; else the default letters, A to E and F to J, as
// many as the chart has curves.
void TakeChartLetters(ChartDefinition& c, const BuilderState& builder);

}  // namespace cv
