// Chart titles over several charts of one file: each chart brings its own titles, in batch runs
// and when the user opens one chart after another; a title line the user typed stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/control.h"
#include "support/case_name.h"
#include "support/control_files.h"
#include "support/harness.h"

namespace cv {
namespace {

using testfiles::PrintTo;

using test::Harness;
using test::Snapshot;
namespace tf = testfiles;

const char* const Number[] = {"", "UM", "DOIS", "TRES"};

std::string Title1(int chart) { return std::string("GRAFICO ") + Number[chart]; }
std::string Title2(int chart) { return std::string("LINHA ") + Number[chart]; }

// Charts 1 to 3 with the same curve and scale: they differ in their titles only.
std::string ThreeCharts() {
  std::vector<tf::ChartSpec> charts;
  for (int n = 1; n <= 3; ++n) {
    tf::ChartSpec c;
    c.number = n;
    c.title1 = Title1(n);
    c.title2 = Title2(n);
    c.curves = {{1.0f, 3.0f, 2.0f}};
    c.low = {0.0f};
    c.high = {4.0f};
    charts.push_back(c);
  }
  return tf::CurveDataFile({0.0f, 5.0f, 10.0f}, charts);
}

std::string Repeat(const std::string& keys, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += keys;
  return s;
}

// The first options pass in batch mode with chart-list slots 1 to 3 typed (one digit each, "0"
// for none); slots 4 to 20 name charts the file does not hold.
std::string BatchOf(const std::string& slots) {
  return "<ENTER>DADOS.CVD" + Repeat("<DOWN>", 8) + "S" + slots + "<ENTER>";
}

std::string Padded(const std::string& s) { return s + std::string(55 - s.size(), ' '); }

struct BatchCase {
  const char* name;
  const char* slots;
  int lastChart;
};

class ControlTitlesBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(ControlTitlesBatch, TheLastChartPrintedHoldsItsOwnTitles) {
  const BatchCase& c = GetParam();
  Harness h(BatchOf(c.slots));
  h.WriteFile("DADOS.CVD", ThreeCharts());
  ASSERT_EQ(h.Run([](Program& p) { RunProgram(p); }), 0);
  const Program& p = h.program();
  EXPECT_EQ(p.chart.ChartTitle1.str(), Padded(Title1(c.lastChart)));
  EXPECT_EQ(p.chart.ChartTitle2.str(), Padded(Title2(c.lastChart)));
}

INSTANTIATE_TEST_SUITE_P(Lists, ControlTitlesBatch,
                         ::testing::Values(BatchCase{"Chart2Only", "020", 2}, BatchCase{"Chart3Only", "003", 3},
                                           BatchCase{"Charts2And3", "023", 3}, BatchCase{"Charts1And3", "103", 3}),
                         testfiles::CaseName<BatchCase>);

// The printer stream of a batch, up to the form feed of its last page (the resets of the main
// cycle follow it).
std::string PrintedPages(const std::string& slots) {
  Harness h(BatchOf(slots));
  h.WriteFile("DADOS.CVD", ThreeCharts());
  EXPECT_EQ(h.Run([](Program& p) { RunProgram(p); }), 0);
  std::string printed = h.PrinterBytes();
  size_t end = printed.rfind('\x0c');
  EXPECT_NE(end, std::string::npos);
  return end == std::string::npos ? std::string() : printed.substr(0, end + 1);
}

TEST(ControlTitles, ChartsThatDifferInTheirTitlesOnlyPrintDifferentPages) {
  std::string chart2 = PrintedPages("020");
  std::string chart3 = PrintedPages("003");
  ASSERT_FALSE(chart2.empty());
  EXPECT_NE(chart2, chart3);
  // In one batch each chart prints as it does alone.
  std::string both = PrintedPages("023");
  EXPECT_EQ(both.substr(0, chart2.size()), chart2);
  EXPECT_EQ(both.substr(both.size() - chart3.size()), chart3);
}

bool ScreenHolds(const Snapshot& s, const std::string& text) {
  for (int row = 1; row <= 24; ++row)
    if (s.RowCp437(row).find(text) != std::string::npos) return true;
  return false;
}

// Chart 1, then chart 3 (a first title typed and saved with F7), then chart 2: the typed line
// stays, the other line is each chart's own.
TEST(ControlTitles, ChartsOpenedOneAfterAnotherShowTheirOwnTitlesExceptATypedLine) {
  Harness h(
      "<ENTER>DADOS.CVD<ENTER>"   // chart 1's form
      "<ESC>3<ENTER>"             // chart 3's form
      "<CTRL-END>MEU TITULO<F7>"  // typed over the first title and saved
      "<ESC>2<ENTER>"             // chart 2's form
      "<ESC><ESC>");
  h.WriteFile("DADOS.CVD", ThreeCharts());
  ASSERT_EQ(h.Run([](Program& p) { RunProgram(p); }), 0);

  std::vector<Snapshot> chartForms;
  for (const Snapshot& s : h.Snapshots())
    if (s.kind == "wait" && !s.graphics && s.RowCp437(25).find("<F7> - Grava Modificacoes") != std::string::npos)
      chartForms.push_back(s);
  // Chart 1; chart 3 for each key up to F7 (12) and for the ESC after the save; chart 2.
  ASSERT_EQ(chartForms.size(), 1u + 12u + 1u + 1u);
  const Snapshot& one = chartForms.front();
  const Snapshot& three = chartForms[1];
  const Snapshot& two = chartForms.back();
  EXPECT_TRUE(ScreenHolds(one, Title1(1)) && ScreenHolds(one, Title2(1)));
  EXPECT_TRUE(ScreenHolds(three, Title1(3)) && ScreenHolds(three, Title2(3)));
  EXPECT_FALSE(ScreenHolds(three, Title1(1)));
  EXPECT_TRUE(ScreenHolds(two, "MEU TITULO") && ScreenHolds(two, Title2(2)));
  EXPECT_FALSE(ScreenHolds(two, Title1(2)) || ScreenHolds(two, Title2(3)));
  const Program& p = h.program();
  EXPECT_EQ(p.chart.ChartTitle1.str(), Padded("MEU TITULO"));
  EXPECT_EQ(p.chart.ChartTitle2.str(), Padded(Title2(2)));
}

}  // namespace
}  // namespace cv
