// Builds without libchafa: the graphics screen is a message.
#include "frontends/terminal/graphics_view.h"

namespace cv::terminal {

bool PicturesAvailable() { return false; }

void DrawGraphicsScreen(const Graphics& graphics, PixelProtocol, bool, PictureArea area, int, int, std::string& out) {
  out += "\x1b[" + std::to_string(area.top) + ";" + std::to_string(area.left) + "H";
  out += "Tela gr\xC3\xA1" "fica " + std::to_string(graphics.mode().width) + " x " +
         std::to_string(graphics.mode().height) + " (sem imagem neste terminal)";
}

}  // namespace cv::terminal
