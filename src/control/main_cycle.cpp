// The program block: start-up, the title screen and the main cycle of options form and chart
// processing.
#include "control/control.h"
#include "control/conversion_form.h"
#include "curvedata/curvedata.h"
#include "display/epson.h"
#include "forms/forms.h"
#include "layout/screens.h"
#include "platform/system/signals.h"

namespace cv {
namespace {

constexpr std::string_view TitleCode = "SULENERGIA-PQT-002-12.93";

void ShowTitleScreen(Program& p) {
  FormsState& f = p.forms;
  f.GeneralHelpWindow = 0;
  f.ScreenNumber = TitleScreenNumber;
  f.ScreenPending = true;
  f.AllowedKeyCount = 0;
  ResetFormState(f);
  f.StatusMessage = StatusText::TitleScreenLine;
  f.StatusDirty = true;
  f.LabelText[TitleLabel::DocumentCode] = TitleCode;
  FormsContext forms(f, p.platform);
  PaintForm(forms);
  CursorOff(forms);
}

// ESC, ENTER, F3 and F5; the characters "=" and "?" share the codes of F3 and F5.
uint8_t ReadTitleKey(Program& p) {
  FormsState& f = p.forms;
  f.AllowedKeyCount = 4;
  f.AllowedKeys[1] = keys::ESC;
  f.AllowedKeys[2] = keys::ENTER;
  f.AllowedKeys[3] = keys::F3;
  f.AllowedKeys[4] = keys::F5;
  return ReadAllowedKey(f, p.platform.keyboard);
}

// The printer is reset between passes; the reset belongs to no printout of its own.
void ResetPrinter(Program& p) {
  ByteSink& printer = p.platform.printer();
  epson::Reset(printer);
  printer.Flush();
}

void MainCyclePass(Program& p) {
  CycleState& c = p.cycle;
  StopIfSignalled();
  OptionsForm(p, c.FormKey, c.BatchFinished);
  c.CycleCount = static_cast<int16_t>(c.CycleCount + 1);
  // Another data file was opened: the options form is shown again at once.
  if (c.DataFileSwitched) return;
  if (p.options.BatchMode) c.FormKey = keys::Accepted;
  if (c.FormKey == keys::Accepted) {
    c.ChartFormFresh = true;
    if (c.BatchCursor > 20)
      c.BatchFinished = true;
    else
      ChartProcessingCycle(p);
  }
  if (p.display.PrinterUsed) ResetPrinter(p);
}

}  // namespace

void TitleScreen(Program& p) {
  for (;;) {
    ShowTitleScreen(p);
    p.cycle.FormKey = ReadTitleKey(p);
    switch (p.cycle.FormKey) {
      case keys::ENTER: return;
      case keys::ESC: EndProgram(p);
      case keys::F5:
        ConvertTextFile(p);
        LoadResources(p);
        break;
      case keys::F3: LoadResources(p); break;
      default: break;
    }
  }
}

void RunProgram(Program& p) {
  try {
    p.platform.OpenPrinter();
    p.forms.AllowedKeyCount = 0;
    p.cycle.FormValid = false;
    LoadResources(p);
    TitleScreen(p);
    for (;;) MainCyclePass(p);
  } catch (const ProgramExit&) {
    // EndProgram has closed the files; a script that ran out or a graphics start-up failure
    // leaves them as they are.
    throw;
  } catch (...) {
    // A run-time error or a stop signal: the work file goes as at the program's own end.
    CloseCurveFilesAfterStop(p.files);
    throw;
  }
}

}  // namespace cv
