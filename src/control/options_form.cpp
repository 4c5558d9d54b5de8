// The chart options form: data file, chart, plotter port and pens, batch mode, chart list and
// abscissa range. It opens the data file, tests every entry against the file's chart directory
// and returns only with an accepted form (or ends the program).
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "control/options_form.h"

#include "control/control.h"
#include "curvedata/curvedata.h"
#include "forms/forms.h"
#include "layout/screens.h"
#include "platform/values/numbers.h"

namespace cv {
namespace {

// The list slots hold 0 (empty entry) or a chart number; a blank slot holds -1.
int16_t& ListEntry(Program& p, int slot) { return p.forms.IntValue[OptionsInteger::ListSlot(slot)]; }

char FirstChar(const ShortString<80>& text) { return text[1]; }

bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A file name without the blanks that pad it.
std::string_view WithoutTrailingBlanks(std::string_view s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

void SavePens(Program& p) {
  for (int i = 1; i <= 5; ++i) p.options.CurvePenSaved[i] = FirstChar(p.forms.TextValue[OptionsText::Pen(i)]);
}

void SaveBatchList(Program& p) {
  for (int slot = 1; slot <= 20; ++slot) p.options.ChartListBatch[slot] = ListEntry(p, slot);
}

// Opens the curve data file for reading and writing; a file that cannot be opened leaves none
// open.
bool OpenDataFile(Program& p) {
  std::string name(WithoutTrailingBlanks(p.options.DataFileName.view()));
  int error = p.files.DataFile.TryOpen(name, CurveRecordSize, RecordFile::Mode::ReadWrite);
  p.files.DataFileOpen = error == 0;
  return error == 0;
}

void ChooseAutoEnter(Program& p) {
  CycleState& c = p.cycle;
  if (p.options.BatchMode && !c.OptionsRetry) c.FormAutoEnter = true;
  if (c.CycleCount == 2)
    c.FormAutoEnter = true;
  else if (c.CycleCount == 1)
    c.FormAutoEnter = false;
  if (c.OptionsRetry && c.CycleCount > 1) c.FormAutoEnter = false;
  if (c.OptionsRefused) c.FormAutoEnter = false;
}

// "S" turns batch mode on for the rest of the run; "N" never turns it off.
void CheckBatchAnswer(Program& p, bool& unattended) {
  char answer = FirstChar(p.forms.TextValue[OptionsText::Batch]);
  if (answer != 'N' && answer != 'S') MarkInvalid(p, OptionsItem::Batch);
  if (answer == 'S') {
    p.options.BatchMode = true;
    p.cycle.FormAutoEnter = true;
  }
  if (!p.options.BatchMode) unattended = false;
}

void CheckAbscissaRange(Program& p) {
  Options& o = p.options;
  ShortString<80>& fromText = p.forms.TextValue[OptionsText::XFrom];
  ShortString<80>& toText = p.forms.TextValue[OptionsText::XTo];
  TrimRight(fromText, 5);
  TrimRight(toText, 5);
  const bool asLoaded = o.XRangeFromData && fromText.view() == o.XFromText.view() && toText.view() == o.XToText.view();
  o.XFromText = fromText;
  o.XToText = toText;
  // The data's range stays while its texts are left as they are, even where they show it only
  // in part.
  if (asLoaded) return;
  o.XRangeFromData = false;
  std::optional<float> from = ParseSingle(o.XFromText.view());
  std::optional<float> to = ParseSingle(o.XToText.view());
  if (from) o.XFrom = *from;
  if (to) o.XTo = *to;
  if (!from) MarkInvalid(p, OptionsItem::XFrom);
  if (!to) MarkInvalid(p, OptionsItem::XTo);
  // A typed range runs from a value below its last one.
  if (from && to && !(*from < *to)) {
    MarkInvalid(p, OptionsItem::XFrom);
    MarkInvalid(p, OptionsItem::XTo);
  }
}

enum class DataFileStep { Switched, Opened, Failed };

// Takes up the data file name. Switching from one named file to another reopens at once and
// ends the pass; a file that cannot be opened leaves the switch undone.
DataFileStep TakeDataFile(Program& p) {
  Options& o = p.options;
  CycleState& c = p.cycle;
  c.DataFileSwitched = false;
  ShortString<32> previous = o.DataFileName;
  std::string oldName(WithoutTrailingBlanks(previous.view()));
  o.DataFileName = p.forms.TextValue[OptionsText::DataFile].view().substr(0, 32);
  std::string newName(WithoutTrailingBlanks(o.DataFileName.view()));
  bool changed = newName != oldName;
  if (changed && c.CycleCount != 1) c.DataFileChanged = false;

  if (!IsBlank(newName) && changed && !IsBlank(oldName)) {
    CloseDataFile(p.files);
    if (!OpenDataFile(p)) return DataFileStep::Failed;
    c.DataFileSwitched = true;
    c.DataFileChanged = true;
    c.CycleCount = 1;
    // The switch flag is cleared again by the next pass before that pass loads a chart, so the
    // builder is told here that the new file's titles and letters are still to be taken.
    p.builder.TitlesLoaded = false;
    SavePens(p);
    if (o.BatchMode) SaveBatchList(p);
    return DataFileStep::Switched;
  }
  if (IsBlank(newName)) {
    // The name stays that of the file still open, so that the next name typed is compared with
    // the file really in use.
    o.DataFileName = previous;
    MarkInvalid(p, OptionsItem::DataFile);
  } else if (!p.files.DataFileOpen) {
    if (!OpenDataFile(p)) return DataFileStep::Failed;
  }
  return DataFileStep::Opened;
}

void CheckPens(Program& p) {
  for (int i = 1; i <= 5; ++i) {
    char pen = FirstChar(p.forms.TextValue[OptionsText::Pen(i)]);
    p.options.CurvePen[i] = pen;
    if (pen < '1' || pen > '6') MarkInvalid(p, OptionsItem::Pen(i));
  }
}

void TakeCurrentChart(Program& p) {
  int16_t chart = p.forms.IntValue[OptionsInteger::Chart];
  p.cycle.ChartChanged = p.cycle.CycleCount == 1 || p.options.CurrentChart != chart;
  p.options.CurrentChart = chart;
}

// On a later pass in batch mode the list decides which charts are listed.
void MarkListedCharts(Program& p) {
  Options& o = p.options;
  if (p.cycle.CycleCount == 1) {
    o.ChartListed.fill(true);
    return;
  }
  if (!o.BatchMode) return;
  o.ChartListed.fill(false);
  for (int slot = 1; slot <= 20; ++slot) {
    int16_t& entry = ListEntry(p, slot);
    if (entry == EmptyInteger) entry = 0;
    if (entry < 0 || entry > 20)
      MarkInvalid(p, OptionsItem::ListSlot(slot));
    else if (entry >= 1)
      o.ChartListed[entry] = true;
  }
}

void CheckChartList(Program& p) {
  for (int slot = 1; slot <= 20; ++slot) {
    int16_t entry = ListEntry(p, slot);
    if (entry > 20) {
      MarkInvalid(p, OptionsItem::ListSlot(slot));
    } else if (entry >= 1 && !p.cycle.ChartExists[entry]) {
      MarkInvalid(p, OptionsItem::ListSlot(slot));
      p.cycle.OptionsRetry = true;
    }
  }
}

void CheckCurrentChart(Program& p) {
  int16_t chart = p.options.CurrentChart;
  if (chart < 1 || chart > 20 || !p.cycle.ChartExists[chart]) {
    MarkInvalid(p, OptionsItem::Chart);
    p.forms.CurrentItem = OptionsItem::Chart;
    p.cycle.OptionsRetry = true;
  }
}

// Moves the batch to the next chart that is listed and present; past chart 20 the batch is over.
void BatchStep(Program& p) {
  CycleState& c = p.cycle;
  int16_t kept = p.options.CurrentChart;
  bool found = false;
  while (!found && c.BatchCursor <= 21) {
    ++c.BatchCursor;
    if (c.BatchCursor <= 20 && p.options.ChartListed[c.BatchCursor] && c.ChartExists[c.BatchCursor]) {
      p.options.CurrentChart = c.BatchCursor;
      found = true;
    }
  }
  c.ChartChanged = p.options.CurrentChart != kept;
}

constexpr int XTextWidth = 5;
// Powers of ten from the hundredths (the texts' 2 decimals) to beyond the largest single.
constexpr int FinestPower = -2, CoarsestPower = 38;

// The value v rounded down (or up) to a multiple of 10^power.
long double RoundedOutward(float v, int power, bool up) {
  // Below 1 the value is scaled by the inverse, a power of ten that a long double holds exactly
  // together with its product with a single.
  if (power < 0) {
    const long double scale = std::pow(10.0L, -power);
    return (up ? std::ceil(v * scale) : std::floor(v * scale)) / scale;
  }
  const long double unit = std::pow(10.0L, power);
  return (up ? std::ceil(v / unit) : std::floor(v / unit)) * unit;
}

// An x range text of at most 5 characters that reads as a value not above v (or not below it,
// `up`): the text v is written as where it lies on that side; otherwise, of the texts v rounded
// outward to each power of ten is written as, the nearest to v on that side. Nothing when no
// such text reads as a single.
std::optional<std::string> OutwardXText(float v, bool up) {
  auto distance = [&](const std::string& text) -> std::optional<long double> {
    const std::optional<float> read = ParseSingle(text);
    if (!read || (up ? *read < v : *read > v)) return std::nullopt;
    return std::fabs(static_cast<long double>(*read) - v);
  };
  std::string written = FormatFixedCut(v, XTextWidth, 2);
  if (distance(written)) return written;
  std::optional<std::string> nearest;
  long double nearestDistance = 0;
  for (int power = FinestPower; power <= CoarsestPower; ++power) {
    std::string text = FormatFixedCut(RoundedOutward(v, power, up), XTextWidth, 2);
    const std::optional<long double> d = distance(text);
    if (d && (!nearest || *d < nearestDistance)) {
      nearest = std::move(text);
      nearestDistance = *d;
    }
  }
  return nearest;
}

// The nearest x range text that reads as a value above the one `text` reads as.
std::optional<std::string> XTextAbove(const std::string& text) {
  return OutwardXText(std::nextafter(*ParseSingle(text), std::numeric_limits<float>::infinity()), true);
}

void CheckPlotterPort(Program& p) {
  p.options.PlotterPort = p.forms.TextValue[OptionsText::Port].view().substr(0, 4);
  if (!(p.options.PlotterPort == "COM1") && !(p.options.PlotterPort == "COM2")) MarkInvalid(p, OptionsItem::Port);
}

}  // namespace

void TakeDataXRange(Options& o, const ChartDefinition& c) {
  const bool defaults = o.XFromText == " 0.00" && o.XToText == "99.99";
  if (!(defaults || o.XRangeFromData) || c.ChartPointCount < 1) return;
  const float low = c.DataXLow, high = c.DataXHigh;
  std::optional<std::string> from = OutwardXText(low, false);
  std::optional<std::string> to = OutwardXText(high, true);
  if (from && to && ParseSingle(*from) == ParseSingle(*to)) to = XTextAbove(*to);
  o.XFromText = from.value_or(FormatFixedCut(low, XTextWidth, 2));
  o.XToText = to.value_or(FormatFixedCut(high, XTextWidth, 2));
  const float textFrom = from ? *ParseSingle(*from) : low, textTo = to ? *ParseSingle(*to) : high;
  const bool textsHoldTheData = from && to && textFrom < textTo;
  o.XFrom = textsHoldTheData ? textFrom : low;
  o.XTo = textsHoldTheData ? textTo : high;
  o.XRangeFromData = true;
}

void FillOptionsForm(Program& p) {
  FormsState& f = p.forms;
  Options& o = p.options;
  CycleState& c = p.cycle;

  f.ScreenNumber = OptionsScreenNumber;
  f.GeneralHelpWindow = 0;
  f.ScreenPending = true;
  f.AllowedKeyCount = 0;
  ResetFormState(f);
  f.StatusMessage = StatusText::OptionsFormLine;
  f.StatusDirty = true;
  c.OptionsRefused = false;

  f.ItemHelp[OptionsItem::DataFile] = HelpWindow::FileName;
  f.ItemHelp[OptionsItem::Chart] = HelpWindow::ChartNumber;
  f.ItemHelp[OptionsItem::Port] = HelpWindow::PlotterPort;
  for (int i = 1; i <= 5; ++i) f.ItemHelp[OptionsItem::Pen(i)] = HelpWindow::Pens;
  f.ItemHelp[OptionsItem::Batch] = HelpWindow::BatchMode;
  for (int slot = 1; slot <= 20; ++slot) f.ItemHelp[OptionsItem::ListSlot(slot)] = HelpWindow::ChartNumber;

  f.TextValue[OptionsText::DataFile] = o.DataFileName;
  f.IntValue[OptionsInteger::Chart] = o.CurrentChart;
  f.TextValue[OptionsText::Port] = o.PlotterPort.view();
  for (int i = 1; i <= 5; ++i) f.TextValue[OptionsText::Pen(i)] = std::string(1, static_cast<char>('0' + i));
  f.TextValue[OptionsText::Batch] = o.BatchMode ? "S" : "N";

  if (c.CycleCount > 1) {
    c.SkipChartOnce = false;
    f.CurrentItem = OptionsItem::Chart;
  }

  bool firstPassOfFile = c.CycleCount == 1 || c.DataFileSwitched;
  if (firstPassOfFile && !o.BatchMode) {
    for (int slot = 1; slot <= 20; ++slot) {
      ListEntry(p, slot) = static_cast<int16_t>(slot);
      o.ChartListSingle[slot] = static_cast<int16_t>(slot);
      o.ChartListBatch[slot] = static_cast<int16_t>(slot);
      c.ChartExists[slot] = true;
    }
    o.CurvePenSaved = "12345";
    o.XFromText = " 0.00";
    o.XToText = "99.99";
    o.XRangeFromData = false;
    f.TextValue[OptionsText::XFrom] = o.XFromText;
    f.TextValue[OptionsText::XTo] = o.XToText;
  } else if (c.CycleCount >= 2) {
    // Slot n shows chart n only while it is listed and present.
    for (int slot = 1; slot <= 20; ++slot) {
      int16_t entry = o.BatchMode ? o.ChartListBatch[slot] : o.ChartListSingle[slot];
      ListEntry(p, slot) = o.ChartListed[slot] && c.ChartExists[slot] ? entry : int16_t{0};
    }
    for (int i = 1; i <= 5; ++i) f.TextValue[OptionsText::Pen(i)] = std::string(1, o.CurvePenSaved[i]);
    f.TextValue[OptionsText::XFrom] = o.XFromText;
    f.TextValue[OptionsText::XTo] = o.XToText;
  }

  FormsContext forms(f, p.platform);
  PaintForm(forms);
}

bool OptionsAttempt(Program& p, uint8_t& formKey, bool& unattended) {
  FormsState& f = p.forms;
  CycleState& c = p.cycle;
  Options& o = p.options;

  c.FormValid = true;
  ChooseAutoEnter(p);
  FormsContext forms(f, p.platform);
  if (!(unattended && c.OptionsRetry && c.CycleCount >= 3)) EditForm(forms, formKey, c.FormAutoEnter);
  // The marks of items 1 to 9 are tested afresh in every attempt. They are cleared after the
  // edit, not before it, so that the edit shows the user which of them were refused.
  for (int item = OptionsItem::DataFile; item <= OptionsItem::Batch; ++item) f.ItemInvalid[item] = false;

  CheckBatchAnswer(p, unattended);
  CheckAbscissaRange(p);
  if (c.CycleCount == 1) {
    SavePens(p);
    if (o.BatchMode) SaveBatchList(p);
  }
  if (formKey == keys::ESC || c.BatchCursor > 20) EndProgram(p);

  DataFileStep file = TakeDataFile(p);
  if (file == DataFileStep::Switched) {
    c.FormValid = true;
    return true;
  }
  c.OptionsRetry = false;
  if (file == DataFileStep::Failed) {
    MarkInvalid(p, OptionsItem::DataFile);
    c.FormAutoEnter = false;
    c.OptionsRetry = true;
  }

  CheckPens(p);
  TakeCurrentChart(p);
  MarkListedCharts(p);
  CheckChartList(p);
  CheckCurrentChart(p);
  if (o.BatchMode && c.CycleCount > 1) BatchStep(p);
  if (o.BatchMode && (c.BatchCursor < 1 || c.BatchCursor > 20)) unattended = true;
  CheckPlotterPort(p);

  if (!c.FormValid) {
    f.StatusMessage = StatusText::InvalidEntries;
    f.StatusDirty = true;
  }
  c.OptionsRefused = !c.FormValid;
  return c.FormValid;
}

void OptionsForm(Program& p, uint8_t& formKey, bool unattended) {
  FillOptionsForm(p);
  bool accepted = false;
  while (!accepted) accepted = OptionsAttempt(p, formKey, unattended);
}

}  // namespace cv
