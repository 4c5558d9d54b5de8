// The scale form: takes a chart up (loads it and builds the work file) and fills the chart form
// (screen 1) with titles, 8-character scale texts, curve labels and page letters.
#include <cmath>
#include <string>
#include <string_view>

#include "curvedata/curvedata.h"
#include "forms/forms.h"
#include "platform/numbers.h"

namespace cv {
namespace {

constexpr int ScaleTextWidth = 8;
constexpr int LabelWidth = 33;
constexpr uint8_t ChartFormScreen = 1;
constexpr uint8_t ChartFormStatus = 4;
constexpr uint8_t FirstLetterItem = 33;
constexpr int Page1FirstText = 23;  // texts 23..27 hold the letters of page 1
constexpr int Page2FirstText = 28;  // texts 28..32 those of page 2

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

// Writes `text` over characters 1.. of a value text, which keeps its length.
void OverwriteText(ShortString<80>& value, std::string_view text) {
  for (size_t k = 0; k < text.size() && static_cast<int>(k) < value.length(); ++k)
    value[static_cast<int>(k) + 1] = text[k];
}

// Loads the chart and builds the work file; returns whether the chart is present.
bool TakeChartUp(Program& p) {
  ChartDefinition& c = p.chart;
  p.files.WorkFile.Create(std::string(WorkFileName), CurveRecordSize);
  BuildWorkFile(p);
  p.files.WorkFile.Close();
  p.files.WorkFileWritten = true;
  if (!p.cycle.ChartExists[p.options.CurrentChart]) return false;

  if (c.CurveCount <= LettersPerPage) {
    c.PageCount1 = c.CurveCount;
    c.PageCount2 = 0;
  } else {
    c.PageCount1 = LettersPerPage;
    c.PageCount2 = static_cast<int16_t>(c.CurveCount - LettersPerPage);
  }
  c.ActiveCount = c.PageCount1;
  if ((p.cycle.ChartChanged || p.cycle.DataFileChanged) && !p.builder.LettersReset) {
    c.PageLetters1 = "ABCDE";
    c.PageLetters2 = "FGHIJ";
  }
  p.cycle.ChartFormFresh = false;
  return true;
}

void FillChartForm(Program& p, bool builtNow) {
  ChartDefinition& c = p.chart;
  FormsState& f = p.forms;
  ResetFormState(p);
  OverwriteText(f.TextValue[1], c.ChartTitle1.view());
  OverwriteText(f.TextValue[2], c.ChartTitle2.view());
  for (int i = 1; i <= c.CurveCount; ++i) {
    OverwriteText(f.TextValue[2 * i + 1], ScaleLowText(c.ScaleLow[i]));
    OverwriteText(f.TextValue[2 * i + 2], ScaleHighText(c.ScaleHigh[i]));
    OverwriteText(f.LabelText[i], c.CurveLabels[i].view().substr(0, LabelWidth));
  }
  for (int i = 1; i <= c.PageCount1; ++i) f.TextValue[Page1FirstText - 1 + i][1] = c.PageLetters1[i];
  for (int i = 1; i <= c.PageCount2; ++i) f.TextValue[Page2FirstText - 1 + i][1] = c.PageLetters2[i];

  f.ScreenNumber = ChartFormScreen;
  f.GeneralHelpWindow = 0;
  f.ScreenPending = true;
  f.StatusMessage = ChartFormStatus;
  f.StatusDirty = true;
  if (!builtNow) f.CurrentItem = FirstLetterItem;
  if (p.cycle.CycleCount > 2 || p.cycle.DataFileSwitched) PaintForm(p);
  // The scale fields of curves the chart does not have become display items.
  for (int i = c.CurveCount + 1; i <= CurvesPerChart; ++i) {
    f.ItemKind[3 * i] = '#';
    f.ItemKind[3 * i + 1] = '#';
  }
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

void ShowScaleForm(Program& p) {
  bool builtNow = false;
  if (p.cycle.ChartFormFresh) {
    builtNow = true;
    if (!TakeChartUp(p)) return;
  }
  FillChartForm(p, builtNow);
}

}  // namespace cv
