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

}  // namespace cv
