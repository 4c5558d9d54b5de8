// Graphics start-up and the chart preview: one page at a time on the graphics screen, with the
// hardcopy, plotter and page keys, or page 1 and page 2 printed without keys in batch mode.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "display/chart_cursor.h"
#include "display/display.h"
#include "forms/forms.h"
#include "platform/keys.h"
#include "platform/signals.h"
#include "render/render.h"
#include "render/screen_device.h"

namespace cv {

namespace {

constexpr uint8_t KeyEsc = keys::ESC;
constexpr uint8_t KeyHardcopy = keys::F9;  // F9 or "C"
constexpr uint8_t KeyPlotter = keys::F10;  // F10 or "D"

void AllowKeys(Program& p, std::initializer_list<uint8_t> keys) {
  int n = 0;
  for (uint8_t k : keys) p.forms.AllowedKeys[++n] = k;
  p.forms.AllowedKeyCount = static_cast<uint8_t>(n);
}

// A registration failure is reported on the printer channel and ends the run.
void RegisterOrExit(Program& p, int result, const char* item) {
  if (result >= 0) return;
  Graphics& g = p.platform.graphics;
  ByteSink& printer = p.platform.printer();
  printer.Write(std::string(item) + ": " + Graphics::ErrorText(g.GraphResult()) + "\r\n");
  printer.Flush();
  throw ProgramExit{1};
}

// A key of the list the preview set; the cursor's keys, taken at every wait besides the list's,
// move the cursor meanwhile.
uint8_t ReadPreviewKey(Program& p, ChartCursor& cursor) {
  FormsState& f = p.forms;
  for (uint8_t k : {keys::Home, keys::End, keys::Left, keys::Right, keys::CtrlLeft, keys::CtrlRight, keys::Pointer})
    f.AllowedKeys[++f.AllowedKeyCount] = k;
  for (;;) {
    uint8_t key = ReadAllowedKey(f, p.platform.keyboard);
    if (!ChartCursor::IsCursorKey(key)) return key;
    cursor.Move(key);
  }
}

}  // namespace

void GraphicsStart(Program& p) {
  Graphics& g = p.platform.graphics;
  RegisterOrExit(p, g.RegisterDriver("CGA"), "CGA");
  RegisterOrExit(p, g.RegisterDriver("EGA/VGA"), "EGA/VGA");
  RegisterOrExit(p, g.RegisterDriver("Herc"), "Herc");
  RegisterOrExit(p, g.RegisterDriver("AT&T"), "AT&T");
  RegisterOrExit(p, g.RegisterFont("Small"), "Small");
  int driver = g.Start(p.platform.adapter);
  if (g.GraphResult() != grOk) {
    p.platform.frontend().RestoreTerminal();
    std::string line = "Graphics init error: " + Graphics::ErrorText(driver) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    throw ProgramExit{1};
  }
  p.platform.frontend().Present(p.platform);
  p.display.Resolution = g.MaxY() == 199 ? GraphicsResolution::Low : GraphicsResolution::High;
}

void SelectChartPage(Program& p, int page, int& otherPage, uint8_t& switchKey) {
  const FixedText<5>* letters;
  if (page == 1) {
    p.chart.ActiveCount = p.chart.PageCount1;
    letters = &p.chart.PageLetters1;
    otherPage = 2;
    switchKey = keys::PgDn;
  } else {
    p.chart.ActiveCount = p.chart.PageCount2;
    letters = &p.chart.PageLetters2;
    otherPage = 1;
    switchKey = keys::PgUp;
  }
  for (int i = 1; i <= p.chart.ActiveCount; ++i) p.chart.ActiveLetters[i] = (*letters)[i];
}

void ShowPage(Program& p) {
  ScreenDevice screen(p);
  DrawWorkFileChart(p, screen);
}

void PrintPage(Program& p) {
  ByteSink& printer = p.platform.printer();
  printer.Write("\x1B@");
  if (p.display.HighResScreen())
    ScreenHardcopy480(p, 2, 'D');
  else
    ScreenHardcopy200(p, 5, 'D');
  printer.WriteByte(12);
  // The end of the page: the printer has it all before the preview goes on.
  printer.Flush();
  p.platform.EndPrintout();
  p.display.PrinterUsed = true;
}

void ChartPreview(Program& p) {
  const bool batch = p.options.BatchMode;
  uint8_t& key = p.cycle.FormKey;
  int shownPage = 0;
  uint8_t pageKey = 0;
  ChartCursor cursor(p);

  GraphicsStart(p);
  SelectChartPage(p, 1, shownPage, pageKey);
  ShowPage(p);
  AllowKeys(p, {KeyEsc, KeyHardcopy, KeyPlotter, pageKey});
  key = batch ? KeyHardcopy : ReadPreviewKey(p, cursor);
  bool leavePreview = false;
  if (key == KeyHardcopy) {
    PrintPage(p);
    AllowKeys(p, {KeyEsc, pageKey, KeyPlotter});
    key = batch ? pageKey : ReadPreviewKey(p, cursor);
  }
  if (key == KeyPlotter) {
    PlotChart(p);
    AllowKeys(p, {KeyEsc, pageKey});
    key = ReadPreviewKey(p, cursor);
  }
  if (key == KeyEsc) leavePreview = true;

  while (!leavePreview) {
    StopIfSignalled();  // a batch run shows and prints page 2 without a key wait
    cursor.Hide();
    p.platform.graphics.Close();
    p.platform.frontend().Present(p.platform);
    GraphicsStart(p);
    SelectChartPage(p, shownPage, shownPage, pageKey);
    ShowPage(p);
    cursor.PageShown();
    AllowKeys(p, {KeyEsc, KeyHardcopy, KeyPlotter, pageKey});
    key = batch ? KeyHardcopy : ReadPreviewKey(p, cursor);
    // An empty page 2 prints nothing; page 1, when the user comes back to it, prints as it did
    // on its first display.
    const bool pageOneShown = shownPage == 2;
    if (key == KeyHardcopy && (pageOneShown || p.chart.PageCount2 > 0)) {
      PrintPage(p);
      AllowKeys(p, {KeyEsc, pageKey, KeyPlotter});
      if (batch) {
        leavePreview = true;
        key = KeyEsc;
      } else {
        key = ReadPreviewKey(p, cursor);
      }
    }
    if (key == KeyPlotter) {
      PlotChart(p);
      AllowKeys(p, {KeyEsc, pageKey});
      key = ReadPreviewKey(p, cursor);
    }
    if (key != pageKey) leavePreview = true;
  }

  cursor.Hide();
  p.platform.graphics.Close();
  p.platform.frontend().Present(p.platform);
  p.display.BorderColour = 1;
  TextScreen screen(p.platform.video);
  SetBorderColour(screen, 1);
}

}  // namespace cv
