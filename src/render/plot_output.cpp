// The plot output layer: row factor, HP-GL number texts and the plotter channel.
#include "render/plot_output.h"

#include <algorithm>
#include <limits>

#include "platform/numbers.h"
#include "platform/run_error.h"

namespace cv {

// MaxY is the index of the last row, hence the added one; the integer division drops any
// remainder, so a screen shorter than BaseScreenLines gives 0.
int RowFactor(const Program& p) { return (p.platform.graphics.MaxY() + 1) / BaseScreenLines; }

std::string PlotNumber(long value, int width, int capacity) {
  std::string text = FormatInteger(value, std::min(width, capacity));
  // The cut keeps the front of the text: 12345 in a field of 4 becomes "1234", and a minus sign
  // takes one of the places.
  if (static_cast<int>(text.size()) > capacity) text.resize(static_cast<size_t>(capacity));
  return text;
}

std::string_view SetPlotX(Program& p, long x) {
  auto& text = p.render.PlotXText;
  text = Blanks(decltype(p.render.PlotXText)::capacity);
  text = PlotNumber(x, 5, decltype(p.render.PlotXText)::capacity);
  // The view looks into PlotXText itself, so the next SetPlotX changes it; copy it to keep it.
  return text.view();
}

std::string_view SetPlotY(Program& p, long y) {
  auto& text = p.render.PlotYText;
  text = Blanks(decltype(p.render.PlotYText)::capacity);
  text = PlotNumber(y, 4, decltype(p.render.PlotYText)::capacity);
  return text.view();
}

float RoundToSingle(long double v) {
  // Half a unit in the last place above the largest single rounds (to even) up to 2^128.
  constexpr long double overflow = 0x1p128L - 0x1p103L;
  // Converting a value beyond float's range is undefined in C++, so the limits are tested before
  // the cast; NaN fails both tests and reaches it.
  if (v >= overflow) return std::numeric_limits<float>::infinity();
  if (v <= -overflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

std::string ScaleText(long double value, int width) { return FormatFixedCut(value, width, 2); }

std::string LabelCommand(std::string_view text) {
  std::string command = "LB";
  command += text;
  command += LabelTerminator;
  return command;
}

void PlotWrite(Program& p, std::string_view group) {
  if (!p.render.PlotterFile) RunError(FileNotOpen, "plotter port " + p.options.PlotterPort.str() + ": not open");
  p.render.PlotterFile->Write(group);
  p.render.PlotterFile->Flush();
}

void WritePlotterHeader(Program& p) {
  std::string header = "IN;DF;DT";
  // DT must name the same character that LabelCommand appends, or labels would not end.
  header += LabelTerminator;
  header += ";PS4;SP";
  header += p.render.PenText.view();
  header += ";PUPA0,7721;";
  PlotWrite(p, header);
}

int CurveNumber(const Program& p, int k) {
  // 'A' (65) gives 1 and 'J' gives 10; the unsigned cast keeps the result within -64..191, so
  // check it before indexing.
  return static_cast<uint8_t>(p.chart.ActiveLetters[k]) - 64;
}

void SetScreenColour(Program& p, int16_t colour, std::string_view what) {
  // Zero passes; a negative colour stops here, before the graphics layer gets it.
  if (colour < 0)
    RunError(RangeCheckError,
             "CURVADOR.CFG: " + std::string(what) + " colour " + std::to_string(colour) + " is negative");
  p.platform.graphics.SetColor(colour);
}

void SetScreenBackground(Program& p, int16_t colour) {
  if (colour < 0)
    RunError(RangeCheckError, "CURVADOR.CFG: background colour " + std::to_string(colour) + " is negative");
  p.platform.graphics.SetBkColor(colour);
}

}  // namespace cv
