// The virtual 9-pin printer on a fuzzed printer stream: every sheet fed out is drawn.
#include "devices/printer.h"
#include "page_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cv::fuzz::DrawingSink sink;
  cv::VirtualPrinter printer(sink);
  printer.Write(data, size);
  printer.Finish();
  if (!sink.finished || sink.pages != printer.sheetsFedOut())
    cv::fuzz::Finding("the printer fed out " + std::to_string(printer.sheetsFedOut()) + " sheets and handed over " +
                      std::to_string(sink.pages));
  return 0;
}
