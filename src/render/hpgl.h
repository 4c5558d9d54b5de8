#pragma once
// The chart as HP-GL for a pen plotter on a serial port. Every command of the stream is put
// together in hpgl.cpp; the groups of commands go into the port's buffer, which the end of the
// plot sends.

#include <string>
#include <string_view>

#include "platform/values/types.h"
#include "render/chart_device.h"
#include "render/render_state.h"

namespace cv {

// The label terminator set in the plotter header ("DT" + ETX).
inline constexpr char LabelTerminator = 3;

// An integer right-aligned in `width` columns inside a string of `capacity` characters: a width
// above the capacity shrinks to it, and a longer number keeps only its first digits.
std::string PlotNumber(long value, int width, int capacity);
// PlotXText := value in 5 characters; PlotYText := value in 4 characters. Both return the text.
std::string_view SetPlotX(RenderState& render, long x);
std::string_view SetPlotY(RenderState& render, long y);

// "LB", the text unchanged, then the terminator.
std::string LabelCommand(std::string_view text);

// Writes one group of commands to the plotter port (render.PlotterFile); `portName` names the
// port when none is open.
void PlotWrite(RenderState& render, std::string_view portName, std::string_view group);

// "IN;DF;DT" ETX ";PS4;SP" pen ";PUPA0,7721;", once at the start of every plot.
void WritePlotterHeader(RenderState& render, std::string_view portName);

// Writes the page to the plotter channel (render.PlotterFile) in the pens `pens`, one character
// per curve ordinal. Positions the program works out go out in the fields PlotXText and
// PlotYText; the sheet's fixed positions as plain numbers.
class PlotterDevice final : public ChartDevice {
 public:
  PlotterDevice(RenderState& render, const FixedText<5>& pens, std::string_view portName)
      : render_(render), pens_(pens), portName_(portName) {}

  void BeginPage() override;
  void SheetBorder() override;
  void TitleBlock() override;
  void PlotFrame() override;
  void Titles(std::string_view first, std::string_view second) override;
  void BeginHorizontalAxis() override;
  void HorizontalTick(int i, std::string_view value) override;
  void BeginVerticalAxes() override;
  void VerticalAxis(int j) override;
  void AxisTick(int j, int i) override;
  void AxisValue(int j, int i, std::string_view value) override;
  void AxisLetter(int j, int i, char letter) override;
  bool ShowsIntermediateValues() const override { return true; }
  void BeginCurves() override {}
  void BeginCurve(int k) override;
  void CurveStart(const CurvePoint& point) override;
  void CurveTo(const CurvePoint& point) override;
  void CurveBreak() override;
  void EndLetter(int k, char letter, const CurvePoint& point) override;
  void BeginLegend() override;
  void LegendLine(int k, char letter, std::string_view name) override;
  void EndPage() override;

 private:
  RenderState& render_;
  const FixedText<5>& pens_;
  std::string_view portName_;
  // The axis letter's size is in force: the next value sets the value size again.
  bool letterSize_ = false;
  long legendY_ = 0;

  void Write(std::string_view group) { PlotWrite(render_, portName_, group); }
};

}  // namespace cv
