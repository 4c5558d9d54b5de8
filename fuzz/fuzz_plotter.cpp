// The virtual pen plotter on a fuzzed HP-GL stream, one sheet per plot or one for the whole
// stream (the first byte chooses): every sheet is drawn.
#include "devices/plotter.h"
#include "page_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cv::PlotterOptions options;
  options.sheetPerInitialise = size > 0 && (data[0] & 1) != 0;
  cv::fuzz::DrawingSink sink;
  cv::VirtualPlotter plotter(sink, options);
  plotter.Write(data, size);
  plotter.Finish();
  if (!sink.finished || sink.pages != plotter.sheetsPlotted())
    cv::fuzz::Finding("the plotter plotted " + std::to_string(plotter.sheetsPlotted()) + " sheets and handed over " +
                      std::to_string(sink.pages));
  return 0;
}
