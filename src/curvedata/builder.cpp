// The work-file builder: loads a chart of the curve data file into the chart state and
// its curves into the work file (Load), or saves the editable part of the chart state into the
// chart's header and the chart-list marks into the directory (Save).
#include <algorithm>
#include <optional>
#include <string>

#include "curvedata/curvedata.h"
#include "curvedata/record_io.h"
#include "platform/system/run_error.h"
#include "platform/values/numbers.h"

namespace cv {
namespace {

// From the largest single, so that the range is the data's whatever its values.
constexpr float StartXLow = LargestSingle;
constexpr float StartXHigh = -LargestSingle;

std::string ChartWhat(int chart, const std::string& field) { return "chart " + std::to_string(chart) + " " + field; }

// The header of chart `chart` lies at record h of the file; a file that ends before the header or
// before the chart's last curve stops the program rather than reading another chart's records
// in their place.
void CheckChartRecords(RecordFile& file, CurveRecord& headerRecord, int chart, int h) {
  ChartHeader header{headerRecord};
  int curves = header.curveCount();
  if (curves < 0 || curves > CurvesPerChart)
    CurveFileFault(file, chart, "curveCount " + std::to_string(curves) + " outside 0..10");
  if (header.pointCount() < 0)
    CurveFileFault(file, chart, "pointCount " + std::to_string(header.pointCount()) + " is negative");
  long last = static_cast<long>(h) + curves;
  long records = file.RecordCount();
  if (last >= records)
    RunError(DiskReadError, file.name() + ": " + ChartWhat(chart, "firstRecord") + " " + std::to_string(h) +
                                " and curveCount " + std::to_string(curves) + " reach record " + std::to_string(last) +
                                " past the end of the file (" + std::to_string(records) + " records)");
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

// Each chart shows its own titles, except a line the user typed since the file was opened.
void TakeFileTitle(FixedText<TitleLength>& title, const FixedText<TitleLength>& fromFile, bool typed) {
  if (!typed) title = fromFile;
}

// The counts of the default letters: the chart's first five curves on page 1, the others on 2.
void CountLettersByCurves(ChartDefinition& c) {
  c.PageCount1 = std::min<int16_t>(c.CurveCount, LettersPerPage);
  c.PageCount2 = static_cast<int16_t>(std::max(c.CurveCount - LettersPerPage, 0));
}

}  // namespace

void BuildWorkFile(ChartDefinition& c, RecordBuffers& buffers, BuilderState& builder, CurveFiles& files, int chart) {
  RecordFile& file = files.DataFile;
  ChartDirectory directory{buffers.DirectoryBuffer};
  ChartHeader header{buffers.HeaderBuffer};
  AbscissaRecord abscissa{buffers.AbscissaBuffer};

  c.DataXLow = StartXLow;
  c.DataXHigh = StartXHigh;
  if (!builder.TitlesLoaded) {
    builder.Title1Typed = false;
    builder.Title2Typed = false;
  }
  TakeFileTitle(c.ChartTitle1, FixedText<TitleLength>(), builder.Title1Typed);
  TakeFileTitle(c.ChartTitle2, FixedText<TitleLength>(), builder.Title2Typed);
  for (int i = 1; i <= CurvesPerChart; ++i) {
    c.CurveLabels[i] = Blanks(33);
    c.CurveNames[i] = Blanks(CurveNameLength);
  }

  ReadRequiredRecord(file, DirectoryRecord, buffers.DirectoryBuffer, "chart directory");
  builder.CurrentRecord = directory.firstRecord(chart);
  builder.LettersReset = false;
  const int h = builder.CurrentRecord;
  if (h < 1) {
    // An absent chart: the caller tests DirectoryHoldsChart and shows nothing of it.
    c.ChartPointCount = 0;
    c.CurveCount = 0;
    return;
  }
  ReadRequiredRecord(file, AbscissaRecordNumber, buffers.AbscissaBuffer, "x values");
  ReadRequiredRecord(file, h, buffers.HeaderBuffer, ChartWhat(chart, "firstRecord"));
  CheckChartRecords(file, buffers.HeaderBuffer, chart, h);

  TakeFileTitle(c.ChartTitle1, header.title1(), builder.Title1Typed);
  TakeFileTitle(c.ChartTitle2, header.title2(), builder.Title2Typed);
  c.ChartPointCount = std::min<int16_t>(header.pointCount(), CellsPerRecord);
  c.CurveCount = header.curveCount();
  builder.HeaderLetters1 = header.curveLetters1();
  builder.HeaderLetters2 = header.curveLetters2();
  if (!builder.TitlesLoaded) {
    TakeChartLetters(c, builder);
    builder.TitlesLoaded = true;
  }

  for (int j = 1; j <= c.ChartPointCount; ++j) {
    float x = abscissa.x(j);
    c.XValues[j] = x;
    if (x < c.DataXLow) c.DataXLow = x;
    if (x > c.DataXHigh) c.DataXHigh = x;
  }

  for (int i = 1; i <= c.CurveCount; ++i) {
    FixedText<CurveNameLength> name = header.curveName(i);
    c.CurveLabels[i] = name.view().substr(0, 33);
    c.CurveNames[i] = name;
    c.ScaleLow[i] = header.scaleLow(i);
    c.ScaleHigh[i] = header.scaleHigh(i);
  }
  if (c.CurveCount < 1) return;

  OrdinateRecord curve{buffers.CurveBuffer};
  for (int i = 1; i <= c.CurveCount; ++i) {
    builder.CurrentRecord = static_cast<int16_t>(builder.CurrentRecord + 1);
    ReadRequiredRecord(file, builder.CurrentRecord, buffers.CurveBuffer,
                       ChartWhat(chart, "curve " + std::to_string(i)));
    // Cells of the work buffer beyond the point count keep what they held.
    for (int j = 1; j <= c.ChartPointCount; ++j) SetRecordCell(buffers.WorkBuffer, j, curve.y(j));
    WriteCurveRecord(files.WorkFile, i, buffers.WorkBuffer);
  }
}

bool DirectoryHoldsChart(RecordBuffers& buffers, int n) {
  return ChartDirectory{buffers.DirectoryBuffer}.firstRecord(n) >= 1;
}

void SaveChartHeader(const ChartDefinition& c, RecordBuffers& buffers, BuilderState& builder, CurveFiles& files,
                     int chart, const Table<bool, 1, ChartsPerFile>& listed) {
  RecordFile& file = files.DataFile;
  ChartDirectory directory{buffers.DirectoryBuffer};
  ChartHeader header{buffers.HeaderBuffer};

  ReadRequiredRecord(file, DirectoryRecord, buffers.DirectoryBuffer, "chart directory");
  const int h = directory.firstRecord(chart);
  // The header is read before anything is written, so that a file too short for its directory
  // gets neither a new directory nor a header made of another record's bytes.
  if (h >= 1) ReadRequiredRecord(file, h, buffers.HeaderBuffer, ChartWhat(chart, "firstRecord"));

  // Both records are given their room first: a disk without it stops the save before either
  // is written, rather than after the directory and part of the header.
  file.ReserveRecords(DirectoryRecord, 1);
  if (h >= 1) file.ReserveRecords(h, 1);
  for (int n = 1; n <= ChartsPerFile; ++n) directory.setChartMark(n, listed[n] ? 1 : 0);
  WriteCurveRecord(file, DirectoryRecord, buffers.DirectoryBuffer);

  builder.CurrentRecord = static_cast<int16_t>(h);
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
  WriteCurveRecord(file, h, buffers.HeaderBuffer);
}

void TakeChartLetters(ChartDefinition& c, const BuilderState& builder) {
  auto page1 = StoredPageLetters(builder.HeaderLetters1, c.CurveCount);
  auto page2 = StoredPageLetters(builder.HeaderLetters2, c.CurveCount);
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

void RunWorkFileBuilder(ChartDefinition& c, RecordBuffers& buffers, BuilderState& builder, CurveFiles& files, int chart,
                        const Table<bool, 1, ChartsPerFile>& listed, BuilderMode mode) {
  if (mode == BuilderMode::Load)
    BuildWorkFile(c, buffers, builder, files, chart);
  else if (mode == BuilderMode::Save)
    SaveChartHeader(c, buffers, builder, files, chart, listed);
}

}  // namespace cv
