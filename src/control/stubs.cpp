// Placeholders until program control is built; each is replaced by its real definition.
#include "control/control.h"

namespace cv {
namespace {
[[noreturn]] void NotBuilt(const char* what) { RunError(RangeCheckError, std::string(what) + ": not built yet"); }
}  // namespace

void LoadResources(Program&) { NotBuilt("LoadResources"); }
void EndProgram(Program&) { NotBuilt("EndProgram"); }
void RunProgram(Program&) { NotBuilt("RunProgram"); }
void TitleScreen(Program&) { NotBuilt("TitleScreen"); }
void OptionsForm(Program&, uint8_t&, bool) { NotBuilt("OptionsForm"); }
void ChartProcessingCycle(Program&) { NotBuilt("ChartProcessingCycle"); }

}  // namespace cv
