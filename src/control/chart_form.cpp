// The chart form (screen 1): taking a chart up (loading it and building the work file), filling
// the form with titles, 8-character scale texts, curve labels and page letters, editing it, and
// taking its entries back into the chart state.
#include "control/chart_form.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "control/control.h"
#include "control/options_form.h"
#include "curvedata/curvedata.h"
#include "forms/forms.h"
#include "layout/screens.h"
#include "platform/values/numbers.h"

namespace cv {
namespace {

constexpr int ScaleTextWidth = 8;
constexpr int LabelWidth = 33;

// ---- Showing the form -------------------------------------------------------------------------

// Decimals that fill 8 characters for a value from 0 up to 10,000,000.
int DecimalsBySize(long double v) {
  if (v < 10) return 6;
  if (v < 100) return 5;
  if (v < 1000) return 4;
  if (v < 10000) return 3;
  if (v < 100000) return 2;
  if (v < 1000000) return 1;
  return 0;
}

std::string ScaleText(long double v, int decimals) { return FormatFixedCut(v, ScaleTextWidth, decimals); }

// A value other than zero whose text has no digit but zeros.
bool ShowsZero(float value, std::string_view text) {
  return value != 0 && std::isfinite(value) && text.find_first_of("123456789") == std::string_view::npos;
}

// Loads the chart and builds the work file; returns whether the chart is present.
bool TakeChartUp(Program& p) {
  ChartDefinition& c = p.chart;
  // The run's own work file of the chart before is erased rather than emptied: a file system
  // that writes out the new records of an emptied file when it is closed (ext4 does, to keep
  // them over a crash) would make the erasure at the end of the run wait for the disk. Where it
  // cannot be erased it is emptied as before.
  if (p.files.EraseWorkFileAtExit) p.files.WorkFile.TryErase();
  p.files.WorkFile.CreateOwn(std::string(WorkFileName), CurveRecordSize);
  // From here the work file is this run's, also when the chart stops the run with an error.
  p.files.EraseWorkFileAtExit = true;
  LoadCurrentChart(p);
  p.files.WorkFile.Close();
  if (!p.cycle.ChartExists[p.options.CurrentChart]) return false;

  // Each chart brings the letters saved with it; the same chart taken up again keeps the
  // letters the user has, with their counts.
  if ((p.cycle.ChartChanged || p.cycle.DataFileChanged) && !p.builder.LettersReset)
    TakeChartLetters(p.chart, p.builder);
  c.ActiveCount = c.PageCount1;
  p.cycle.ChartFormFresh = false;
  return true;
}

void FillChartForm(Program& p, bool builtNow) {
  ChartDefinition& c = p.chart;
  FormsState& f = p.forms;
  ResetFormState(f);
  OverwriteText(f.TextValue[ChartText::Title1], c.ChartTitle1.view());
  OverwriteText(f.TextValue[ChartText::Title2], c.ChartTitle2.view());
  for (int i = 1; i <= c.CurveCount; ++i) {
    OverwriteText(f.TextValue[ChartText::Low(i)], ScaleLowText(c.ScaleLow[i]));
    OverwriteText(f.TextValue[ChartText::High(i)], ScaleHighText(c.ScaleHigh[i]));
    OverwriteText(f.LabelText[i], c.CurveLabels[i].view().substr(0, LabelWidth));
  }
  for (int k = 1; k <= c.PageCount1; ++k) f.TextValue[ChartText::Letter(1, k)][1] = c.PageLetters1[k];
  for (int k = 1; k <= c.PageCount2; ++k) f.TextValue[ChartText::Letter(2, k)][1] = c.PageLetters2[k];

  f.ScreenNumber = ChartScreenNumber;
  f.GeneralHelpWindow = 0;
  f.ScreenPending = true;
  f.StatusMessage = StatusText::ChartForm;
  f.StatusDirty = true;
  if (!builtNow) f.CurrentItem = ChartItem::Letter(1, 1);
  FormsContext forms(f, p.platform);
  if (p.cycle.CycleCount > 2 || p.cycle.DataFileSwitched) PaintForm(forms);
  // The scale fields of curves the chart does not have become display items.
  for (int i = c.CurveCount + 1; i <= CurvesPerChart; ++i) {
    f.ItemKind[ChartItem::Low(i)] = ItemKind::Label;
    f.ItemKind[ChartItem::High(i)] = ItemKind::Label;
  }
}

// ---- Taking the entries -----------------------------------------------------------------------

// The letter items of both pages, page 1's first.
constexpr int FirstLetterItem = ChartItem::Letter(1, 1);
constexpr int LastLetterItem = ChartItem::Letter(2, LettersPerPage);

void ClearChartFormMarks(Program& p) {
  for (int item = FirstLetterItem; item <= LastLetterItem; ++item) p.forms.ItemInvalid[item] = false;
  for (int i = 1; i <= p.chart.CurveCount; ++i) {
    p.forms.ItemInvalid[ChartItem::Low(i)] = false;
    p.forms.ItemInvalid[ChartItem::High(i)] = false;
  }
}

// A title line that differs from the one the form was filled with was typed by the user.
void TakeTitle(FixedText<TitleLength>& title, const ShortString<80>& text, bool& typed) {
  FixedText<TitleLength> taken = text.view().substr(0, TitleLength);
  if (!(taken == title)) typed = true;
  title = taken;
}

void TakeTitles(Program& p) {
  TakeTitle(p.chart.ChartTitle1, p.forms.TextValue[ChartText::Title1], p.builder.Title1Typed);
  TakeTitle(p.chart.ChartTitle2, p.forms.TextValue[ChartText::Title2], p.builder.Title2Typed);
}

// A scale text of at most 8 characters; leading blanks are allowed.
std::optional<float> ScaleValue(ShortString<80>& text) {
  TrimRight(text, ScaleTextWidth);
  return ParseSingle(text.view());
}

bool HoldsSameAsFirst(std::string_view text) {
  return text.substr(0, ScaleTextWidth).find('=') != std::string_view::npos;
}

// "=" in curve 2's low value gives curves 2 onwards the scale of curve 1.
void TakeScales(Program& p) {
  bool sameAsFirst = false;
  std::optional<float> low, high;
  for (int i = 1; i <= p.chart.CurveCount; ++i) {
    ShortString<80>& lowText = p.forms.TextValue[ChartText::Low(i)];
    if (i == 2 && HoldsSameAsFirst(lowText.view())) sameAsFirst = true;
    if (!sameAsFirst) {
      low = ScaleValue(lowText);
      if (!low) MarkInvalid(p, ChartItem::Low(i));
      high = ScaleValue(p.forms.TextValue[ChartText::High(i)]);
      if (!high) MarkInvalid(p, ChartItem::High(i));
    }
    if (!low || !high) continue;
    // A span beyond the single range would make every tick value of the axis infinite.
    if (*low > *high || !std::isfinite(*high - *low)) {
      MarkInvalid(p, ChartItem::Low(i));
      MarkInvalid(p, ChartItem::High(i));
    } else {
      p.chart.ScaleLow[i] = *low;
      p.chart.ScaleHigh[i] = *high;
    }
  }
}

bool IsCurveLetter(char c) { return c >= 'A' && c <= 'J'; }

// Takes the five letters of one page, packed to the front without repeats; entries behind the
// count keep what was written there. A refused character is packed like the others: the form
// is not accepted while one is marked.
void TakePageLetters(Program& p, int page, FixedText<LettersPerPage>& letters, int16_t& count) {
  int n = 0;
  for (int k = 1; k <= LettersPerPage; ++k) {
    char c = p.forms.TextValue[ChartText::Letter(page, k)][1];
    letters[k] = c;
    if (c == ' ') continue;
    if (!IsCurveLetter(c)) MarkInvalid(p, ChartItem::Letter(page, k));
    bool seen = false;
    for (int j = 1; j <= n; ++j) seen = seen || letters[j] == c;
    if (!seen) {
      ++n;
      letters[n] = c;
    }
  }
  count = static_cast<int16_t>(n);
}

}  // namespace

// The class limits are compared in single precision, the precision of the scale: a typed
// -9999.99 is the single -9999.990234375 and keeps its two decimals. A value whose text shows
// zero is shown as zero is, so that the text reads back to a value with the same text.
std::string ScaleLowText(float value) {
  int decimals = value < -9999.99f ? 0 : 2;
  if (value >= 0 && value < 10000000) decimals = DecimalsBySize(value);
  std::string text = ScaleText(value, decimals);
  return ShowsZero(value, text) ? ScaleLowText(0) : text;
}

std::string ScaleHighText(float value) {
  int decimals = value > 99999.99f ? 0 : 2;
  if (value > 0 && value < 10000000) decimals = DecimalsBySize(value);
  std::string text = ScaleText(value, decimals);
  return ShowsZero(value, text) ? ScaleHighText(0) : text;
}

void LoadCurrentChart(Program& p) {
  if (p.cycle.DataFileSwitched) p.builder.TitlesLoaded = false;
  BuildWorkFile(p.chart, p.buffers, p.builder, p.files, p.options.CurrentChart);
  for (int n = 1; n <= ChartsPerFile; ++n)
    if (!DirectoryHoldsChart(p.buffers, n)) p.cycle.ChartExists[n] = false;
  TakeDataXRange(p.options, p.chart);
}

void SaveCurrentChart(Program& p) {
  SaveChartHeader(p.chart, p.buffers, p.builder, p.files, p.options.CurrentChart, p.options.ChartListed);
}

void ShowScaleForm(Program& p) {
  bool builtNow = false;
  if (p.cycle.ChartFormFresh) {
    builtNow = true;
    if (!TakeChartUp(p)) return;
  }
  FillChartForm(p, builtNow);
}

void SetChartFormHelp(Program& p) {
  for (int item = FirstLetterItem; item <= LastLetterItem; ++item) p.forms.ItemHelp[item] = HelpWindow::PageLetters;
  for (int i = 1; i <= p.chart.CurveCount; ++i) {
    p.forms.ItemHelp[ChartItem::Low(i)] = HelpWindow::ScaleValues;
    p.forms.ItemHelp[ChartItem::High(i)] = HelpWindow::ScaleValues;
  }
}

void EditChartForm(Program& p, bool& batchToggle) {
  FormsState& f = p.forms;
  f.ExitKeyCount = 1;
  f.ExitKeys[1] = keys::F7;
  FormsContext forms(f, p.platform);
  if (p.options.BatchMode) {
    if (batchToggle)
      f.FormResultKey = keys::ESC;
    else
      EditForm(forms, f.FormResultKey, p.cycle.FormAutoEnter);
    batchToggle = !batchToggle;
  } else {
    if (p.cycle.CycleCount > 2) p.cycle.FormAutoEnter = false;
    EditForm(forms, f.FormResultKey, p.cycle.FormAutoEnter);
  }
}

void CheckChartForm(Program& p) {
  p.cycle.FormValid = true;
  TakeTitles(p);
  ClearChartFormMarks(p);
  SetChartFormHelp(p);
  TakeScales(p);
  TakePageLetters(p, 1, p.chart.PageLetters1, p.chart.PageCount1);
  TakePageLetters(p, 2, p.chart.PageLetters2, p.chart.PageCount2);
  if (!p.cycle.FormValid) {
    p.forms.StatusMessage = StatusText::InvalidEntries;
    p.forms.StatusDirty = true;
  }
}

}  // namespace cv
