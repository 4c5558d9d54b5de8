#pragma once
// The two halves of the options form, for the main cycle and for tests: filling the form once
// per pass, and one attempt (edit, then test every entry).

#include <cstdint>

#include "program/program.h"

namespace cv {

void FillOptionsForm(Program& p);
// Returns true when the form is accepted or another data file was opened; `unattended` is the
// form's own copy of the main cycle's flag.
bool OptionsAttempt(Program& p, uint8_t& formKey, bool& unattended);

// The x range of the options form follows the data of chart `c`, just loaded, while the user
// left it at its defaults or as the last load wrote it; a chart without points has no range to
// give. The texts are the data's ends rounded outward, so that the range they read as holds
// every point, from below to; where 5 characters hold no such pair the data's own range is drawn
// and the texts show what they can.
void TakeDataXRange(Options& o, const ChartDefinition& c);

}  // namespace cv
