// Placeholders until the graphics library is built; each is replaced by its real definition.
#include "platform/graphics.h"
#include "platform/run_error.h"

namespace cv {
namespace {
// Each Graphics member defined below ignores its arguments and passes its own name to NotBuilt,
// which ends in RunError with RangeCheckError, so SetColor reports "SetColor: not built yet". No
// member returns to its caller or keeps any state.
[[noreturn]] void NotBuilt(const char* what) { RunError(RangeCheckError, std::string(what) + ": not built yet"); }
}  // namespace

// The members with a result need no return statement because NotBuilt is marked noreturn; that
// holds only as long as RunError does not come back.
int Graphics::RegisterDriver(const char*) { NotBuilt("RegisterDriver"); }
int Graphics::RegisterFont(const char*) { NotBuilt("RegisterFont"); }
int Graphics::Start(VideoAdapter) { NotBuilt("Graphics::Start"); }
// This stops the run like the others, so a caller cannot use it to ask whether Start succeeded.
int Graphics::GraphResult() { NotBuilt("GraphResult"); }
std::string Graphics::ErrorText(int) { NotBuilt("ErrorText"); }
void Graphics::Close() { NotBuilt("Graphics::Close"); }
void Graphics::MoveTo(int, int) { NotBuilt("MoveTo"); }
void Graphics::LineTo(int, int) { NotBuilt("LineTo"); }
void Graphics::LineRel(int, int) { NotBuilt("LineRel"); }
void Graphics::Line(int, int, int, int) { NotBuilt("Line"); }
void Graphics::Rectangle(int, int, int, int) { NotBuilt("Rectangle"); }
void Graphics::SetColor(int) { NotBuilt("SetColor"); }
void Graphics::SetBkColor(int) { NotBuilt("SetBkColor"); }
void Graphics::SetLineStyle(uint16_t) { NotBuilt("SetLineStyle"); }
void Graphics::SetTextStyle(GraphicsFont, TextDirection, int) { NotBuilt("SetTextStyle"); }
void Graphics::OutText(std::string_view) { NotBuilt("OutText"); }
void Graphics::OutTextXY(int, int, std::string_view) { NotBuilt("OutTextXY"); }
int Graphics::GetPixel(int, int) const { NotBuilt("GetPixel"); }
void Graphics::PutPixel(int, int, int) { NotBuilt("PutPixel"); }
int Graphics::TextWidth(std::string_view) const { NotBuilt("TextWidth"); }
// Nothing above calls Plot, DrawLine or DrawText: LineTo, for one, stops under its own name before
// any drawing step.
void Graphics::Plot(int, int) { NotBuilt("Plot"); }
void Graphics::DrawLine(int, int, int, int) { NotBuilt("DrawLine"); }
void Graphics::DrawText(int, int, std::string_view) { NotBuilt("DrawText"); }

}  // namespace cv
