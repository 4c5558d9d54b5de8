#pragma once
// Program control: start-up and exit, the title screen and the main cycle, the options form and
// the chart processing cycle.

#include <cstdint>
#include <string_view>

#include "layout/resources.h"
#include "program/program.h"

namespace cv {

inline constexpr std::string_view BannerFirmName = " SULENERGIA";

void LoadResources(Program& p);
[[noreturn]] void EndProgram(Program& p);

// Start-up, the title screen, then the main cycle; ends only by ProgramExit or a run-time error.
[[noreturn]] void RunProgram(Program& p);
void TitleScreen(Program& p);
void OptionsForm(Program& p, uint8_t& formKey, bool unattended);
void ChartProcessingCycle(Program& p);

// An entry of the options form or the chart form is refused: its item gets the invalid mark and
// the form is not accepted.
inline void MarkInvalid(Program& p, int item) {
  p.forms.ItemInvalid[item] = true;
  p.cycle.FormValid = false;
}

}  // namespace cv
