// The two chart titles, the horizontal axis along the bottom of the plot frame and one vertical
// axis per curve of the page, each with its own scale values and the curve's letter half-way up.
#include "platform/numbers.h"
#include "render/plot_output.h"
#include "render/render.h"

namespace cv {

namespace {

constexpr int HorizontalTicks = 11;
constexpr int VerticalTicks = 11;

// The labelled intermediate ticks and their share of the scale range.
bool IsIntermediateTick(int i) { return i == 3 || i == 5 || i == 7 || i == 9; }
long double TickFactor(int i) {
  switch (i) {
    case 3: return 0.8L;
    case 5: return 0.6L;
    case 7: return 0.4L;
    default: return 0.2L;
  }
}
constexpr int LetterTick = 6;

int ScreenAxisX(int j) { return 125 - 25 * (j - 1); }
int PlotAxisX(int j) { return 2400 - 430 * (j - 1); }

int ScreenTickY(const Program& p, int i) {
  int top = p.render.FrameTop, bottom = p.render.FrameBottom;
  if (i == VerticalTicks) return bottom;
  return top + (i - 1) * static_cast<int>(Round((bottom - top) / 10.0L));
}
int PlotTickY(int i) { return 6350 - 498 * (i - 1); }

std::string PlotMove(Program& p, long x, long y) {
  std::string command = "PA";
  command += SetPlotX(p, x);
  command += ",";
  command += SetPlotY(p, y);
  return command;
}

void DrawTitles(Program& p, char device) {
  if (device == ScreenDevice) {
    Graphics& g = p.platform.graphics;
    int rowFactor = RowFactor(p);
    g.SetTextStyle(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 1);
    int first = (p.display.LowResScreen() ? 4 : 8) * rowFactor;
    int second = (p.display.LowResScreen() ? 12 : 16) * rowFactor;
    g.OutTextXY(154, first, p.chart.ChartTitle1.view());
    g.OutTextXY(154, second, p.chart.ChartTitle2.view());
    g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 4);
  } else {
    PlotWrite(p, "SI.23,.38;");
    PlotWrite(p, "PUPA2672,6800;" + LabelCommand(p.chart.ChartTitle1.view()) + ";PU;");
    PlotWrite(p, "PUPA2672,6550;" + LabelCommand(p.chart.ChartTitle2.view()) + ";PU;");
  }
}

void DrawHorizontalAxis(Program& p, char device) {
  Graphics& g = p.platform.graphics;
  float dx = static_cast<float>((static_cast<long double>(p.options.XTo) - p.options.XFrom) / 10);
  float v = p.options.XFrom;
  if (device != ScreenDevice) {
    PlotWrite(p, "SI.15,.28;");
    PlotWrite(p, "PA2665,1370;TL0,1;");
  }
  for (int i = 1; i <= HorizontalTicks; ++i) {
    std::string text = ScaleText(v, 5);
    if (device == ScreenDevice) {
      int x = 155 + 44 * (i - 1);
      g.MoveTo(x, p.render.FrameBottom);
      g.LineRel(0, 2);
      g.MoveTo(x - 18, p.render.FrameBottom + 4);
      g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 4);
      g.OutText(text);
    } else {
      int x = 2665 + 760 * (i - 1);
      PlotWrite(p, PlotMove(p, x, 1370) + ";");
      PlotWrite(p, "XT;PU;");
      PlotWrite(p, PlotMove(p, x - 200, 1120) + ";");
      PlotWrite(p, LabelCommand(text) + ";PU;");
    }
    v = RoundToSingle(static_cast<long double>(v) + dx);
  }
}

void DrawVerticalAxisOnScreen(Program& p, int j, int n) {
  Graphics& g = p.platform.graphics;
  float low = p.chart.ScaleLow[n];
  float high = p.chart.ScaleHigh[n];
  float range = high - low;
  int ax = ScreenAxisX(j);
  if (p.display.HighResScreen()) SetScreenColour(p, p.settings.CurveColour[j], "curve");
  g.Line(ax, p.render.FrameTop, ax, p.render.FrameBottom);
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 4);
  g.OutTextXY(ax - 13, p.render.FrameTop - 20, ScaleText(high, 8));
  for (int i = 1; i <= VerticalTicks; ++i) {
    int y = ScreenTickY(p, i);
    g.MoveTo(ax, y);
    g.LineRel(-2, 0);
    if (IsIntermediateTick(i) && p.display.HighResScreen()) {
      std::string text = ScaleText(low + static_cast<long double>(range) * TickFactor(i), 8);
      if (i == 3 || i == 7) g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 4);
      g.OutTextXY(ax - 13, y - 20, text);
    } else if (i == LetterTick) {
      g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, p.display.LowResScreen() ? 4 : 5);
      g.OutTextXY(ax - 12, y - (p.display.LowResScreen() ? 6 : 8), std::string(1, p.chart.ActiveLetters[j]));
    }
  }
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 4);
  g.OutTextXY(ax - 13, p.render.FrameBottom - 20, ScaleText(low, 8));
}

void DrawVerticalAxisOnPlotter(Program& p, int j, int n) {
  float low = p.chart.ScaleLow[n];
  float high = p.chart.ScaleHigh[n];
  float range = high - low;
  int ax = PlotAxisX(j);
  std::string axisX(SetPlotX(p, ax));
  PlotWrite(p, "VS10;PA" + axisX + "," + std::string(SetPlotY(p, 6350)) + ";");
  PlotWrite(p, "PDPA" + axisX + "," + std::string(SetPlotY(p, 1370)) + ";PU;VS20;");
  PlotWrite(p, "DI0,1;");
  PlotWrite(p, PlotMove(p, ax - 150, 5990) + ";");
  PlotWrite(p, LabelCommand(ScaleText(high, 8)) + ";PU;");
  for (int i = 1; i <= VerticalTicks; ++i) {
    int y = PlotTickY(i);
    PlotWrite(p, PlotMove(p, ax, y) + ";");
    PlotWrite(p, "YT;PU;");
    if (IsIntermediateTick(i)) {
      if (i == 7) PlotWrite(p, "SI.11,.28;");
      std::string text = ScaleText(low + static_cast<long double>(range) * TickFactor(i), 8);
      PlotWrite(p, PlotMove(p, ax - 150, y - 360) + ";DI0,1;");
      PlotWrite(p, LabelCommand(text) + ";PU;");
    } else if (i == LetterTick) {
      PlotWrite(p, "SI.15,.40;");
      PlotWrite(p, PlotMove(p, ax - 200, y - 80) + ";DI1,0;");
      PlotWrite(p, LabelCommand(std::string(1, p.chart.ActiveLetters[j])) + ";");
    }
  }
  PlotWrite(p, PlotMove(p, ax - 150, 1010) + ";DI0,1;");
  PlotWrite(p, LabelCommand(ScaleText(low, 8)) + ";PU;");
}

}  // namespace

void DrawAxes(Program& p, char device) {
  DrawTitles(p, device);
  DrawHorizontalAxis(p, device);
  if (device != ScreenDevice) {
    PlotWrite(p, "TL0,1;");
    PlotWrite(p, "SI.11,.28;");
  }
  for (int j = 1; j <= p.chart.ActiveCount; ++j) {
    int n = CurveNumber(p, j);
    // A letter outside A..J names no curve: it has no scale to draw.
    if (!CurveHasData(n)) continue;
    if (device == ScreenDevice)
      DrawVerticalAxisOnScreen(p, j, n);
    else
      DrawVerticalAxisOnPlotter(p, j, n);
  }
}

}  // namespace cv
