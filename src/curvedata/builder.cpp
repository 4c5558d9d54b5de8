// The work-file builder: loads the current chart of the curve data file into the chart state and
// its curves into the work file (Load), or saves the editable part of the chart state into the
// chart's header and the chart-list marks into the directory (Save).
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "curvedata/curvedata.h"
#include "curvedata/record_io.h"
#include "platform/numbers.h"

namespace cv {
namespace {

// From the largest single, so that the range is the data's whatever its values.
constexpr float StartXLow = LargestSingle;
constexpr float StartXHigh = -LargestSingle;

std::string ChartWhat(int chart, const std::string& field) {
  return "chart " + std::to_string(chart) + " " + field;
}

// The header of chart `chart` lies at record h of the file; a file that ends before the header or
// before the chart's last curve stops the program rather than reading another chart's records
// in their place.
void CheckChartRecords(Program& p, int chart, int h) {
  RecordFile& file = p.files.DataFile;
  ChartHeader header{p.buffers.HeaderBuffer};
  int curves = header.curveCount();
  if (curves < 0 || curves > CurvesPerChart)
    CurveFileFault(file, chart, "curveCount " + std::to_string(curves) + " outside 0..10");
  if (header.pointCount() < 0)
    CurveFileFault(file, chart, "pointCount " + std::to_string(header.pointCount()) + " is negative");
  long last = static_cast<long>(h) + curves;
  long records = file.RecordCount();
  if (last >= records)
    RunError(DiskReadError, file.name() + ": " + ChartWhat(chart, "firstRecord") + " " + std::to_string(h) +
                                " and curveCount " + std::to_string(curves) + " reach record " +
                                std::to_string(last) + " past the end of the file (" +
                                std::to_string(records) + " records)");
}

struct PageLetters {
  FixedText<LettersPerPage> letters;
  int16_t count = 0;
};

// One page's letters as a header holds them, packed to the front; nothing when a slot holds
// anything but a blank or the letter of one of the chart's curves, or a letter comes twice.
std::optional<PageLetters> StoredPageLetters(const FixedText<LettersPerPage>& stored, int curveCount) {
  PageLetters page;
  for (int k = 1; k <= LettersPerPage; ++k) {
    char letter = stored[k];
    if (letter == ' ') continue;
    if (letter < 'A' || letter - 'A' >= curveCount) return std::nullopt;
    for (int j = 1; j <= page.count; ++j)
      if (page.letters[j] == letter) return std::nullopt;
    page.letters[++page.count] = letter;
  }
  return page;
}

// The page's letters in use, blanks behind them.
FixedText<LettersPerPage> LettersInUse(const FixedText<LettersPerPage>& letters, int count) {
  FixedText<LettersPerPage> used;
  for (int k = 1; k <= std::clamp(count, 0, LettersPerPage); ++k) used[k] = letters[k];
  return used;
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

// The x range of the options form follows the data while the user left it at its defaults or
// as the last load wrote it; a chart without points has no range to give. The texts are the
// data's ends rounded outward, so that the range they read as holds every point, from below
// to; where 5 characters hold no such pair the data's own range is drawn and the texts show
// what they can.
void TakeDataXRange(Program& p) {
  Options& o = p.options;
  const bool defaults = o.XFromText == " 0.00" && o.XToText == "99.99";
  if (!(defaults || o.XRangeFromData) || p.chart.ChartPointCount < 1) return;
  const float low = p.chart.DataXLow, high = p.chart.DataXHigh;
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

// Each chart shows its own titles, except a line the user typed since the file was opened.
void TakeFileTitle(FixedText<TitleLength>& title, const FixedText<TitleLength>& fromFile, bool typed) {
  if (!typed) title = fromFile;
}

void LoadChart(Program& p) {
  ChartDefinition& c = p.chart;
  RecordFile& file = p.files.DataFile;
  ChartDirectory directory{p.buffers.DirectoryBuffer};
  ChartHeader header{p.buffers.HeaderBuffer};
  AbscissaRecord abscissa{p.buffers.AbscissaBuffer};
  const int chart = p.options.CurrentChart;

  c.DataXLow = StartXLow;
  c.DataXHigh = StartXHigh;
  if (p.cycle.DataFileSwitched) p.builder.TitlesLoaded = false;
  if (!p.builder.TitlesLoaded) {
    p.builder.Title1Typed = false;
    p.builder.Title2Typed = false;
  }
  TakeFileTitle(c.ChartTitle1, FixedText<TitleLength>(), p.builder.Title1Typed);
  TakeFileTitle(c.ChartTitle2, FixedText<TitleLength>(), p.builder.Title2Typed);
  for (int i = 1; i <= CurvesPerChart; ++i) {
    c.CurveLabels[i] = Blanks(33);
    c.CurveNames[i] = Blanks(CurveNameLength);
  }

  ReadRequiredRecord(file, DirectoryRecord, p.buffers.DirectoryBuffer, "chart directory");
  for (int n = 1; n <= ChartsPerFile; ++n)
    if (directory.firstRecord(n) < 1) p.cycle.ChartExists[n] = false;

  p.builder.CurrentRecord = directory.firstRecord(chart);
  p.builder.LettersReset = false;
  const int h = p.builder.CurrentRecord;
  if (h < 1) {
    // An absent chart: the caller tests ChartExists and shows nothing of it.
    c.ChartPointCount = 0;
    c.CurveCount = 0;
    return;
  }
  ReadRequiredRecord(file, AbscissaRecordNumber, p.buffers.AbscissaBuffer, "x values");
  ReadRequiredRecord(file, h, p.buffers.HeaderBuffer, ChartWhat(chart, "firstRecord"));
  CheckChartRecords(p, chart, h);

  TakeFileTitle(c.ChartTitle1, header.title1(), p.builder.Title1Typed);
  TakeFileTitle(c.ChartTitle2, header.title2(), p.builder.Title2Typed);
  c.ChartPointCount = std::min<int16_t>(header.pointCount(), CellsPerRecord);
  c.CurveCount = header.curveCount();
  p.builder.HeaderLetters1 = header.curveLetters1();
  p.builder.HeaderLetters2 = header.curveLetters2();
  if (!p.builder.TitlesLoaded) {
    TakeChartLetters(p);
    p.builder.TitlesLoaded = true;
  }

  for (int j = 1; j <= c.ChartPointCount; ++j) {
    float x = abscissa.x(j);
    c.XValues[j] = x;
    if (x < c.DataXLow) c.DataXLow = x;
    if (x > c.DataXHigh) c.DataXHigh = x;
  }
  TakeDataXRange(p);

  for (int i = 1; i <= c.CurveCount; ++i) {
    FixedText<CurveNameLength> name = header.curveName(i);
    c.CurveLabels[i] = name.view().substr(0, 33);
    c.CurveNames[i] = name;
    c.ScaleLow[i] = header.scaleLow(i);
    c.ScaleHigh[i] = header.scaleHigh(i);
  }
  if (c.CurveCount < 1) return;

  OrdinateRecord curve{p.buffers.CurveBuffer};
  for (int i = 1; i <= c.CurveCount; ++i) {
    p.builder.CurrentRecord = static_cast<int16_t>(p.builder.CurrentRecord + 1);
    ReadRequiredRecord(file, p.builder.CurrentRecord, p.buffers.CurveBuffer,
                       ChartWhat(chart, "curve " + std::to_string(i)));
    // Cells of the work buffer beyond the point count keep what they held.
    for (int j = 1; j <= c.ChartPointCount; ++j) SetRecordCell(p.buffers.WorkBuffer, j, curve.y(j));
    WriteCurveRecord(p.files.WorkFile, i, p.buffers.WorkBuffer);
  }
}

void SaveHeader(Program& p) {
  ChartDefinition& c = p.chart;
  RecordFile& file = p.files.DataFile;
  ChartDirectory directory{p.buffers.DirectoryBuffer};
  ChartHeader header{p.buffers.HeaderBuffer};
  const int chart = p.options.CurrentChart;

  ReadRequiredRecord(file, DirectoryRecord, p.buffers.DirectoryBuffer, "chart directory");
  const int h = directory.firstRecord(chart);
  // The header is read before anything is written, so that a file too short for its directory
  // gets neither a new directory nor a header made of another record's bytes.
  if (h >= 1) ReadRequiredRecord(file, h, p.buffers.HeaderBuffer, ChartWhat(chart, "firstRecord"));

  // Both records are given their room first: a disk without it stops the save before either
  // is written, rather than after the directory and part of the header.
  file.ReserveRecords(DirectoryRecord, 1);
  if (h >= 1) file.ReserveRecords(h, 1);
  for (int n = 1; n <= ChartsPerFile; ++n) directory.setChartMark(n, p.options.ChartListed[n] ? 1 : 0);
  WriteCurveRecord(file, DirectoryRecord, p.buffers.DirectoryBuffer);

  p.builder.CurrentRecord = static_cast<int16_t>(h);
  if (h < 1) return;
  header.setTitle1(c.ChartTitle1);
  header.setTitle2(c.ChartTitle2);
  for (int i = 1; i <= c.CurveCount; ++i) {
    header.setScaleLow(i, c.ScaleLow[i]);
    header.setScaleHigh(i, c.ScaleHigh[i]);
  }
  // The letters in use only: those the page's packing left behind its count would read back as
  // repeats.
  header.setCurveLetters1(LettersInUse(c.PageLetters1, c.PageCount1));
  header.setCurveLetters2(LettersInUse(c.PageLetters2, c.PageCount2));
  WriteCurveRecord(file, h, p.buffers.HeaderBuffer);
}

// The counts of the default letters: the chart's first five curves on page 1, the others on 2.
void CountLettersByCurves(ChartDefinition& c) {
  c.PageCount1 = std::min<int16_t>(c.CurveCount, LettersPerPage);
  c.PageCount2 = static_cast<int16_t>(std::max(c.CurveCount - LettersPerPage, 0));
}

}  // namespace

void TakeChartLetters(Program& p) {
  ChartDefinition& c = p.chart;
  auto page1 = StoredPageLetters(p.builder.HeaderLetters1, c.CurveCount);
  auto page2 = StoredPageLetters(p.builder.HeaderLetters2, c.CurveCount);
  if (page1 && page2 && page1->count + page2->count > 0) {
    c.PageLetters1 = page1->letters;
    c.PageCount1 = page1->count;
    c.PageLetters2 = page2->letters;
    c.PageCount2 = page2->count;
    return;
  }
  c.PageLetters1 = "ABCDE";
  c.PageLetters2 = "FGHIJ";
  CountLettersByCurves(c);
}

void RunWorkFileBuilder(Program& p, BuilderMode mode) {
  if (mode == BuilderMode::Load)
    LoadChart(p);
  else if (mode == BuilderMode::Save)
    SaveHeader(p);
}

}  // namespace cv
