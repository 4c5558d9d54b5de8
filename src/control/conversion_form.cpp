// The conversion form (screen 3): offering the names of the last conversion, editing and
// checking the entries of each pass, listing each chart's columns while the conversion writes
// it, and the notices the conversion gives on the status line.
#include "control/conversion_form.h"

#include <string>
#include <string_view>

#include "curvedata/conversion.h"
#include "curvedata/curvedata.h"
#include "forms/forms.h"
#include "layout/screens.h"

namespace cv {
namespace {

constexpr int FileNameLength = 32;

bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string_view FirstChars(const ShortString<80>& s, int n) { return s.view().substr(0, static_cast<size_t>(n)); }

void ShowInvalid(Program& p, int item, bool withMessage) {
  p.forms.ItemInvalid[item] = true;
  if (withMessage) {
    p.forms.StatusMessage = StatusText::InvalidEntries;
    p.forms.StatusDirty = true;
  }
}

ConversionNotices StatusLineNotices(Program& p) {
  return ConversionNotices{[&p](std::string_view text) {
                             FormsContext forms(p.forms, p.platform);
                             ShowNotice(forms, text);
                           },
                           StatusLineWidth, NoticeWidth};
}

void StartConversionForm(Program& p) {
  FormsState& f = p.forms;
  f.ScreenNumber = ConversionScreenNumber;
  f.ScreenPending = true;
  f.GeneralHelpWindow = 0;
  f.AllowedKeyCount = 0;
  ResetFormState(f);
  f.StatusMessage = StatusText::ConversionForm;
  f.StatusDirty = true;
  f.ItemHelp[ConversionItem::TextFile] = HelpWindow::FileName;
  f.ItemHelp[ConversionItem::DataFile] = HelpWindow::FileName;
  f.ItemHelp[ConversionItem::Mode] = HelpWindow::ConversionMode;
  f.ItemHelp[ConversionItem::Chart] = HelpWindow::ConversionChart;
  for (int a = 1; a <= CurvesPerChart; ++a) f.ItemHelp[ConversionItem::Column(a)] = HelpWindow::Columns;
  p.cycle.FormAutoEnter = false;
}

void EmptyColumnItems(Program& p) {
  for (int a = 1; a <= CurvesPerChart; ++a) p.forms.IntValue[ConversionInteger::Column(a)] = EmptyInteger;
}

void OfferPass(Program& p, const TextConversion& s) {
  FormsState& f = p.forms;
  OverwriteText(f.TextValue[ConversionText::TextFile], p.conversion.TextFileName.view().substr(0, FileNameLength));
  OverwriteText(f.TextValue[ConversionText::DataFile], p.options.DataFileName.view().substr(0, FileNameLength));
  f.IntValue[ConversionInteger::Chart] = static_cast<int16_t>(s.lastChart + 1);
  f.TextValue[ConversionText::Mode] = std::string("S") + Blanks(79);
  EmptyColumnItems(p);
  FormsContext forms(p.forms, p.platform);
  PaintForm(forms);
  f.StatusMessage = StatusText::ConversionForm;
  f.StatusDirty = true;
}

void CheckTextFile(Program& p, TextConversion& s, bool& valid) {
  if (s.textOpen) return;
  p.conversion.TextFileName = FirstChars(p.forms.TextValue[ConversionText::TextFile], FileNameLength);
  std::string name(p.conversion.TextFileName.view());
  if (AllBlank(name)) {
    ShowInvalid(p, ConversionItem::TextFile, false);
    valid = false;
  } else if (!OpenTextFile(s, name)) {
    ShowInvalid(p, ConversionItem::TextFile, true);
    valid = false;
  }
}

// The conversion writes the file named in item 2: a curve data file left open by an earlier
// conversion is closed first rather than written over. The file is created only once the text
// file is open.
void CheckDataFile(Program& p, TextConversion& s, bool& valid) {
  if (s.dataFileCreated) return;
  CloseDataFile(p.files);
  p.options.DataFileName = FirstChars(p.forms.TextValue[ConversionText::DataFile], FileNameLength);
  std::string name(p.options.DataFileName.view());
  if (AllBlank(name)) {
    ShowInvalid(p, ConversionItem::DataFile, false);
    valid = false;
  } else if (!s.textOpen) {
    valid = false;
  } else if (!CreateDataFile(s, p.files, name)) {
    ShowInvalid(p, ConversionItem::DataFile, true);
    valid = false;
  }
}

void TakeListedColumns(Program& p, TextConversion& s) {
  Table<int, 1, CurvesPerChart> listed;
  for (int a = 1; a <= CurvesPerChart; ++a) listed[a] = p.forms.IntValue[ConversionInteger::Column(a)];
  ConvertListedColumns(s, p.forms.IntValue[ConversionInteger::Chart], listed);
}

bool ValidatePass(Program& p, TextConversion& s) {
  FormsState& f = p.forms;
  f.ItemInvalid.fill(false);
  bool valid = true;
  CheckTextFile(p, s, valid);
  CheckDataFile(p, s, valid);
  const ShortString<80>& mode = f.TextValue[ConversionText::Mode];
  char answer = mode.length() > 0 ? mode[1] : ' ';
  if (answer != 'S' && answer != 'N') {
    ShowInvalid(p, ConversionItem::Mode, true);
    valid = false;
  } else if (answer == 'S') {
    if (s.textOpen && s.dataFileCreated) {
      ConvertAutomatically(s);
      p.cycle.FormAutoEnter = true;
    }
  } else {
    TakeListedColumns(p, s);
    if (s.chart < 1 || s.chart > ChartsPerFile) {
      ShowInvalid(p, ConversionItem::Chart, true);
      valid = false;
    }
  }
  return valid;
}

// Edits the form until its values pass the checks; false when the user pressed ESC.
bool AcceptPass(Program& p, TextConversion& s) {
  for (;;) {
    FormsContext forms(p.forms, p.platform);
    EditForm(forms, p.forms.FormResultKey, p.cycle.FormAutoEnter);
    if (p.forms.FormResultKey == keys::ESC) return false;
    if (ValidatePass(p, s)) return true;
  }
}

// The form shows the chart's columns while its records are written. A front-end shows the
// screen only when the program looks for a key, so one painting a chart is all it ever shows of
// it, and all the report of a failed write leaves on the screen.
void ShowChartColumns(Program& p, const TextConversion& s) {
  for (int a = 1; a <= s.curveCount; ++a)
    p.forms.IntValue[ConversionInteger::Column(a)] = static_cast<int16_t>(s.columns[a]);
  FormsContext forms(p.forms, p.platform);
  PaintForm(forms);
}

void ConvertChart(Program& p, TextConversion& s, const ConversionNotices& notices) {
  TakeTextFile(s, p.buffers, p.files, notices);
  EmptyColumnItems(p);
  if (!s.automatic) p.forms.CurrentItem = ConversionItem::Column(1);
  MakeChart(s);
  ShowChartColumns(p, s);
  WriteChart(s, p.files);
}

// ESC: a file the conversion wrote is forgotten by the options form too.
void EndByEscape(Program& p, TextConversion& s, const ConversionNotices& notices) {
  const bool created = s.dataFileCreated;
  EndConversionByEscape(s, p.buffers, p.files, notices);
  if (created) p.options.DataFileName = Blanks(FileNameLength);
}

void RunConversion(Program& p) {
  TextConversion s;
  s.encoding = p.platform.textEncoding;
  const ConversionNotices notices = StatusLineNotices(p);
  StartConversionForm(p);
  for (;;) {
    OfferPass(p, s);
    if (!AcceptPass(p, s)) return EndByEscape(p, s, notices);
    if (PastLastChart(s)) return EndConversion(s, p.buffers, p.files, notices);
    ConvertChart(p, s, notices);
    if (ConversionDone(s)) return EndConversion(s, p.buffers, p.files, notices);
  }
}

}  // namespace

void ConvertTextFile(Program& p) {
  try {
    RunConversion(p);
  } catch (...) {
    DropConversion(p.files);
    throw;
  }
}

}  // namespace cv
