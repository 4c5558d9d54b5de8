// The plotter run from the chart preview of the real program: F10 (or "D") writes the page
// shown as HP-GL to the plotter port, once for every press.
#include <gtest/gtest.h>

#include "support/control_files.h"
#include "support/render_hpgl.h"
#include "support/e2e.h"

namespace cv::test {
namespace {

namespace tf = testfiles;
using namespace cv::rendertest;

// One chart: x 0, 5, 10; curve A rises from 1 to 3 and B falls from 3 to 1, both on 1..3.
std::string RisingAndFalling() {
  tf::ChartSpec c;
  c.title1 = "BOMBA";
  c.curves = {{1, 2, 3}, {3, 2, 1}};
  c.low = {1, 1};
  c.high = {3, 3};
  c.letters1 = "AB";
  c.letters2 = "";
  return tf::CurveDataFile({0, 5, 10}, {c});
}

const std::string Blank55(55, ' ');

// Header, frame, titles and horizontal axis of that chart, as on every page.
std::string PlotStart() {
  std::string s = Header('1') + SheetFrame('1') + Titles(Name55("BOMBA"), Blank55);
  s += HorizontalAxis({" 0.00", " 1.00", " 2.00", " 3.00", " 4.00", " 5.00", " 6.00", " 7.00", " 8.00", " 9.00",
                       "10.00"});
  return s + "TL0,1;SI.11,.28;";
}

// The stream of that chart's page 1 as the screen run on 480 lines leaves it (frame rows 42 and
// 390; the two end letters stand apart, so neither moved).
std::string ExpectedPage1() {
  const std::vector<std::string> scale = {"    3.00", "    2.60", "    2.20", "    1.80", "    1.40", "    1.00"};
  std::string s = PlotStart() + VerticalAxis(2400, 'A', scale) + VerticalAxis(1970, 'B', scale);
  // y 1, 2 and 3 of 1..3 are plot offsets 0, 2490 and 4980; x 0, 5 and 10 plot columns 0, 3800, 7600.
  s += "SP1;" + PA(2665, 1370) + ";PD;" + PA(6465, 3860) + ";" + PA(10265, 6350) + ";" + EndLetter('A', 10315, 6270);
  s += "SP2;" + PA(2665, 6350) + ";PD;" + PA(6465, 3860) + ";" + PA(10265, 1370) + ";" + EndLetter('B', 10315, 1290);
  s += Legend('1', {{'A', Name55("CURVA 1")}, {'B', Name55("CURVA 2")}});
  return s;
}

TEST(E2ePlot, EachPlotKeyWritesOneCompleteStream) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", RisingAndFalling());
  // Options form, chart form, preview; F10 plots page 1, PgDn shows page 2 (no curves) and "D"
  // plots it; ESC back to the chart form, the options form and out.
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER><ENTER><F10><PGDN>D<ESC><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_TRUE(run.FileExists("COM1.PLT"));
  std::string stream = run.ReadFile("COM1.PLT");
  EXPECT_EQ(stream, ExpectedPage1() + PlotStart() + "SP1;DI1,0;SI.15,.25;PUPA0,0;SP0;");
  EXPECT_EQ(stream.find_first_of("\r\n"), std::string::npos);
  // The plot counts as a use of the work file, which the program erases at its end.
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
}

TEST(E2ePlot, PlotterPortThatCannotBeOpenedStopsTheProgram) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", RisingAndFalling());
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER><ENTER><F10>",
                        {"--com1=" + (run.dir() / "nada" / "COM1.PLT").string()});
  EXPECT_TRUE(r.exitCode == 2 || r.exitCode == 3) << r.exitCode << " " << r.stderrText;
  EXPECT_NE(r.stderrText.find("COM1"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace cv::test
