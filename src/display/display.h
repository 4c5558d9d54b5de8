#pragma once
// Graphics start-up, the chart preview, and the printer hardcopy of the graphics screen.

#include <cstdint>
#include <string_view>

#include "curvedata/curvedata_state.h"
#include "display/display_state.h"
#include "platform/machine/graphics.h"
#include "platform/machine/platform.h"
#include "platform/values/types.h"
#include "render/render.h"

namespace cv {

// What the preview draws, prints and plots with: the chart page and the states it reads and
// leaves, and the machine it runs on.
struct Preview {
  // The graphics screen, the keyboard, the front-end that shows them, the printer and the serial
  // ports.
  Platform& platform;
  // The chart, whose active letters a change of page sets.
  ChartDefinition& chart;
  // What a page is drawn from: the same chart, the x range, the work file, the printer.
  ChartPage page;
  // The frame rows and letter moves the screen run leaves for the plot, and the plotter port.
  RenderState& render;
  // The colours of CURVADOR.CFG.
  const Settings& settings;
  // The resolution graphics start-up found, the border colour, whether a hardcopy was printed.
  DisplayState& display;
  // The plotter's pens, one character per curve ordinal.
  const FixedText<5>& pens;
  // The serial port the plotter is on ("COM1" or "COM2").
  std::string_view plotterPort;
  // A batch run: page 1 and page 2 are printed without a key wait.
  bool batch = false;
};

void GraphicsStart(Platform& platform, DisplayState& display);
// The preview of the chart's pages; returns the key that ended it.
uint8_t ChartPreview(Preview& preview);
// Makes page 1 (or, for any other number, page 2) the page to draw: its letters become the active
// letters; the other page and the key that shows it are returned.
void SelectChartPage(ChartDefinition& chart, int page, int& otherPage, uint8_t& switchKey);
void ShowPage(const Preview& preview);
// The hardcopy of the screen as one printout: the printer reset, the bands, the form feed.
void PrintPage(const Graphics& graphics, PortSink& printer, DisplayState& display);
void ScreenHardcopy200(const Graphics& graphics, ByteSink& printer, uint8_t repeat, char density);
void ScreenHardcopy480(const Graphics& graphics, ByteSink& printer, uint8_t repeat, char density);

}  // namespace cv
