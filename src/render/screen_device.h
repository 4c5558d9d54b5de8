#pragma once
// The chart on the graphics screen, drawn with the graphics library in the colours of
// CURVADOR.CFG. The screen run of a page leaves the plot frame's rows and the end letters' moves
// in the render state for a plot of the same page.

#include <cstdint>
#include <string_view>

#include "platform/machine/graphics.h"
#include "render/chart_device.h"
#include "render/render_state.h"

namespace cv {

class ScreenDevice final : public ChartDevice {
 public:
  // `highResolution`: the screen graphics start-up found has more than 200 lines, and shows the
  // configured colours, the intermediate axis values and the larger texts.
  ScreenDevice(Graphics& graphics, RenderState& render, const Settings& settings, bool highResolution)
      : g_(graphics), render_(render), settings_(settings), highRes_(highResolution) {}

  void BeginPage() override;
  void SheetBorder() override;
  void TitleBlock() override {}
  void PlotFrame() override;
  void Titles(std::string_view first, std::string_view second) override;
  void BeginHorizontalAxis() override {}
  void HorizontalTick(int i, std::string_view value) override;
  void BeginVerticalAxes() override {}
  void VerticalAxis(int j) override;
  void AxisTick(int j, int i) override;
  void AxisValue(int j, int i, std::string_view value) override;
  void AxisLetter(int j, int i, char letter) override;
  bool ShowsIntermediateValues() const override { return HighRes(); }
  void BeginCurves() override;
  void BeginCurve(int k) override;
  void CurveStart(const CurvePoint& point) override;
  void CurveTo(const CurvePoint& point) override;
  void CurveBreak() override {}
  void EndLetter(int k, char letter, const CurvePoint& point) override;
  void BeginLegend() override;
  void LegendLine(int k, char letter, std::string_view name) override;
  void EndPage() override {}

 private:
  Graphics& g_;
  RenderState& render_;
  const Settings& settings_;
  bool highRes_;
  int legendRow_ = 0;

  bool HighRes() const { return highRes_; }
  bool LowRes() const { return !highRes_; }
  int RowFactor() const;
  int AxisX(int j) const;
  int TickY(int i) const;
  void SetColour(int16_t colour, std::string_view what);
  void SetBackground(int16_t colour);
  void SetCurveColour(int k);
  bool CellOccupied(int lx, int ly, int size) const;
};

}  // namespace cv
