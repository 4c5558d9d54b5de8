// The HP-GL stream of whole plots, written down command by command from the plotter's rules.
#include <gtest/gtest.h>

#include "render/render.h"
#include "support/render_fixture.h"
#include "support/render_hpgl.h"

namespace cv::rendertest {
namespace {

class RenderPlotChart : public RenderFixture {
 protected:
  // Two curves, A on 0..100 and C on -50..50, over x 0..10, pens 2 and 3, with points above
  // and below the frame and one point beyond the right edge.
  void SmallChart() {
    p().options.CurvePen = "23145";
    p().options.XFrom = 0;
    p().options.XTo = 10;
    p().chart.ChartTitle1 = "TITULO UM";
    p().chart.ChartTitle2 = "TITULO DOIS";
    p().chart.ScaleLow[1] = 0;
    p().chart.ScaleHigh[1] = 100;
    p().chart.ScaleLow[3] = -50;
    p().chart.ScaleHigh[3] = 50;
    p().chart.CurveNames[1] = "PRESSAO";
    p().chart.CurveNames[3] = "TEMPERATURA";
    SetXValues({0, 4, 8, 12, 14});
    SetPage("AC");
    WriteWorkFile({{1, {50, 150, 25, -10, 0}}, {3, {60, 0, 25, 50, 0}}});
    FrameOf480Lines();
  }

  std::string ExpectedSmallChart() {
    std::string s = Header('2') + SheetFrame('2') + Titles(Name55("TITULO UM"), Name55("TITULO DOIS"));
    s += HorizontalAxis({" 0.00", " 1.00", " 2.00", " 3.00", " 4.00", " 5.00", " 6.00", " 7.00", " 8.00", " 9.00",
                         "10.00"});
    s += "TL0,1;SI.11,.28;";
    s += VerticalAxis(2400, 'A', {"  100.00", "   80.00", "   60.00", "   40.00", "   20.00", "    0.00"});
    s += VerticalAxis(1970, 'C', {"   50.00", "   30.00", "   10.00", "  -10.00", "  -30.00", "  -50.00"});
    // Curve A, H = 348 rows: x 0, 4, 8, 12 are columns 0, 176, 352, 528 and plot columns
    // 0, 3040, 6080, 9120. y 50 is row 174 (plot 1370 + 2490), 150 lies above the frame,
    // 25 is row 261 (plot 1370 + 1245), -10 lies below; x 14 follows a point beyond the scale.
    s += "SP2;";
    s += PA(2665, 3860) + ";PD;";
    s += "PA 5705,6350;";
    s += PA(8745, 2615) + ";";
    s += "PA11785,1370;";
    // The letter would stand 50 units right of 11785, off the sheet: it is held with its 90-unit
    // cell ending on the sheet's right edge at 11040.
    s += EndLetter('A', 10950, 1370 - 80);
    // Curve C: y 60 starts above the frame and is skipped; 0 is the middle (plot offset
    // 0 - (-2490)), 25 is 3735 up, 50 lies on the top edge (row 0, offset 4980).
    s += "SP3;";
    s += PA(5705, 3860) + ";PD;";
    s += PA(8745, 5105) + ";";
    s += PA(11785, 6350) + ";";
    s += EndLetter('C', 10950, 6350 - 80);
    s += Legend('2', {{'A', Name55("PRESSAO")}, {'C', Name55("TEMPERATURA")}});
    return s;
  }
};

TEST_F(RenderPlotChart, WritesTheWholeChartByteForByte) {
  SmallChart();
  PlotChartOnPort();
  std::string stream = ReadFileBytes(dir / "COM1.PLT");
  EXPECT_EQ(stream, ExpectedSmallChart());
  EXPECT_EQ(stream.find_first_of("\r\n"), std::string::npos);
  EXPECT_TRUE(p().files.EraseWorkFileAtExit);
  EXPECT_FALSE(p().files.WorkFile.IsOpen());
  EXPECT_EQ(p().render.PlotterFile, nullptr);
  // The plot reads the frame rows the screen run left and does not change them.
  EXPECT_EQ(p().render.FrameTop, 42);
  EXPECT_EQ(p().render.FrameBottom, 390);
}

TEST_F(RenderPlotChart, TwoPlotsWriteTwoCompleteStreams) {
  SmallChart();
  PlotChartOnPort();
  PlotChartOnPort();
  std::string one = ExpectedSmallChart();
  EXPECT_EQ(ReadFileBytes(dir / "COM1.PLT"), one + one);
}

TEST_F(RenderPlotChart, WritesToTheChosenPort) {
  SmallChart();
  p().options.PlotterPort = "COM2";
  PlotChartOnPort();
  EXPECT_EQ(ReadFileBytes(dir / "COM2.PLT"), ExpectedSmallChart());
  EXPECT_FALSE(std::filesystem::exists(dir / "COM1.PLT"));
}

TEST_F(RenderPlotChart, MovesEachEndLetterAsTheScreenDid) {
  SmallChart();
  // Both curves now end at x 9.5, column 418 and plot x 2665 + 7220, A on the bottom edge (plot
  // y 1370) and C in the middle of its scale (3860).
  SetXValues({0, 4, 8, 9, 9.5f});
  p().render.LabelShift[1] = 2;
  p().render.LabelShift[2] = 1;
  PlotChartOnPort();
  std::string stream = ReadFileBytes(dir / "COM1.PLT");
  EXPECT_NE(stream.find(EndLetter('A', 9935 + 240, 1290)), std::string::npos);
  EXPECT_NE(stream.find(EndLetter('C', 9935 + 120, 3780)), std::string::npos);
}

TEST_F(RenderPlotChart, WithoutAWorkFileStopsWithFileNotFound) {
  SmallChart();
  std::filesystem::remove(dir / "CURVADOR.WRK");
  try {
    PlotChartOnPort();
    FAIL() << "the plot ran without a work file";
  } catch (const RuntimeErrorException& e) {
    EXPECT_EQ(e.code, FileNotFound);
    EXPECT_NE(std::string(e.what()).find("CURVADOR.WRK"), std::string::npos) << e.what();
  }
  // The header had gone out before the work file was opened.
  EXPECT_EQ(ReadFileBytes(dir / "COM1.PLT"), Header('2'));
}

}  // namespace
}  // namespace cv::rendertest
