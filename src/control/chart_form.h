#pragma once
// The chart form (screen 1): the titles of the chart being worked on, the scale of each of its
// curves and the curve letters of the two preview pages. The chart processing cycle shows it,
// edits it and checks it until ESC.

#include <string>

#include "program/program.h"

namespace cv {

// Loads the current chart into the chart state and the work file: the options form learns which
// charts the file holds, and its x range follows the data (TakeDataXRange).
void LoadCurrentChart(Program& p);
// Saves the current chart's titles, scales and page letters, and the chart list's marks.
void SaveCurrentChart(Program& p);

// Takes the chart up when ChartFormFresh is set (loads it and builds the work file), then fills
// the form from the chart state and paints it, except in the priming pass. A chart the file
// does not hold leaves the form untouched; the caller tests ChartExists.
void ShowScaleForm(Program& p);
// The help windows of the letter items and of the scale items of the chart's curves.
void SetChartFormHelp(Program& p);
// Runs the form once, F7 ending it as well as ENTER and ESC; in batch mode every second run
// stands for ESC.
void EditChartForm(Program& p, bool& batchToggle);
// Takes titles, scales and page letters from the form's value tables into the chart state,
// marking the items it refuses; FormValid tells whether all were taken.
void CheckChartForm(Program& p);

// The 8-character texts of a low and a high scale value.
std::string ScaleLowText(float v);
std::string ScaleHighText(float v);

}  // namespace cv
