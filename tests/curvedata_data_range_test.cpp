// Ranges taken from the data: the scales a conversion writes for each column, and the x range a
// loaded chart gives the options form. Both searches start from the largest single, so that the
// range is the data's whatever its values.
#include <gtest/gtest.h>

#include <limits>

#include "control/chart_form.h"
#include "curvedata/curvedata.h"
#include "support/curvedata_bytes.h"
#include "support/e2e.h"
#include "support/harness.h"

namespace cv::test {
namespace {

constexpr float Largest = std::numeric_limits<float>::max();

// Converts the text file automatically with the real program and returns the curve data file.
std::string ConvertAutomatically(E2eRun& run, const std::string& text) {
  run.WriteFile("DADOS.TXT", text);
  E2eResult r = run.Run("<F5>dados.txt<DOWN>saida.cvd<DOWN>S<ENTER><ESC>");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  return run.FileExists("SAIDA.CVD") ? run.ReadFile("SAIDA.CVD") : std::string();
}

TEST(CurveDataRange, ColumnsBeyond1E20GetTheirOwnScales) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  std::string out = ConvertAutomatically(run,
                                         "2 0\nALTO\nBAIXO\n"
                                         "0 2e20 -2e20\n"
                                         "1 3e38 -3e38\n"
                                         "2 5e20 -5e20\n");
  ASSERT_EQ(out.size(), 5 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 2),
                 HeaderBytes("", "", 3, 2, {{"ALTO", 2e20f, 3e38f}, {"BAIXO", -3e38f, -2e20f}}, "AB", "")),
            "");
}

TEST(CurveDataRange, TextFilesTakeAPointWithoutFractionAndTheLargestSingle) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  std::string out = ConvertAutomatically(run,
                                         "1 0\nVALOR\n"
                                         "0. 5.\n"
                                         "1. 5.e1\n"
                                         "2.e0 3.4028235e38\n");
  ASSERT_EQ(out.size(), 4 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({0, 1, 2})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 3, 1, {{"VALOR", 5, Largest}}, "A", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 3), CellsBytes({5, 50, Largest})), "");
}

class CurveDataXRange : public ::testing::Test {
 protected:
  Harness h{"", false};
  Program& p = h.program();

  // Loads chart 1 of a file with these x values (no curves) while the options form has its
  // default range.
  void Load(std::initializer_list<float> xs) {
    h.WriteFile("X.CVD", DirectoryBytes({{1, 2, 1, 1}}) + CellsBytes(xs) +
                             HeaderBytes("", "", static_cast<int>(xs.size()), 0, {}, "", ""));
    p.files.DataFile.Open("X.CVD", CurveRecordSize);
    p.cycle.ChartExists.fill(true);
    p.options.CurrentChart = 1;
    p.files.WorkFile.Create("CURVADOR.WRK", CurveRecordSize);
    LoadCurrentChart(p);
    p.files.WorkFile.Close();
  }
};

TEST_F(CurveDataXRange, XValuesAllAbove99999Or1E20GiveTheirOwnRange) {
  // 150000 does not fit 5 characters with its whole part: 1.5E5 keeps its size.
  Load({200000, 150000});
  EXPECT_EQ(p.chart.DataXLow, 150000.0f);
  EXPECT_EQ(p.chart.DataXHigh, 200000.0f);
  EXPECT_EQ(p.options.XFrom, 150000.0f);
  EXPECT_EQ(p.options.XFromText, "1.5E5");
  EXPECT_EQ(p.options.XToText, "2.0E5");
}

TEST_F(CurveDataXRange, XValuesAllBelowMinus99999GiveTheirOwnRange) {
  Load({-3e21f, -2e21f});
  EXPECT_EQ(p.chart.DataXLow, -3e21f);
  EXPECT_EQ(p.chart.DataXHigh, -2e21f);
  EXPECT_EQ(p.options.XTo, -2e21f);
  EXPECT_EQ(p.options.XFromText, "-3E21");
  EXPECT_EQ(p.options.XToText, "-2E21");
}

TEST_F(CurveDataXRange, AChartWithoutPointsLeavesTheDefaultRange) {
  // As the options form read its default texts.
  p.options.XFrom = 0.0f;
  p.options.XTo = 99.99f;
  Load({});
  EXPECT_EQ(p.options.XFrom, 0.0f);
  EXPECT_EQ(p.options.XTo, 99.99f);
  EXPECT_EQ(p.options.XFromText, " 0.00");
  EXPECT_EQ(p.options.XToText, "99.99");
}

}  // namespace
}  // namespace cv::test
