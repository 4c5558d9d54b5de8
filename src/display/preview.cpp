// Graphics start-up and the chart preview: one page at a time on the graphics screen, with the
// hardcopy, plotter and page keys, or page 1 and page 2 printed without keys in batch mode.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "display/chart_cursor.h"
#include "display/display.h"
#include "display/epson.h"
#include "platform/machine/keys.h"
#include "platform/system/signals.h"
#include "render/render.h"
#include "render/screen_device.h"

namespace cv {

namespace {

constexpr uint8_t KeyEsc = keys::ESC;
constexpr uint8_t KeyHardcopy = keys::F9;  // F9 or "C"
constexpr uint8_t KeyPlotter = keys::F10;  // F10 or "D"

// A registration failure is reported on the printer channel and ends the run.
void RegisterOrExit(Platform& platform, int result, const char* item) {
  if (result >= 0) return;
  PortSink& printer = platform.printer();
  printer.BeginPrintout();
  printer.Write(std::string(item) + ": " + Graphics::ErrorText(platform.graphics.GraphResult()) + "\r\n");
  printer.Flush();
  throw ProgramExit{1};
}

// A key of the wait's list, an extended key read as its scan code; the cursor's keys, taken at
// every wait besides the list's, move the cursor meanwhile.
uint8_t ReadPreviewKey(Keyboard& keyboard, std::initializer_list<uint8_t> allowed, ChartCursor& cursor) {
  for (;;) {
    uint8_t key = keyboard.ReadByte();
    if (key == 0) key = keyboard.ReadByte();
    if (ChartCursor::IsCursorKey(key)) {
      cursor.Move(key);
    } else if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) {
      return key;
    }
  }
}

}  // namespace

void GraphicsStart(Platform& platform, DisplayState& display) {
  Graphics& g = platform.graphics;
  RegisterOrExit(platform, g.RegisterDriver("CGA"), "CGA");
  RegisterOrExit(platform, g.RegisterDriver("EGA/VGA"), "EGA/VGA");
  RegisterOrExit(platform, g.RegisterDriver("Herc"), "Herc");
  RegisterOrExit(platform, g.RegisterDriver("AT&T"), "AT&T");
  RegisterOrExit(platform, g.RegisterFont("Small"), "Small");
  int driver = g.Start(platform.adapter);
  if (g.GraphResult() != grOk) {
    platform.frontend().RestoreTerminal();
    std::string line = "Graphics init error: " + Graphics::ErrorText(driver) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    throw ProgramExit{1};
  }
  platform.frontend().Present(platform);
  display.Resolution = g.MaxY() == 199 ? GraphicsResolution::Low : GraphicsResolution::High;
}

void SelectChartPage(ChartDefinition& chart, int page, int& otherPage, uint8_t& switchKey) {
  const FixedText<5>* letters;
  if (page == 1) {
    chart.ActiveCount = chart.PageCount1;
    letters = &chart.PageLetters1;
    otherPage = 2;
    switchKey = keys::PgDn;
  } else {
    chart.ActiveCount = chart.PageCount2;
    letters = &chart.PageLetters2;
    otherPage = 1;
    switchKey = keys::PgUp;
  }
  for (int i = 1; i <= chart.ActiveCount; ++i) chart.ActiveLetters[i] = (*letters)[i];
}

void ShowPage(const Preview& preview) {
  ScreenDevice screen(preview.platform.graphics, preview.render, preview.settings, preview.display.HighResScreen());
  DrawWorkFileChart(preview.page, preview.render, screen);
}

void PrintPage(const Graphics& graphics, PortSink& printer, DisplayState& display) {
  printer.BeginPrintout();
  epson::Reset(printer);
  if (display.HighResScreen())
    ScreenHardcopy480(graphics, printer, 2, 'D');
  else
    ScreenHardcopy200(graphics, printer, 5, 'D');
  epson::FormFeed(printer);
  // The end of the page: the printer has it all before the preview goes on.
  printer.Flush();
  printer.EndPrintout();
  display.PrinterUsed = true;
}

namespace {

void PlotPage(Preview& v) {
  PlotChart(v.page, v.render, v.pens, v.plotterPort, v.platform.OpenSerial(std::string(v.plotterPort)));
}

}  // namespace

uint8_t ChartPreview(Preview& v) {
  const bool batch = v.batch;
  Platform& platform = v.platform;
  uint8_t key = 0;
  int shownPage = 0;
  uint8_t pageKey = 0;
  ChartCursor cursor(v);
  auto readKey = [&](std::initializer_list<uint8_t> keys) { return ReadPreviewKey(platform.keyboard, keys, cursor); };

  GraphicsStart(platform, v.display);
  SelectChartPage(v.chart, 1, shownPage, pageKey);
  ShowPage(v);
  key = batch ? KeyHardcopy : readKey({KeyEsc, KeyHardcopy, KeyPlotter, pageKey});
  bool leavePreview = false;
  if (key == KeyHardcopy) {
    PrintPage(platform.graphics, v.page.printer, v.display);
    key = batch ? pageKey : readKey({KeyEsc, pageKey, KeyPlotter});
  }
  if (key == KeyPlotter) {
    PlotPage(v);
    key = readKey({KeyEsc, pageKey});
  }
  if (key == KeyEsc) leavePreview = true;

  while (!leavePreview) {
    StopIfSignalled();  // a batch run shows and prints page 2 without a key wait
    cursor.Hide();
    platform.graphics.Close();
    platform.frontend().Present(platform);
    GraphicsStart(platform, v.display);
    SelectChartPage(v.chart, shownPage, shownPage, pageKey);
    ShowPage(v);
    cursor.PageShown();
    key = batch ? KeyHardcopy : readKey({KeyEsc, KeyHardcopy, KeyPlotter, pageKey});
    // An empty page 2 prints nothing; page 1, when the user comes back to it, prints as it did
    // on its first display.
    const bool pageOneShown = shownPage == 2;
    if (key == KeyHardcopy && (pageOneShown || v.chart.PageCount2 > 0)) {
      PrintPage(platform.graphics, v.page.printer, v.display);
      if (batch) {
        leavePreview = true;
        key = KeyEsc;
      } else {
        key = readKey({KeyEsc, pageKey, KeyPlotter});
      }
    }
    if (key == KeyPlotter) {
      PlotPage(v);
      key = readKey({KeyEsc, pageKey});
    }
    if (key != pageKey) leavePreview = true;
  }

  cursor.Hide();
  platform.graphics.Close();
  platform.frontend().Present(platform);
  // The text screen comes back with a border of this colour.
  v.display.BorderColour = 1;
  return key;
}

}  // namespace cv
