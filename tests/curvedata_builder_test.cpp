// The work-file builder: loading a chart into the chart state and the work file (Load), saving
// titles, scales, letters and chart-list marks into the curve data file (Save).
#include <gtest/gtest.h>

#include <filesystem>

#include "control/chart_form.h"
#include "curvedata/curvedata.h"
#include "curvedata/record.h"
#include "support/curvedata_bytes.h"
#include "support/expect_error.h"
#include "support/harness.h"

namespace cv::test {
namespace {

// Gives each test a fresh harness and program, with shorthands to put a data file in place, load a
// chart from it and read it back.
class CurveDataBuilder : public ::testing::Test {
 protected:
  Harness h;
  // Must be declared after h: members are initialised in the order of their declaration, and this
  // reference comes from h.
  Program& p = h.program();

  // Every chart starts as present, so a flag found false after a load was cleared by that load.
  CurveDataBuilder() { p.cycle.ChartExists.fill(true); }

  void UseFile(const std::string& bytes) {
    h.WriteFile("CHARTS.CVD", bytes);
    p.files.DataFile.Open("CHARTS.CVD", CurveRecordSize);
    p.files.DataFileOpen = true;
  }
  // Loads chart n as the scale form does: the work file created empty, closed afterwards.
  void Load(int n) {
    // If the load stops with an error, Close is not reached and the work file stays open; the
    // caller then has to close it.
    p.options.CurrentChart = static_cast<int16_t>(n);
    p.files.WorkFile.Create("CURVADOR.WRK", CurveRecordSize);
    LoadCurrentChart(p);
    p.files.WorkFile.Close();
  }
  std::string File() const { return h.ReadFile("CHARTS.CVD"); }
};

// Chart 1: two curves, three points; chart 3: one curve; chart 2 absent.
std::string TwoChartFile() {
  // Record 0 is the directory and record 1 the x values all charts share. Chart 1 has its header
  // at record 2 and curves at 3 and 4; chart 3 its header at 5 and curve at 6. The x values fall
  // from 5 to 3, so the lowest is not the first.
  return DirectoryBytes({{1, 2, 3, 1}, {3, 5, 2, 1}}) + CellsBytes({5, 4, 3}) +
         HeaderBytes("PRIMEIRO", "GRAFICO", 3, 2, {{"PRESSAO", 1, 9}, {"TEMPERATURA", -5, 50}}, "AB", "") +
         CellsBytes({1, 2, 9}) + CellsBytes({-5, 0, 50}) +
         HeaderBytes("TERCEIRO", "OUTRO", 3, 1, {{std::string(60, 'N'), 0, 1}}, "A", "") + CellsBytes({7, 8, 9});
}

TEST_F(CurveDataBuilder, LoadsTheChartIntoTheStateAndTheWorkFile) {
  UseFile(TwoChartFile());
  Load(1);
  const ChartDefinition& c = p.chart;
  EXPECT_EQ(c.ChartTitle1, FixedText<55>("PRIMEIRO"));
  EXPECT_EQ(c.ChartTitle2, FixedText<55>("GRAFICO"));
  EXPECT_EQ(c.ChartPointCount, 3);
  EXPECT_EQ(c.CurveCount, 2);
  // The state counts points and curves from 1: XValues[1] is the file's first cell.
  EXPECT_EQ(c.XValues[1], 5.0f);
  EXPECT_EQ(c.XValues[3], 3.0f);
  // Low and high come from a search over the values, not from the first and last point.
  EXPECT_EQ(c.DataXLow, 3.0f);
  EXPECT_EQ(c.DataXHigh, 5.0f);
  EXPECT_EQ(c.ScaleLow[2], -5.0f);
  EXPECT_EQ(c.ScaleHigh[1], 9.0f);
  EXPECT_EQ(c.CurveNames[2], FixedText<55>("TEMPERATURA"));
  // Labels are 33 characters wide: the 11 of the name and 22 blanks.
  EXPECT_EQ(c.CurveLabels[2], std::string("TEMPERATURA") + std::string(22, ' '));
  // The letters the chart's header holds, with their counts.
  EXPECT_EQ(c.PageLetters1, FixedText<5>("AB   "));
  EXPECT_EQ(c.PageLetters2, FixedText<5>("     "));
  EXPECT_EQ(c.PageCount1, 2);
  EXPECT_EQ(c.PageCount2, 0);
  EXPECT_TRUE(p.builder.TitlesLoaded);
  // The record of chart 1's second and last curve.
  EXPECT_EQ(p.builder.CurrentRecord, 4);
  // Loading chart 1 sets the flags of the other charts too, from the directory.
  EXPECT_FALSE(p.cycle.ChartExists[2]);
  EXPECT_TRUE(p.cycle.ChartExists[3]);
  // x range taken from the data while the options form had its defaults.
  EXPECT_EQ(p.options.XFrom, 3.0f);
  EXPECT_EQ(p.options.XTo, 5.0f);
  EXPECT_EQ(p.options.XFromText, " 3.00");
  EXPECT_EQ(p.options.XToText, " 5.00");

  std::string work = h.ReadFile("CURVADOR.WRK");
  ASSERT_EQ(work.size(), 3 * RecordBytes);  // record 0 a gap, then the two curves
  EXPECT_EQ(Diff(RecordOf(work, 1), CellsBytes({1, 2, 9})), "");
  EXPECT_EQ(Diff(RecordOf(work, 2), CellsBytes({-5, 0, 50})), "");
}

// Fills the work buffer with 42 before loading a chart of three points. Only the first 12 bytes of
// the written record, three singles of 4 bytes, come from the file; the cells from the fourth on
// still hold 42.
TEST_F(CurveDataBuilder, WorkBufferCellsBeyondThePointCountKeepTheirContents) {
  UseFile(TwoChartFile());
  for (int j = 1; j <= CellsPerRecord; ++j) SetRecordCell(p.buffers.WorkBuffer, j, 42.0f);
  Load(3);
  std::string expected = CellsBytes({7, 8, 9});
  for (size_t at = 12; at < RecordBytes; at += 4) PutSingle(expected, at, 42.0f);
  EXPECT_EQ(Diff(RecordOf(h.ReadFile("CURVADOR.WRK"), 1), expected), "");
  // The 60 letter name is cut twice: to 33 characters for the label and to 55 for the name.
  EXPECT_EQ(p.chart.CurveLabels[1], std::string(33, 'N'));
  EXPECT_EQ(p.chart.CurveNames[1], FixedText<55>(std::string(55, 'N')));
}

// Loads several charts in a row, because what a load replaces depends on the flags left by earlier
// loads and by the user: typed title lines, letters already taken, a switched data file.
TEST_F(CurveDataBuilder, EachChartBringsItsTitlesExceptALineTheUserTyped) {
  UseFile(TwoChartFile());
  Load(1);
  // Stands for an order the user chose; chart 3's header holds "A", so a fresh read of the letters
  // would show.
  p.chart.PageLetters1 = "BA   ";
  Load(3);
  EXPECT_EQ(p.chart.ChartTitle1, FixedText<55>("TERCEIRO"));
  EXPECT_EQ(p.chart.ChartTitle2, FixedText<55>("OUTRO"));
  // The letters come from the file once per opened file.
  EXPECT_EQ(p.chart.PageLetters1, FixedText<5>("BA   "));
  EXPECT_EQ(p.chart.CurveCount, 1);
  p.chart.ChartTitle1 = "EDITADO";
  // The flag protects the line, not the changed text: the second title has no flag and is replaced
  // by the next load.
  p.builder.Title1Typed = true;
  Load(1);
  EXPECT_EQ(p.chart.ChartTitle1, FixedText<55>("EDITADO"));
  EXPECT_EQ(p.chart.ChartTitle2, FixedText<55>("GRAFICO"));
  // Another data file brings its own titles, typed or not, and the chart's letters.
  p.cycle.DataFileSwitched = true;
  Load(3);
  EXPECT_EQ(p.chart.ChartTitle1, FixedText<55>("TERCEIRO"));
  // The switch also clears the typed flag, so later charts of the new file bring their own first
  // title again.
  EXPECT_FALSE(p.builder.Title1Typed);
  EXPECT_EQ(p.chart.PageLetters1, FixedText<5>("A    "));
}

// The letters a header holds come back when each names a curve of the chart once on its page;
// any other set gives the default letters, as many as the chart has curves.
TEST_F(CurveDataBuilder, StoredLettersComeBackWhenTheyNameTheChartsCurves) {
  // The letters as stored in the header, and the letters and counts per page expected after the
  // load.
  struct LetterCase {
    const char* what;
    int curves;
    std::string stored1, stored2;
    std::string letters1, letters2;
    int count1, count2;
  };
  // The default letters are the same ten for every chart; only the counts follow its curves. Page
  // 1 takes up to five and page 2 the rest, so 7 curves give 5 and 2, and 3 curves give 3 and 0.
  // One bad letter on either page discards both pages: with 6 curves, G names a seventh.
  const LetterCase cases[] = {
      {"saved order", 10, "JIHGF", "ABCDE", "JIHGF", "ABCDE", 5, 5},
      {"as the conversion writes them", 3, "ABC", "", "ABC  ", "     ", 3, 0},
      {"page 2 only", 3, "", "CBA", "     ", "CBA  ", 0, 3},
      {"one curve on both pages", 2, "B", "B", "B    ", "B    ", 1, 1},
      {"blanks between are closed up", 4, " D B", "", "DB   ", "     ", 2, 0},
      {"a repeat on a page", 10, "ABA", "FG", "ABCDE", "FGHIJ", 5, 5},
      {"beyond the curve count", 3, "ABD", "", "ABCDE", "FGHIJ", 3, 0},
      {"beyond on page 2", 6, "ABCDE", "G", "ABCDE", "FGHIJ", 5, 1},
      {"lower case", 3, "abc", "", "ABCDE", "FGHIJ", 3, 0},
      {"no letter at all", 7, "", "", "ABCDE", "FGHIJ", 5, 2},
      {"bytes of zero", 2, std::string(5, '\0'), std::string(5, '\0'), "ABCDE", "FGHIJ", 2, 0},
  };
  for (const LetterCase& c : cases) {
    std::string header = HeaderBytes("", "", 1, c.curves, {}, "", "");
    PutChars(header, Letters1Offset, c.stored1, LettersPerPage);
    PutChars(header, Letters2Offset, c.stored2, LettersPerPage);
    // The chart takes one record for its header and one for each curve.
    std::string file = DirectoryBytes({{1, 2, 1 + c.curves, 1}}) + CellsBytes({1}) + header;
    for (int i = 0; i < c.curves; ++i) file += CellsBytes({static_cast<float>(i)});
    if (p.files.DataFile.IsOpen()) p.files.DataFile.Close();
    UseFile(file);
    // Makes this load count as the first of its file; otherwise the letters of the case before
    // would stay.
    p.builder.TitlesLoaded = false;
    Load(1);
    EXPECT_EQ(p.chart.PageLetters1.str(), c.letters1) << c.what;
    EXPECT_EQ(p.chart.PageLetters2.str(), c.letters2) << c.what;
    EXPECT_EQ(p.chart.PageCount1, c.count1) << c.what;
    EXPECT_EQ(p.chart.PageCount2, c.count2) << c.what;
  }
}

// A header without curves is valid. Its x values are still read, and the single point is both low
// and high, but no record is written to the work file.
TEST_F(CurveDataBuilder, ChartOfNoCurvesLeavesTheWorkFileEmpty) {
  UseFile(DirectoryBytes({{1, 2, 1, 1}}) + CellsBytes({7}) + HeaderBytes("T", "", 1, 0, {}, "", ""));
  Load(1);
  EXPECT_EQ(p.chart.CurveCount, 0);
  EXPECT_EQ(p.chart.DataXLow, 7.0f);
  EXPECT_EQ(p.chart.DataXHigh, 7.0f);
  EXPECT_EQ(std::filesystem::file_size(h.dir() / "CURVADOR.WRK"), 0u);
}

// Once one text of the range differs from its default, the whole range is the user's, and the load
// leaves both numbers and both texts alone.
TEST_F(CurveDataBuilder, XRangeStartValuesAndTheUsersRange) {
  UseFile(DirectoryBytes({{1, 2, 1, 1}}) + CellsBytes({100000.0f, 123456.0f}) + HeaderBytes("", "", 2, 0, {}, "", ""));
  p.options.XToText = "10.00";
  // Differs from its text " 0.00", so a number recomputed from the text or the data would show.
  p.options.XFrom = 1.0f;
  Load(1);
  // The search starts from the largest single, so x values all above 99999.99 give their own low.
  EXPECT_EQ(p.chart.DataXLow, 100000.0f);
  EXPECT_EQ(p.chart.DataXHigh, 123456.0f);
  EXPECT_EQ(p.options.XFrom, 1.0f);
  EXPECT_EQ(p.options.XFromText, " 0.00");
  EXPECT_EQ(p.options.XToText, "10.00");
}

TEST_F(CurveDataBuilder, DefaultRangeTextsAreCutToFiveCharacters) {
  UseFile(DirectoryBytes({{1, 2, 1, 1}}) + CellsBytes({0.0f, 12.5f, 123.456f}) + HeaderBytes("", "", 3, 0, {}, "", ""));
  Load(1);
  EXPECT_EQ(p.options.XFromText, " 0.00");
  // 123.456 is "123.46" cut to its first 5 characters, which would leave the last point out:
  // the text is rounded up at its precision.
  EXPECT_EQ(p.options.XToText, "123.5");
  // The first load replaced the default texts, so they are put back below; only with both at their
  // defaults does the load take the range from the data.
  UseFile(DirectoryBytes({{1, 2, 1, 1}}) + CellsBytes({12.5f}) + HeaderBytes("", "", 1, 0, {}, "", ""));
  p.options.XFromText = " 0.00";
  p.options.XToText = "99.99";
  Load(1);
  // A single point: the last text goes one step beyond the first.
  EXPECT_EQ(p.options.XFromText, "12.50");
  EXPECT_EQ(p.options.XToText, "12.51");
}

// A record holds 1536 cells, 6144 bytes of 4 each. The header claims 2000 points, and the count is
// cut to what the record holds instead of stopping the load.
TEST_F(CurveDataBuilder, PointCountAbove1536LoadsAllCells) {
  std::string x = ZeroRecord(), y = ZeroRecord();
  for (size_t j = 0; j < 1536; ++j) PutSingle(x, 4 * j, static_cast<float>(j + 1)), PutSingle(y, 4 * j, -1.0f);
  UseFile(DirectoryBytes({{1, 2, 2, 1}}) + x + HeaderBytes("", "", 2000, 1, {{"Y", -1, -1}}, "A", "") + y);
  Load(1);
  EXPECT_EQ(p.chart.ChartPointCount, 1536);
  EXPECT_EQ(p.chart.XValues[1536], 1536.0f);
  EXPECT_EQ(p.chart.DataXHigh, 1536.0f);
  EXPECT_EQ(Diff(RecordOf(h.ReadFile("CURVADOR.WRK"), 1), y), "");
}

// Asking for a chart the directory does not hold is no error: the load clears its flag and gives
// no curves.
TEST_F(CurveDataBuilder, AbsentChartLoadsNoCurves) {
  UseFile(TwoChartFile());
  Load(2);
  EXPECT_FALSE(p.cycle.ChartExists[2]);
  EXPECT_EQ(p.chart.CurveCount, 0);
  EXPECT_EQ(std::filesystem::file_size(h.dir() / "CURVADOR.WRK"), 0u);
}

// A damaged file, the chart to load from it, and the error code and field name the stop must
// report.
struct BrokenFile {
  const char* what;
  std::string bytes;
  int chart;
  int code;
  const char* field;
};

// Code 100 stands for a record the file is too short for, 201 for a count outside its range. In
// "curve past the end" the header at record 2 claims three curves, but the file ends after the
// first, at record 3.
TEST_F(CurveDataBuilder, FilesThatBreakTheFormatStopWithTheFileChartAndField) {
  const std::string dir = DirectoryBytes({{1, 2, 2, 1}});
  const std::string x = CellsBytes({1, 2});
  const BrokenFile cases[] = {
      {"header past the end", DirectoryBytes({{1, 9, 2, 1}}) + x, 1, 100, "firstRecord"},
      {"curve past the end", dir + x + HeaderBytes("", "", 2, 3, {}, "", "") + CellsBytes({1, 2}), 1, 100,
       "curveCount"},
      {"curve count 11", dir + x + HeaderBytes("", "", 2, 11, {}, "", ""), 1, 201, "curveCount"},
      {"curve count -1", dir + x + HeaderBytes("", "", 2, -1, {}, "", ""), 1, 201, "curveCount"},
      {"negative point count", dir + x + HeaderBytes("", "", -4, 0, {}, "", ""), 1, 201, "pointCount"},
      {"no x record", DirectoryBytes({{2, 1, 1, 1}}), 2, 100, "x values"},
      {"empty file", "", 1, 100, "directory"},
  };
  for (const BrokenFile& c : cases) {
    UseFile(c.bytes);
    auto stop = RunErrorOf([&] { Load(c.chart); });
    ASSERT_TRUE(stop.has_value()) << c.what;
    EXPECT_EQ(stop->code, c.code) << c.what;
    EXPECT_NE(stop->detail.find("CHARTS.CVD"), std::string::npos) << c.what << ": " << stop->detail;
    EXPECT_NE(stop->detail.find(c.field), std::string::npos) << c.what << ": " << stop->detail;
    // The directory and the x values belong to all charts, so an error there need not name one.
    bool namesChart = c.code == 201 || (std::string(c.field) != "directory" && std::string(c.field) != "x values");
    if (namesChart) {
      EXPECT_NE(stop->detail.find("chart " + std::to_string(c.chart)), std::string::npos)
          << c.what << ": " << stop->detail;
    }
    // The stop left Load before its Close, and the next case creates the same work file again.
    if (p.files.WorkFile.IsOpen()) p.files.WorkFile.Close();
  }
}

// Compares the whole file after a save with the original patched by hand, so that a stray write
// anywhere shows. Chart 1's header is at record 2 with five curves behind it, chart 2's at record
// 8.
TEST_F(CurveDataBuilder, SaveWritesOnlyTheNamedHeaderAndDirectoryBytes) {
  std::string original = DirectoryBytes({{1, 2, 6, 1}, {2, 8, 1, 1}}) + CellsBytes({1}) +
                         HeaderBytes("VELHO", "", 1, 5,
                                     {{"A", 1, 2}, {"B", 3, 4}, {"C", 5, 6}, {"D", 7, 8}, {"E", 9, 10}}, "ABCDE", "");
  // Bytes the format does not use must come back as they were.
  original[6144 + 6000] = 'x';
  // These marks lie in the directory behind the chart marks and in the unused part of chart 1's
  // header; the one above lies in the x record behind its only value.
  original[100] = 'y';
  original[2 * 6144 + 5000] = 'z';
  original += CellsBytes({1}) + CellsBytes({2}) + CellsBytes({3}) + CellsBytes({4}) + CellsBytes({5}) +
              HeaderBytes("OUTRO", "", 1, 0, {}, "", "");
  UseFile(original);
  p.options.CurrentChart = 1;
  p.chart.ChartTitle1 = "NOVO TITULO";
  p.chart.ChartTitle2 = "SEGUNDA";
  // One less than the file's five curves: the save must write four scales and leave the fifth, and
  // the header's own curve count, as they are.
  p.chart.CurveCount = 4;
  // All ten entries are set, so writing more than CurveCount of them would show.
  for (int i = 1; i <= 10; ++i) p.chart.ScaleLow[i] = -static_cast<float>(i), p.chart.ScaleHigh[i] = 100.0f * i;
  // Behind page 1's count the packing left a repeat: the header gets blanks there.
  p.chart.PageLetters1 = "DCD  ";
  p.chart.PageCount1 = 2;
  p.chart.PageLetters2 = "AB   ";
  p.chart.PageCount2 = 2;
  p.options.ChartListed.fill(false);
  p.options.ChartListed[2] = true;
  p.options.ChartListed[20] = true;
  SaveCurrentChart(p);

  std::string expected = original;
  for (size_t n = 0; n < 20; ++n) expected[80 + n] = 0;
  // The marks begin at byte 80 with chart 1, so charts 2 and 20 are bytes 81 and 99.
  expected[81] = 1, expected[99] = 1;
  size_t header = 2 * RecordBytes;
  PutChars(expected, header, "NOVO TITULO", 55);
  PutChars(expected, header + 55, "SEGUNDA", 55);
  for (size_t i = 0; i < 4; ++i) {
    PutSingle(expected, header + 114 + 4 * i, -static_cast<float>(i + 1));
    PutSingle(expected, header + 154 + 4 * i, 100.0f * static_cast<float>(i + 1));
  }
  // Page 1 keeps the two letters its count covers, "DC", and blanks after them; the five of page 2
  // follow directly.
  PutChars(expected, header + 744, "DC   AB   ", 10);
  EXPECT_EQ(Diff(File(), expected), "");
  // Entry 5 of the scales keeps 9 and 10.
  EXPECT_EQ(BitsAt(File(), header + 114 + 16), 0x41100000u);
}

// The chart-list marks belong to the whole file, so they are saved even when the current chart has
// no header to write to.
TEST_F(CurveDataBuilder, SaveOfAnAbsentChartWritesOnlyTheMarks) {
  UseFile(TwoChartFile());
  p.options.CurrentChart = 2;
  p.options.ChartListed.fill(true);
  SaveCurrentChart(p);
  std::string expected = TwoChartFile();
  for (size_t n = 0; n < 20; ++n) expected[80 + n] = 1;
  EXPECT_EQ(Diff(File(), expected), "");
}

// The directory puts chart 1's header at record 5, but the file ends after record 1. The save must
// stop before its first write, or the file would be left half changed.
TEST_F(CurveDataBuilder, SaveIntoAFileTooShortForItsDirectoryWritesNothing) {
  std::string bytes = DirectoryBytes({{1, 5, 2, 1}}) + CellsBytes({1});
  UseFile(bytes);
  p.options.CurrentChart = 1;
  auto stop = RunErrorOf([&] { SaveCurrentChart(p); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 100);
  EXPECT_NE(stop->detail.find("chart 1"), std::string::npos);
  EXPECT_EQ(Diff(File(), bytes), "");
}

// Opening the file read-only makes the write fail; the save has to pass that on as a stop instead
// of returning as if it had worked.
TEST_F(CurveDataBuilder, AFailedSaveIsReported) {
  h.WriteFile("CHARTS.CVD", TwoChartFile());
  p.files.DataFile.Open("CHARTS.CVD", CurveRecordSize, RecordFile::Mode::ReadOnly);
  p.options.CurrentChart = 1;
  auto stop = RunErrorOf([&] { SaveCurrentChart(p); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_NE(stop->code, 0);
  EXPECT_EQ(Diff(File(), TwoChartFile()), "");
}

// Neither an unknown letter nor a lower case one selects a mode. A curve count of 7 fits no chart
// of the file, so a load would change it, and a save would show in the file's bytes.
TEST_F(CurveDataBuilder, OtherModesDoNothing) {
  UseFile(TwoChartFile());
  p.chart.CurveCount = 7;
  RunWorkFileBuilder(p.chart, p.buffers, p.builder, p.files, p.options.CurrentChart, p.options.ChartListed,
                     static_cast<BuilderMode>('X'));
  RunWorkFileBuilder(p.chart, p.buffers, p.builder, p.files, p.options.CurrentChart, p.options.ChartListed,
                     static_cast<BuilderMode>('l'));
  EXPECT_EQ(p.chart.CurveCount, 7);
  EXPECT_EQ(Diff(File(), TwoChartFile()), "");
}

}  // namespace
}  // namespace cv::test
