// The chart processing cycle: the chart form with titles, scales and page letters, then the
// preview (ENTER) or the save of the chart header (F7), until ESC.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "control/chart_form.h"

#include "control/control.h"
#include "curvedata/curvedata.h"
#include "display/display.h"
#include "forms/forms.h"

namespace cv {
namespace {

constexpr uint8_t InvalidStatusMessage = 1;
constexpr int FirstPage1LetterItem = 33;  // page 1: items 33..37, texts 23..27
constexpr int FirstPage2LetterItem = 38;  // page 2: items 38..42, texts 28..32
constexpr int LastLetterItem = 42;
constexpr uint8_t LetterHelp = 2;
constexpr uint8_t ScaleHelp = 3;

int LowItem(int curve) { return 3 * curve; }
int HighItem(int curve) { return 3 * curve + 1; }
int LowText(int curve) { return 2 * curve + 1; }
int HighText(int curve) { return 2 * curve + 2; }

void SetChartFormHelp(Program& p) {
  for (int item = FirstPage1LetterItem; item <= LastLetterItem; ++item) p.forms.ItemHelp[item] = LetterHelp;
  for (int i = 1; i <= p.chart.CurveCount; ++i) {
    p.forms.ItemHelp[LowItem(i)] = ScaleHelp;
    p.forms.ItemHelp[HighItem(i)] = ScaleHelp;
  }
}

void ClearChartFormMarks(Program& p) {
  for (int item = FirstPage1LetterItem; item <= LastLetterItem; ++item) p.forms.ItemInvalid[item] = false;
  for (int i = 1; i <= p.chart.CurveCount; ++i) {
    p.forms.ItemInvalid[LowItem(i)] = false;
    p.forms.ItemInvalid[HighItem(i)] = false;
  }
}

void MarkInvalid(Program& p, int item) {
  p.forms.ItemInvalid[item] = true;
  p.cycle.FormValid = false;
}

// Runs the chart form once; in batch mode every second run stands for ESC.
void EditChartForm(Program& p, bool& batchToggle) {
  FormsState& f = p.forms;
  f.ExitKeyCount = 1;
  f.ExitKeys[1] = keys::F7;
  if (p.options.BatchMode) {
    if (batchToggle)
      f.FormResultKey = keys::ESC;
    else
      EditForm(p, f.FormResultKey, p.cycle.FormAutoEnter);
    batchToggle = !batchToggle;
  } else {
    if (p.cycle.CycleCount > 2) p.cycle.FormAutoEnter = false;
    EditForm(p, f.FormResultKey, p.cycle.FormAutoEnter);
  }
}

// A title line that differs from the one the form was filled with was typed by the user.
void TakeTitle(FixedText<55>& title, const ShortString<80>& text, bool& typed) {
  FixedText<55> taken = text.view().substr(0, 55);
  if (!(taken == title)) typed = true;
  title = taken;
}

void TakeTitles(Program& p) {
  TakeTitle(p.chart.ChartTitle1, p.forms.TextValue[1], p.builder.Title1Typed);
  TakeTitle(p.chart.ChartTitle2, p.forms.TextValue[2], p.builder.Title2Typed);
}

// A scale text of at most 8 characters; leading blanks are allowed.
std::optional<float> ScaleValue(ShortString<80>& text) {
  TrimRight(text, 8);
  return ParseSingle(text.view());
}

bool HoldsSameAsFirst(std::string_view text) { return text.substr(0, 8).find('=') != std::string_view::npos; }

// "=" in curve 2's low value gives curves 2 onwards the scale of curve 1.
void TakeScales(Program& p) {
  bool sameAsFirst = false;
  std::optional<float> low, high;
  for (int i = 1; i <= p.chart.CurveCount; ++i) {
    ShortString<80>& lowText = p.forms.TextValue[LowText(i)];
    if (i == 2 && HoldsSameAsFirst(lowText.view())) sameAsFirst = true;
    if (!sameAsFirst) {
      low = ScaleValue(lowText);
      if (!low) MarkInvalid(p, LowItem(i));
      high = ScaleValue(p.forms.TextValue[HighText(i)]);
      if (!high) MarkInvalid(p, HighItem(i));
    }
    if (!low || !high) continue;
    // A span beyond the single range would make every tick value of the axis infinite.
    if (*low > *high || !std::isfinite(*high - *low)) {
      MarkInvalid(p, LowItem(i));
      MarkInvalid(p, HighItem(i));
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
void TakePageLetters(Program& p, int firstText, int firstItem, FixedText<5>& letters, int16_t& count) {
  int n = 0;
  for (int k = 1; k <= 5; ++k) {
    char c = p.forms.TextValue[firstText + k - 1][1];
    letters[k] = c;
    if (c == ' ') continue;
    if (!IsCurveLetter(c)) MarkInvalid(p, firstItem + k - 1);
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

void CheckChartForm(Program& p) {
  p.cycle.FormValid = true;
  TakeTitles(p);
  ClearChartFormMarks(p);
  SetChartFormHelp(p);
  TakeScales(p);
  TakePageLetters(p, 23, FirstPage1LetterItem, p.chart.PageLetters1, p.chart.PageCount1);
  TakePageLetters(p, 28, FirstPage2LetterItem, p.chart.PageLetters2, p.chart.PageCount2);
  if (!p.cycle.FormValid) {
    p.forms.StatusMessage = InvalidStatusMessage;
    p.forms.StatusDirty = true;
  }
}

void ChartProcessingCycle(Program& p) {
  CycleState& c = p.cycle;
  bool batchToggle = false;
  for (;;) {
    ShowScaleForm(p);
    // The priming pass after a data file was opened loads the chart's directory data only.
    // A chart the file turns out not to hold is never edited: after a switch of data files the
    // options form took every chart as present, and it is the options form that now refuses it.
    if (c.SkipChartOnce || !c.ChartExists[p.options.CurrentChart]) {
      c.SkipChartOnce = false;
      return;
    }
    c.FormValid = false;
    SetChartFormHelp(p);
    while (!c.FormValid) {
      EditChartForm(p, batchToggle);
      if (p.forms.FormResultKey == keys::ESC) return;
      CheckChartForm(p);
      // A refused form is never accepted by itself again: it would be refused again for ever.
      // In batch mode the next attempt stands for ESC and the chart is skipped.
      if (!c.FormValid) c.FormAutoEnter = false;
    }
    if (p.forms.FormResultKey == keys::F7) {
      SaveChartHeader(p);
      p.platform.Feedback("chart " + std::to_string(p.options.CurrentChart) + " saved to " + p.files.DataFile.name());
    } else
      ChartPreview(p);
  }
}

}  // namespace cv
