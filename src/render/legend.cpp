// The legend below the plot frame: one line per curve of the page with its letter, a dash and
// its name. On the plotter it also ends the plot.
#include "render/plot_output.h"
#include "render/render.h"

namespace cv {

namespace {

constexpr std::string_view LegendLead = " ";
constexpr std::string_view LegendDash = " - ";

void DrawLegendOnScreen(Program& p) {
  Graphics& g = p.platform.graphics;
  bool lowRes = p.display.LowResScreen();
  if (lowRes) g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 3);
  int row = lowRes ? 152 : 412;
  for (int k = 1; k <= p.chart.ActiveCount; ++k) {
    int n = CurveNumber(p, k);
    if (!CurveHasData(n)) continue;  // no name to show
    std::string letter(1, p.chart.ActiveLetters[k]);
    int y = row;
    if (lowRes) {
      y = row + 12;
      row += 7;
    } else {
      g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 4);
      SetScreenColour(p, p.settings.CurveColour[k], "curve");
      row += 13;
    }
    g.OutTextXY(150, y, LegendLead);
    g.OutTextXY(154, y, letter);
    g.OutTextXY(160, y, LegendDash);
    g.OutTextXY(190, y, p.chart.CurveNames[n].view());
  }
}

void DrawLegendOnPlotter(Program& p) {
  p.render.PenText = std::string_view(&p.options.CurvePen[1], 1);
  PlotWrite(p, "SP" + p.render.PenText.str() + ";DI1,0;SI.15,.25;");
  long y = 750;
  SetPlotX(p, 2560);
  SetPlotY(p, y);
  for (int k = 1; k <= p.chart.ActiveCount; ++k) {
    int n = CurveNumber(p, k);
    if (!CurveHasData(n)) continue;  // no name to show
    std::string lead = "PA" + p.render.PlotXText.str() + "," + p.render.PlotYText.str() + ";";
    PlotWrite(p, lead);
    std::string entry(LegendLead);
    entry += p.chart.ActiveLetters[k];
    entry += LegendDash;
    PlotWrite(p, LabelCommand(entry) + ";PU;");
    PlotWrite(p, "PA" + PlotNumber(3010, 4, 5) + "," + p.render.PlotYText.str() + ";");
    PlotWrite(p, LabelCommand(p.chart.CurveNames[n].view()) + ";PU;");
    y -= 180;
    SetPlotY(p, y);
  }
  PlotWrite(p, "PUPA0,0;SP0;");
}

}  // namespace

void DrawLegend(Program& p, char device) {
  if (device == ScreenDevice)
    DrawLegendOnScreen(p);
  else
    DrawLegendOnPlotter(p);
}

}  // namespace cv
