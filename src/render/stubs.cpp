// Placeholders until chart rendering is built; each is replaced by its real definition.
#include "render/render.h"

namespace cv {
namespace {
[[noreturn]] void NotBuilt(const char* what) { RunError(RangeCheckError, std::string(what) + ": not built yet"); }
}  // namespace

void SelectChartPage(Program&, int, int&, uint8_t&) { NotBuilt("SelectChartPage"); }
void DrawChart(Program&, char) { NotBuilt("DrawChart"); }
void PlotChart(Program&) { NotBuilt("PlotChart"); }
void DrawSheetFrame(Program&, char) { NotBuilt("DrawSheetFrame"); }
void DrawAxes(Program&, char) { NotBuilt("DrawAxes"); }
void DrawLegend(Program&, char) { NotBuilt("DrawLegend"); }

}  // namespace cv
