// A whole chart page on one device: sheet frame, titles and axes, the curves of the page read
// from the work file, each with its end letter, and the legend. PlotChart is the plotter run.
#include <algorithm>
#include <cmath>

#include "platform/numbers.h"
#include "render/plot_output.h"
#include "render/render.h"

namespace cv {

namespace {

constexpr int FrameLeft = 155;
constexpr int FrameWidth = 440;
constexpr int PlotFrameLeft = 2665;
constexpr int PlotFrameWidth = 7600;
constexpr int PlotFrameBottom = 1370;
constexpr int PlotFrameTop = 6350;
constexpr int PlotFrameHeight = 4980;
constexpr uint16_t CurveLinePattern = 0xAAAA;

// The farthest columns a point may take so that its plot x still fits the five characters of
// PlotXText: 2665 + Trunc(5632 * 7600 / 440) is 99945, and 2665 + Trunc(-733 * 7600 / 440) is -9996.
constexpr long MaxColumn = 5632;
constexpr long MinColumn = -733;

// An end letter stays on the sheet: on the screen its cell of s pixels right of its x lies inside
// the border; on the plotter its character, 60 units wide and spaced 1.5 widths, ends on the
// sheet's right edge.
constexpr int LetterStep = 8;
constexpr long PlotLetterStep = 120;
constexpr long PlotLetterCell = 90;

// Where the last point that passed the horizontal test lies, on the screen and on the plotter.
struct CurvePoint {
  bool used = false;
  long px = 0, py = 0;
  long qx = 0, qy = 0;
};

// An empty horizontal scale, or one whose ends are not finite, has no column for any point; a
// vertical scale whose ends or span are not finite has no row.
bool HorizontalScaleUsable(const Program& p) {
  float from = p.options.XFrom, to = p.options.XTo;
  return std::isfinite(from) && std::isfinite(to) && from != to;
}
bool VerticalScaleUsable(float low, float high, float range) {
  return std::isfinite(low) && std::isfinite(high) && std::isfinite(range);
}

bool PassesHorizontalTest(const Program& p, int i) {
  float x = p.chart.XValues[i];
  float from = p.options.XFrom, to = p.options.XTo;
  if (from <= x && x <= to) return true;
  return x > to && i > 1 && p.chart.XValues[i - 1] < to;
}

long ScreenColumn(const Program& p, float x) {
  long double from = p.options.XFrom, to = p.options.XTo;
  long double column = (x - from) * FrameWidth / (to - from);
  return Trunc(std::clamp<long double>(column, MinColumn, MaxColumn));
}

long PlotColumn(long column) { return Trunc(static_cast<long double>(column) * PlotFrameWidth / FrameWidth); }

// The rows below the top of the frame: H - Trunc(H * (y - low) / range), the quotient rounded to
// single precision first. y, low and range are finite here, so the quotient is a number; rows
// far outside the 16-bit range are held at its ends, which keeps them outside the frame on the
// same side.
long RowOffset(float y, float low, float range, long frameHeight) {
  if (range == 0) return frameHeight;
  float quotient = RoundToSingle(frameHeight * (static_cast<long double>(y) - low) / range);
  return frameHeight - Trunc(std::clamp(quotient, -32768.0f, 32767.0f));
}

// Plot y: 1370 + Trunc(y * 4980 / range) - Trunc(low * 4980 / range), each quotient rounded to
// single precision first. Only points inside the frame write theirs, and those lie within a few
// rounding steps of it; the plot y of a point far outside is held inside the 16-bit range. The
// second quotient is finite, since a nonzero difference of two singles is at least a unit in the
// last place of the smaller one and low / range stays below 2^25: the difference is a number.
long PlotY(float y, float low, float range) {
  if (range == 0) return PlotFrameBottom;
  float a = RoundToSingle(static_cast<long double>(y) * PlotFrameHeight / range);
  float b = RoundToSingle(static_cast<long double>(low) * PlotFrameHeight / range);
  long double qy = std::trunc(static_cast<long double>(a)) - std::trunc(static_cast<long double>(b)) + PlotFrameBottom;
  return static_cast<long>(std::clamp<long double>(qy, -32768, 32767));
}

void PrintDiagnostic(Program& p, const std::string& line) {
  ByteSink& printer = p.platform.printer();
  printer.Write(line + "\r\n");
  printer.Flush();
}

void ReadCurveRecord(Program& p, int n) {
  p.builder.CurrentRecord = static_cast<int16_t>(n);
  p.files.WorkFile.Seek(n);
  p.files.WorkFile.Read(p.buffers.WorkBuffer.data());
}

float CurveValue(const Program& p, int i) { return GetFloat(p.buffers.WorkBuffer.data() + 4 * (i - 1)); }

// Draws the points of curve number n and returns the last used point.
CurvePoint DrawCurvePoints(Program& p, char device, int n) {
  Graphics& g = p.platform.graphics;
  const int top = p.render.FrameTop, bottom = p.render.FrameBottom;
  const long frameHeight = bottom - top;
  const float low = p.chart.ScaleLow[n];
  const float range = p.chart.ScaleHigh[n] - low;
  const int count = std::min<int>(p.chart.ChartPointCount, CellsPerRecord);
  bool penRaised = true;
  CurvePoint last;
  if (!HorizontalScaleUsable(p) || !VerticalScaleUsable(low, p.chart.ScaleHigh[n], range)) return last;
  for (int i = 1; i <= count; ++i) {
    float y = CurveValue(p, i);
    // A point that is not finite has no place: the curve breaks there and starts again after it
    // as it starts at its first point.
    if (!std::isfinite(p.chart.XValues[i]) || !std::isfinite(y)) {
      if (!penRaised && device != ScreenDevice) PlotWrite(p, "PU;");
      penRaised = true;
      continue;
    }
    if (!PassesHorizontalTest(p, i)) continue;
    long column = ScreenColumn(p, p.chart.XValues[i]);
    last.used = true;
    last.px = column + FrameLeft;
    last.py = RowOffset(y, low, range, frameHeight) + top;
    std::string xText;
    if (device != ScreenDevice) {
      last.qx = PlotColumn(column) + PlotFrameLeft;
      last.qy = PlotY(y, low, range);
      xText = SetPlotX(p, last.qx);
      SetPlotY(p, last.qy);
    }
    bool inside = top <= last.py && last.py <= bottom;
    if (penRaised) {
      if (!inside) continue;
      if (device == ScreenDevice)
        g.MoveTo(static_cast<int>(last.px), static_cast<int>(last.py));
      else
        PlotWrite(p, "PA" + xText + "," + p.render.PlotYText.str() + ";PD;");
      penRaised = false;
    } else if (device == ScreenDevice) {
      long row = std::clamp<long>(last.py, top, bottom);
      g.LineTo(static_cast<int>(last.px), static_cast<int>(row));
    } else if (inside) {
      PlotWrite(p, "PA" + xText + "," + p.render.PlotYText.str() + ";");
    } else {
      PlotWrite(p, "PA" + xText + (last.py < top ? ",6350;" : ",1370;"));
    }
  }
  return last;
}

bool CellOccupied(const Program& p, int lx, int ly, int size) {
  const Graphics& g = p.platform.graphics;
  for (int a = 1; a <= size; ++a)
    for (int b = 1; b <= size; ++b) {
      int colour = g.GetPixel(lx + a, ly + b) & 0xFF;
      if (p.files.LowResScreen) {
        if (colour != 0) return true;
      } else {
        for (int c = 1; c <= 5; ++c)
          if (colour == p.settings.ConfiguredCurveColour[c]) return true;
      }
    }
  return false;
}

// The curve's letter just right of and above its last used point, held on the sheet; on the
// screen it moves right in 8-pixel steps until its cell is free of curves or the next step would
// leave the sheet, and the plot moves it by as many steps.
void DrawEndLetter(Program& p, char device, int k, CurvePoint point) {
  Graphics& g = p.platform.graphics;
  const int top = p.render.FrameTop, bottom = p.render.FrameBottom;
  if (point.py < top) {
    point.py = top;
    point.qy = PlotFrameTop;
  } else if (point.py > bottom) {
    point.py = bottom;
    point.qy = PlotFrameBottom;
  }
  std::string letter(1, p.chart.ActiveLetters[k]);
  if (device == ScreenDevice) {
    int size = p.files.HighResScreen ? 12 : 8;
    const long lastX = ScreenSheetRight - 1 - size;
    int lx = static_cast<int>(std::clamp<long>(point.px + 3, 0, lastX));
    int ly = static_cast<int>(point.py) - (p.files.LowResScreen ? 5 : 8);
    g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, p.files.HighResScreen ? 5 : 4);
    if (ly <= 0 || ly >= g.MaxY()) return;
    int steps = 0;
    while (lx + LetterStep <= lastX && CellOccupied(p, lx, ly, size)) {
      lx += LetterStep;
      ++steps;
      p.render.LabelShift[k] = static_cast<uint8_t>(steps);
    }
    g.OutTextXY(lx, ly, letter);
  } else {
    long mx = point.qx + 50 + PlotLetterStep * p.render.LabelShift[k];
    long my = point.qy - 80;
    PlotWrite(p, "PU;DI1,0;");
    PlotWrite(p, "SI.15,.40;");
    SetPlotX(p, std::clamp(mx, 0L, PlotSheetRight - PlotLetterCell));
    std::string yText(SetPlotY(p, my));
    PlotWrite(p, "PUPA" + p.render.PlotXText.str() + "," + yText + ";");
    PlotWrite(p, LabelCommand(letter) + ";PUPA0," + yText + ";");
  }
}

void DrawCurve(Program& p, char device, int k) {
  if (device == ScreenDevice && p.files.HighResScreen) SetScreenColour(p, p.settings.CurveColour[k], "curve");
  int n = CurveNumber(p, k);
  bool hasData = CurveHasData(n);
  if (hasData) ReadCurveRecord(p, n);
  if (device != ScreenDevice) {
    p.render.PenText = std::string_view(&p.options.CurvePen[k], 1);
    PlotWrite(p, "SP" + p.render.PenText.str() + ";");
  }
  if (p.chart.ChartPointCount > CellsPerRecord)
    PrintDiagnostic(p, "Npontos:" + std::to_string(p.chart.ChartPointCount));
  if (n > 10 || n < 0) PrintDiagnostic(p, "Numero da Curva :" + std::to_string(n));
  // No scale and no record belong to this letter: the curve is left out.
  if (!hasData) return;
  CurvePoint last = DrawCurvePoints(p, device, n);
  if (last.used) DrawEndLetter(p, device, k, last);
}

}  // namespace

void DrawChart(Program& p, char device) {
  p.render.PenText = std::string_view(&p.options.CurvePen[1], 1);
  if (device == ScreenDevice) p.render.LabelShift.fill(0);
  DrawSheetFrame(p, device);
  DrawAxes(p, device);
  if (device == ScreenDevice) p.platform.graphics.SetLineStyle(CurveLinePattern);
  for (int k = 1; k <= p.chart.ActiveCount; ++k) DrawCurve(p, device, k);
  DrawLegend(p, device);
}

void PlotChart(Program& p) {
  p.render.PlotterFile = p.platform.OpenSerial(p.options.PlotterPort.str());
  p.render.PenText = std::string_view(&p.options.CurvePen[1], 1);
  WritePlotterHeader(p);
  p.files.WorkFile.Open(std::string(WorkFileName), CurveRecordSize, RecordFile::Mode::ReadOnly);
  DrawChart(p, PlotterDevice);
  p.files.WorkFile.Close();
  p.files.WorkFileWritten = true;
  p.render.PlotterFile->Close();
  p.render.PlotterFile.reset();
}

}  // namespace cv
