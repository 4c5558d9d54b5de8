// The HP-GL stream of a chart: the plotter channel, the header, and every command of the page.
#include "render/hpgl.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/system/run_error.h"
#include "render/point_arithmetic.h"
#include "render/render.h"
#include "render/sheet_layout.h"

namespace cv {

using namespace plot_sheet;

namespace {

constexpr std::string_view FirmName = "SULENERGIA";

// Character sizes: titles, horizontal values, vertical values, letters, legend.
constexpr std::string_view TitleSize = "SI.23,.38;";
constexpr std::string_view HorizontalValueSize = "SI.15,.28;";
constexpr std::string_view VerticalValueSize = "SI.11,.28;";
constexpr std::string_view LetterSize = "SI.15,.40;";
constexpr std::string_view LegendSize = "SI.15,.25;";
// Label directions: along the sheet and upwards.
constexpr std::string_view Across = "DI1,0;";
constexpr std::string_view Upwards = "DI0,1;";

// A fixed position of the sheet, as plain numbers.
std::string Fixed(long x, long y) { return std::to_string(x) + "," + std::to_string(y); }

// The pen of curve ordinal k becomes the pen in use; "SP" selects it.
void TakePen(RenderState& render, const FixedText<5>& pens, int k) {
  const char pen = pens[k];
  render.PenText = std::string_view(&pen, 1);
}
std::string SelectPen(const RenderState& render) { return "SP" + render.PenText.str() + ";"; }

long AxisX(int j) { return FirstAxisX - AxisStep * (j - 1); }
long TickY(int i) { return FrameTop - VerticalTickStep * (i - 1); }

// A group of commands put together in place, without an allocation or a call per piece: a plot
// writes the group of each of its thousands of points. The longest group is a move with a
// direction, some twenty characters.
class GroupText {
 public:
  GroupText() = default;
  GroupText(std::string_view s) { *this += s; }  // NOLINT: implicit, as a std::string would be
  GroupText& operator+=(std::string_view s) {
    if (s.size() > chars_.size() - size_) throw std::length_error("plotter command group too long");
    std::memcpy(chars_.data() + size_, s.data(), s.size());
    size_ += s.size();
    return *this;
  }
  friend GroupText operator+(GroupText group, std::string_view s) { return group += s; }
  operator std::string_view() const { return {chars_.data(), size_}; }  // NOLINT: implicit

 private:
  std::array<char, 48> chars_;
  size_t size_ = 0;
};

// The digits of `value` from the last, then its sign, written backwards before `end`; returns
// where they begin.
char* WriteDigitsBefore(char* end, long value) {
  auto rest = value < 0 ? 0 - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    *--end = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--end = '-';
  return end;
}

// The digits of `value` right-aligned in min(width, capacity) columns and cut to `capacity`
// characters, written at `out`, which has room for them; returns how many were written.
size_t WritePlotNumber(char* out, long value, int width, int capacity) {
  char digits[24];
  const char* first = WriteDigitsBefore(std::end(digits), value);
  const auto length = static_cast<int>(std::end(digits) - first);
  const int blanks = std::max(std::min(width, capacity) - length, 0);
  const int kept = std::clamp(capacity - blanks, 0, length);
  for (int i = 0; i < blanks; ++i) out[i] = ' ';
  for (int i = 0; i < kept; ++i) out[blanks + i] = first[i];
  return static_cast<size_t>(blanks + kept);
}

// Whether the digits of `value`, with its sign, fit N characters.
template <int N>
constexpr bool FitsField(long value) {
  long limit = 1;
  for (int i = 1; i < N; ++i) limit *= 10;
  return value > -limit && value < limit * 10;
}

// A field of the render state made blank, then given the integer in `width` columns. A number
// that fills exactly the whole field, as the plot's positions do, is written straight into it
// from its last digit.
template <int N>
std::string_view SetPlotField(ShortString<N>& field, long value, int width) {
  field.chars.fill(' ');
  if (width == N && FitsField<N>(value)) {
    WriteDigitsBefore(field.chars.data() + N, value);
    field.setLength(N);
  } else {
    field.setLength(static_cast<int>(WritePlotNumber(field.chars.data(), value, width, N)));
  }
  return field.view();
}

// A computed position in the fields PlotXText and PlotYText.
GroupText MoveTo(RenderState& render, long x, long y) {
  GroupText move("PA");
  move += SetPlotX(render, x);
  move += ",";
  move += SetPlotY(render, y);
  return move;
}

GroupText PointMove(RenderState& render, const CurvePoint& point) {
  return MoveTo(render, PlotX(point.column), PlotY(point.y, point.low, point.range));
}

}  // namespace

std::string PlotNumber(long value, int width, int capacity) {
  std::string text(static_cast<size_t>(std::max(capacity, 0)), ' ');
  text.resize(WritePlotNumber(text.data(), value, width, capacity));
  return text;
}

std::string_view SetPlotX(RenderState& render, long x) { return SetPlotField(render.PlotXText, x, 5); }

std::string_view SetPlotY(RenderState& render, long y) { return SetPlotField(render.PlotYText, y, 4); }

std::string LabelCommand(std::string_view text) {
  std::string command = "LB";
  command += text;
  command += LabelTerminator;
  return command;
}

void PlotWrite(RenderState& render, std::string_view portName, std::string_view group) {
  if (!render.PlotterFile) RunError(FileNotOpen, "plotter port " + std::string(portName) + ": not open");
  // The port's buffer takes the groups; the end of the plot closes it, which sends them.
  render.PlotterFile->Write(group);
}

void WritePlotterHeader(RenderState& render, std::string_view portName) {
  std::string header = "IN;DF;DT";
  header += LabelTerminator;
  header += ";PS4;SP";
  header += render.PenText.view();
  header += ";PUPA" + Fixed(StartX, StartY) + ";";
  PlotWrite(render, portName, header);
}

void PlotChart(const ChartPage& page, RenderState& render, const FixedText<5>& pens, std::string_view portName,
               std::unique_ptr<ByteSink> port) {
  render.PlotterFile = std::move(port);
  try {
    TakePen(render, pens, 1);
    WritePlotterHeader(render, portName);
    PlotterDevice plotter(render, pens, portName);
    DrawWorkFileChart(page, render, plotter);
  } catch (...) {
    // A plot that stops ends its port, which still sends what the plot wrote before the error.
    render.PlotterFile.reset();
    throw;
  }
  render.PlotterFile->Close();
  render.PlotterFile.reset();
}

void PlotterDevice::BeginPage() { TakePen(render_, pens_, 1); }

void PlotterDevice::SheetBorder() {
  Write(SelectPen(render_));
  Write("VS15;PUPA" + Fixed(0, Top) + ";");
  Write("PDPA" + Fixed(Right, Top) + "," + Fixed(Right, 0) + "," + Fixed(0, 0) + "," + Fixed(0, Top) + ";PU;");
}

void PlotterDevice::TitleBlock() {
  Write("PA" + Fixed(0, TitleBlockTop) + ";PD" + Fixed(TitleBlockRight, TitleBlockTop) + "," +
        Fixed(TitleBlockRight, 0) + ";PU;");
  Write(LetterSize);
  Write("PUPA" + Fixed(FirmNameX, FirmNameY) + ";" + LabelCommand(FirmName) + ";PU;");
}

void PlotterDevice::PlotFrame() {
  Write("LT;");
  Write("PA" + Fixed(FrameRight, FrameTop) + ";");
  Write("PDPA" + Fixed(FrameRight, FrameBottom) + "," + Fixed(FrameLeft, FrameBottom) + "," +
        Fixed(FrameLeft, FrameTop) + "," + Fixed(FrameRight, FrameTop) + ";PU;VS20;");
}

void PlotterDevice::Titles(std::string_view first, std::string_view second) {
  Write(TitleSize);
  Write("PUPA" + Fixed(TitleLeft, TitleY[0]) + ";" + LabelCommand(first) + ";PU;");
  Write("PUPA" + Fixed(TitleLeft, TitleY[1]) + ";" + LabelCommand(second) + ";PU;");
}

void PlotterDevice::BeginHorizontalAxis() {
  Write(HorizontalValueSize);
  Write("PA" + Fixed(FrameLeft, FrameBottom) + ";TL0,1;");
}

void PlotterDevice::HorizontalTick(int i, std::string_view value) {
  long x = FrameLeft + HorizontalTickStep * (i - 1);
  Write(MoveTo(render_, x, FrameBottom) + ";");
  Write("XT;PU;");
  Write(MoveTo(render_, x - HorizontalValueLeft, HorizontalValueY) + ";");
  Write(LabelCommand(value) + ";PU;");
}

void PlotterDevice::BeginVerticalAxes() {
  Write("TL0,1;");
  Write(VerticalValueSize);
}

// The axis line, slowly, then the labels turned upwards for its values.
void PlotterDevice::VerticalAxis(int j) {
  std::string axisX(SetPlotX(render_, AxisX(j)));
  Write("VS10;PA" + axisX + "," + std::string(SetPlotY(render_, FrameTop)) + ";");
  Write("PDPA" + axisX + "," + std::string(SetPlotY(render_, FrameBottom)) + ";PU;VS20;");
  Write(Upwards);
}

void PlotterDevice::AxisTick(int j, int i) {
  Write(MoveTo(render_, AxisX(j), TickY(i)) + ";");
  Write("YT;PU;");
}

// The top value follows the axis line straight away; every later one turns the labels upwards
// again, after the letter with the values' size.
void PlotterDevice::AxisValue(int j, int i, std::string_view value) {
  GroupText move = MoveTo(render_, AxisX(j) - ValueLeft, TickY(i) - ValueBelow);
  if (i == 1) {
    Write(move + ";");
  } else {
    if (letterSize_) Write(VerticalValueSize);
    letterSize_ = false;
    Write(move + ";" + Upwards);
  }
  Write(LabelCommand(value) + ";PU;");
}

void PlotterDevice::AxisLetter(int j, int i, char letter) {
  Write(LetterSize);
  Write(MoveTo(render_, AxisX(j) - AxisLetterLeft, TickY(i) - AxisLetterBelow) + ";" + Across);
  Write(LabelCommand(std::string(1, letter)) + ";");
  letterSize_ = true;
}

void PlotterDevice::BeginCurve(int k) {
  TakePen(render_, pens_, k);
  Write(SelectPen(render_));
}

void PlotterDevice::CurveStart(const CurvePoint& point) { Write(PointMove(render_, point) + ";PD;"); }

// A point beyond the frame is joined on the frame's edge.
void PlotterDevice::CurveTo(const CurvePoint& point) {
  GroupText move = PointMove(render_, point);
  if (!point.Inside())
    move = GroupText("PA") + render_.PlotXText.view() + "," + std::to_string(point.above ? FrameTop : FrameBottom);
  move += ";";
  Write(move);
}

void PlotterDevice::CurveBreak() { Write("PU;"); }

// The letter takes the steps the screen run moved it by, and its cell ends on the sheet.
void PlotterDevice::EndLetter(int k, char letter, const CurvePoint& point) {
  long y = point.above ? FrameTop : point.below ? FrameBottom : PlotY(point.y, point.low, point.range);
  long mx = PlotX(point.column) + EndLetterRight + EndLetterStep * render_.LabelShift[k];
  long my = y - EndLetterBelow;
  Write("PU;" + std::string(Across));
  Write(LetterSize);
  SetPlotX(render_, std::clamp(mx, 0L, Right - EndLetterCell));
  std::string yText(SetPlotY(render_, my));
  Write("PUPA" + render_.PlotXText.str() + "," + yText + ";");
  Write(LabelCommand(std::string(1, letter)) + ";PUPA0," + yText + ";");
}

void PlotterDevice::BeginLegend() {
  TakePen(render_, pens_, 1);
  Write(SelectPen(render_) + std::string(Across) + std::string(LegendSize));
  legendY_ = LegendTop;
  SetPlotX(render_, LegendLeadX);
  SetPlotY(render_, legendY_);
}

void PlotterDevice::LegendLine(int /*k*/, char letter, std::string_view name) {
  Write("PA" + render_.PlotXText.str() + "," + render_.PlotYText.str() + ";");
  std::string entry(LegendLead);
  entry += letter;
  entry += LegendDash;
  Write(LabelCommand(entry) + ";PU;");
  Write("PA" + PlotNumber(LegendNameX, 4, 5) + "," + render_.PlotYText.str() + ";");
  Write(LabelCommand(name) + ";PU;");
  legendY_ -= LegendStep;
  SetPlotY(render_, legendY_);
}

// The pen is parked at the origin and put away.
void PlotterDevice::EndPage() { Write("PUPA0,0;SP0;"); }

}  // namespace cv
