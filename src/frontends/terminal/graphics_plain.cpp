// Builds without libchafa: the graphics screen is a message.
#include "frontends/terminal/graphics_view.h"

namespace cv::terminal {

bool PicturesAvailable() { return false; }

void DrawGraphicsScreen(const ShownPicture& picture, PixelProtocol, bool, PictureArea area, int, int,
                        std::string& out) {
  out += "\x1b[" + std::to_string(area.top) + ";" + std::to_string(area.left) + "H";
  out +=
      "Tela gr\xC3\xA1"
      "fica " +
      std::to_string(picture.width) + " x " + std::to_string(picture.height) + " (sem imagem neste terminal)";
}

}  // namespace cv::terminal
