// Placeholders until the curve data subsystem is built; each is replaced by its real definition.
#include "curvedata/curvedata.h"

namespace cv {
namespace {
[[noreturn]] void NotBuilt(const char* what) { RunError(RangeCheckError, std::string(what) + ": not built yet"); }
}  // namespace

void ConvertTextFile(Program&) { NotBuilt("ConvertTextFile"); }
void RunWorkFileBuilder(Program&, char) { NotBuilt("RunWorkFileBuilder"); }
void ShowScaleForm(Program&) { NotBuilt("ShowScaleForm"); }
std::string ScaleLowText(float) { NotBuilt("ScaleLowText"); }
std::string ScaleHighText(float) { NotBuilt("ScaleHighText"); }

}  // namespace cv
