// The sheet frame: the border of the drawing area, the firm's box (plotter only) and the plot
// frame, whose screen rows every later drawing step uses.
#include "render/plot_output.h"
#include "render/render.h"

namespace cv {

namespace {

void DrawSheetFrameOnScreen(Program& p) {
  Graphics& g = p.platform.graphics;
  if (p.display.HighResScreen()) SetScreenBackground(p, p.settings.BackgroundColour);
  SetScreenColour(p, p.settings.DrawingColour, "drawing");
  g.Rectangle(0, 0, ScreenSheetRight, g.MaxY());
  int rowFactor = RowFactor(p);
  p.render.FrameTop = static_cast<int16_t>(21 * rowFactor);
  p.render.FrameBottom = static_cast<int16_t>(150 * rowFactor + (p.display.HighResScreen() ? 90 : 0));
  g.Rectangle(155, p.render.FrameTop, 595, p.render.FrameBottom);
}

void DrawSheetFrameOnPlotter(Program& p) {
  PlotWrite(p, "SP" + p.render.PenText.str() + ";");
  PlotWrite(p, "VS15;PUPA0,7200;");
  PlotWrite(p, "PDPA11040,7200,11040,0,0,0,0,7200;PU;");
  PlotWrite(p, "PA0,245;PD1047,245,1047,0;PU;");
  PlotWrite(p, "SI.15,.40;");
  PlotWrite(p, "PUPA100,40;" + LabelCommand("SULENERGIA") + ";PU;");
  PlotWrite(p, "LT;");
  PlotWrite(p, "PA10265,6350;");
  PlotWrite(p, "PDPA10265,1370,2665,1370,2665,6350,10265,6350;PU;VS20;");
}

}  // namespace

void DrawSheetFrame(Program& p, char device) {
  if (device == ScreenDevice)
    DrawSheetFrameOnScreen(p);
  else
    DrawSheetFrameOnPlotter(p);
}

}  // namespace cv
