// Placeholders until the graphics display is built; each is replaced by its real definition.
#include "display/display.h"

namespace cv {
namespace {
[[noreturn]] void NotBuilt(const char* what) { RunError(RangeCheckError, std::string(what) + ": not built yet"); }
}  // namespace

void GraphicsStart(Program&) { NotBuilt("GraphicsStart"); }
void ChartPreview(Program&) { NotBuilt("ChartPreview"); }
void ShowPage(Program&) { NotBuilt("ShowPage"); }
void PrintPage(Program&) { NotBuilt("PrintPage"); }
void ScreenHardcopy200(Program&, uint8_t, char) { NotBuilt("ScreenHardcopy200"); }
void ScreenHardcopy480(Program&, uint8_t, char) { NotBuilt("ScreenHardcopy480"); }

}  // namespace cv
