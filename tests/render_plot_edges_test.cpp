// The plotted chart in its edge cases: page sizes, scales, points outside the frame and the
// faults the drawing stands up to, each checked against the stream written out from the rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/render.h"
#include "support/render_fixture.h"
#include "support/render_hpgl.h"

namespace cv::rendertest {
namespace {

const std::vector<std::string> Labels0To10 = {" 0.00", " 1.00", " 2.00", " 3.00", " 4.00", " 5.00",
                                              " 6.00", " 7.00", " 8.00", " 9.00", "10.00"};
const std::vector<std::string> Scale0To100 = {"  100.00", "   80.00", "   60.00", "   40.00", "   20.00", "    0.00"};
const std::string Blank55(55, ' ');

class RenderPlotEdge : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    p().options.XFrom = 0;
    p().options.XTo = 10;
    for (int n = 1; n <= 10; ++n) {
      p().chart.ScaleLow[n] = 0;
      p().chart.ScaleHigh[n] = 100;
    }
    FrameOf480Lines();
    SetPage("A");
  }

  // Draws the page on the plotter from a work file holding `curves`.
  std::string Plot(const std::vector<std::pair<int, std::vector<float>>>& curves) {
    WriteWorkFile(curves);
    OpenWorkFile();
    CapturePlotter();
    DrawOnPlotter();
    return plotted;
  }

  // Frame, blank titles, the 0..10 horizontal axis and one 0..100 axis for curve A.
  static std::string StartWithAxisA() {
    return SheetFrame('1') + Titles(Blank55, Blank55) + HorizontalAxis(Labels0To10) + "TL0,1;SI.11,.28;" +
           VerticalAxis(2400, 'A', Scale0To100);
  }
  static std::string LegendA() { return Legend('1', {{'A', Blank55}}); }
};

TEST_F(RenderPlotEdge, EmptyPageWithPenThreeIsFrameTitlesAndHorizontalAxis) {
  p().options.CurvePen = "31245";
  p().options.XTo = 100;
  SetPage("");
  WriteWorkFile({});
  PlotChartOnPort();
  EXPECT_EQ(ReadFileBytes(dir / "COM1.PLT"), Header('3') + SheetFrame('3') + Titles(Blank55, Blank55) +
                                                 HorizontalAxis({" 0.00", "10.00", "20.00", "30.00", "40.00", "50.00",
                                                                 "60.00", "70.00", "80.00", "90.00", "100.0"}) +
                                                 "TL0,1;SI.11,.28;" + "SP3;DI1,0;SI.15,.25;PUPA0,0;SP0;");
}

TEST_F(RenderPlotEdge, FiveCurvesStandSideBySideWithFiveLegendLines) {
  SetPage("ABCDE");
  p().chart.ScaleHigh[5] = 50;
  p().chart.CurveNames[2] = "VAZAO";
  std::string s = SheetFrame('1') + Titles(Blank55, Blank55) + HorizontalAxis(Labels0To10) + "TL0,1;SI.11,.28;";
  s += VerticalAxis(2400, 'A', Scale0To100) + VerticalAxis(1970, 'B', Scale0To100) +
       VerticalAxis(1540, 'C', Scale0To100) + VerticalAxis(1110, 'D', Scale0To100) +
       VerticalAxis(680, 'E', {"   50.00", "   40.00", "   30.00", "   20.00", "   10.00", "    0.00"});
  // No points: each curve only takes up its pen.
  s += "SP1;SP2;SP3;SP4;SP5;";
  s += "SP1;DI1,0;SI.15,.25;";
  s += "PA 2560, 750;" + LB(" A - ") + ";PU;" + "PA3010, 750;" + LB(Blank55) + ";PU;";
  s += "PA 2560, 570;" + LB(" B - ") + ";PU;" + "PA3010, 570;" + LB(Name55("VAZAO")) + ";PU;";
  s += "PA 2560, 390;" + LB(" C - ") + ";PU;" + "PA3010, 390;" + LB(Blank55) + ";PU;";
  s += "PA 2560, 210;" + LB(" D - ") + ";PU;" + "PA3010, 210;" + LB(Blank55) + ";PU;";
  s += "PA 2560,  30;" + LB(" E - ") + ";PU;" + "PA3010,  30;" + LB(Blank55) + ";PU;";
  s += "PUPA0,0;SP0;";
  EXPECT_EQ(Plot({}), s);
  // The axis of the fifth curve is written with two leading blanks.
  EXPECT_NE(plotted.find("VS10;PA  680,6350;PDPA  680,1370;PU;VS20;"), std::string::npos);
}

TEST_F(RenderPlotEdge, LargeVerticalValuesAreCutToEightCharacters) {
  p().chart.ScaleHigh[1] = 123456.78f;
  std::string s = Plot({});
  EXPECT_NE(s.find("PA 2250,5990;" + LB("123456.7") + ";PU;"), std::string::npos);
}

TEST_F(RenderPlotEdge, ZeroRangeCurveRunsAlongTheBottomEdge) {
  p().chart.ScaleLow[1] = 5;
  p().chart.ScaleHigh[1] = 5;
  SetXValues({0, 5, 10});
  std::string s = Plot({{1, {5, 80, -3}}});
  // Columns 0, 220 and 440 are plot x 2665, 2665 + 3800 and 2665 + 7600.
  std::string curve = "SP1;" + PA(2665, 1370) + ";PD;" + PA(6465, 1370) + ";" + PA(10265, 1370) + ";" +
                      EndLetter('A', 10315, 1290);
  std::vector<std::string> flat(6, "    5.00");
  EXPECT_EQ(s, SheetFrame('1') + Titles(Blank55, Blank55) + HorizontalAxis(Labels0To10) + "TL0,1;SI.11,.28;" +
                   VerticalAxis(2400, 'A', flat) + curve + LegendA());
}

TEST_F(RenderPlotEdge, QuotientsAreRoundedToSinglePrecisionBeforeTruncation) {
  p().chart.ScaleHigh[1] = 0.3f;
  SetXValues({0});
  std::string s = Plot({{1, {0.1f}}});
  // 0.1 * 4980 / 0.3 is 1659.99996 in extended precision and 1660 in single precision.
  EXPECT_NE(s.find("SP1;" + PA(2665, 3030) + ";PD;"), std::string::npos) << s;
}

TEST_F(RenderPlotEdge, PlotYTruncatesBothQuotientsApart) {
  struct Case {
    float low, high, y;
    long plotY;
  };
  const Case cases[] = {
      // 0.5 * 4980 / 100 = 24.9 and -1 * 4980 / 100 = -49.8 truncate to 24 and -49: offset 73,
      // where the truncated difference 1.5 * 49.8 = 74.7 would give 74.
      {-1, 99, 0.5f, 1370 + 73},
      // Range 0.3 (single): 0.2 * 4980 / 0.3 is 3319.99992 and -0.1 * 4980 / 0.3 is -1659.99996,
      // 3320 and -1660 in single precision: offset 4980, the top edge.
      {-0.1f, 0.2f, 0.2f, 6350},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plotY);
    p().chart.ScaleLow[1] = c.low;
    p().chart.ScaleHigh[1] = c.high;
    SetXValues({0});
    plotted.clear();
    std::string s = Plot({{1, {c.y}}});
    EXPECT_NE(s.find("SP1;" + PA(2665, c.plotY) + ";PD;"), std::string::npos) << s;
  }
}

TEST_F(RenderPlotEdge, PointsBackBelowTheScaleAreSkipped) {
  SetXValues({0, 5, -1, 8, 9, 12, 13});
  std::string s = Plot({{1, {50, 50, 0, 50, 50, 50, 50}}});
  // x -1 is left out; 12 is the one point beyond the scale (column 528, plot column 9120),
  // 13 follows a point beyond the scale and is left out too. The letter, 50 units right of the
  // point beyond the sheet, is held with its 90-unit cell ending on the sheet's edge at 11040.
  std::string curve = "SP1;" + PA(2665, 3860) + ";PD;" + PA(6465, 3860) + ";" + PA(8745, 3860) + ";" + PA(9505, 3860) +
                      ";" + PA(11785, 3860) + ";" + EndLetter('A', 10950, 3780);
  EXPECT_EQ(s, StartWithAxisA() + curve + LegendA());
}

TEST_F(RenderPlotEdge, NoPointBeyondTheScaleFollowsAPointOnItsRightEdge) {
  SetXValues({0, 10, 12});
  std::string curve = "SP1;" + PA(2665, 3860) + ";PD;" + PA(10265, 3860) + ";" + EndLetter('A', 10315, 3780);
  EXPECT_EQ(Plot({{1, {50, 50, 50}}}), StartWithAxisA() + curve + LegendA());
}

TEST_F(RenderPlotEdge, FarValuesAreDrawnAlongTheFrameEdges) {
  SetXValues({0, 1, 2, 3});
  std::string s = Plot({{1, {50, 1e30f, -1e30f, 3e38f}}});
  // 1e30 and more leave the 16-bit range of rows and plot offsets far behind.
  std::string curve = "SP1;" + PA(2665, 3860) + ";PD;" + "PA 3425,6350;" + "PA 4185,1370;" + "PA 4945,6350;" +
                      EndLetter('A', 4995, 6270);
  EXPECT_EQ(s, StartWithAxisA() + curve + LegendA());
}

TEST_F(RenderPlotEdge, TheOnePointFarBeyondTheScaleKeepsAllItsDigits) {
  SetXValues({5, 1e7f});
  std::string s = Plot({{1, {50, 50}}});
  // The far point is held at column 5632: plot x 2665 + 97280. Its letter is held on the sheet,
  // its 90-unit cell ending on the right edge at 11040.
  std::string curve = "SP1;" + PA(6465, 3860) + ";PD;" + PA(99945, 3860) + ";" + EndLetter('A', 10950, 3780);
  EXPECT_EQ(s, StartWithAxisA() + curve + LegendA());
}

TEST_F(RenderPlotEdge, EmptyHorizontalScaleDrawsFrameAndAxesButNoCurve) {
  p().options.XFrom = 5;
  p().options.XTo = 5;
  SetXValues({4, 5, 6});
  std::string s = Plot({{1, {50, 50, 50}}});
  std::vector<std::string> labels(11, " 5.00");
  EXPECT_EQ(s, SheetFrame('1') + Titles(Blank55, Blank55) + HorizontalAxis(labels) + "TL0,1;SI.11,.28;" +
                   VerticalAxis(2400, 'A', Scale0To100) + "SP1;" + LegendA());
}

TEST_F(RenderPlotEdge, CurveWithoutAPointInTheScaleGetsNoEndLetter) {
  SetXValues({-3, -2, -1});
  EXPECT_EQ(Plot({{1, {50, 50, 50}}}), StartWithAxisA() + "SP1;" + LegendA());
}

TEST_F(RenderPlotEdge, CurvesBeyondTenAreReportedAndLeftOut) {
  // K is curve 11 and "?" curve -1: both are reported. "@" is curve 0, which is not reported,
  // yet has no scale or record either and is left out the same way.
  SetPage("AK@?");
  p().options.CurvePen = "12345";
  SetXValues({0});
  std::string s = Plot({{1, {50}}});
  std::string curveA = "SP1;" + PA(2665, 3860) + ";PD;" + EndLetter('A', 2715, 3780);
  EXPECT_EQ(s, StartWithAxisA() + curveA + "SP2;" + "SP3;" + "SP4;" + LegendA());
  EXPECT_EQ(Printed(), "Numero da Curva :11\r\nNumero da Curva :-1\r\n");
}

TEST_F(RenderPlotEdge, ACurveWhoseRecordIsMissingDrawsTheValuesLeftInTheBuffer) {
  SetPage("AB");
  SetXValues({0, 10});
  WriteWorkFile({{1, {50, 25}}});
  // The work file ends after curve A's record: reading B's transfers nothing.
  std::filesystem::resize_file(dir / "CURVADOR.WRK", 2 * CurveRecordSize);
  OpenWorkFile();
  CapturePlotter();
  DrawOnPlotter();
  // y 50 and 25 of 0..100 are plot offsets 2490 and 1245; x 0 and 10 plot columns 0 and 7600.
  std::string curve = PA(2665, 3860) + ";PD;" + PA(10265, 2615) + ";";
  std::string s = SheetFrame('1') + Titles(Blank55, Blank55) + HorizontalAxis(Labels0To10) + "TL0,1;SI.11,.28;" +
                  VerticalAxis(2400, 'A', Scale0To100) + VerticalAxis(1970, 'B', Scale0To100);
  s += "SP1;" + curve + EndLetter('A', 10315, 2535);
  s += "SP2;" + curve + EndLetter('B', 10315, 2535);
  EXPECT_EQ(plotted, s + Legend('1', {{'A', Blank55}, {'B', Blank55}}));
  EXPECT_EQ(p().builder.CurrentRecord, 2);
}

TEST_F(RenderPlotEdge, PointCountAboveTheRecordIsReportedAndCutToIt) {
  SetPage("AB");
  std::vector<float> xs(CellsPerRecord), ys(CellsPerRecord, 50);
  for (int i = 0; i < CellsPerRecord; ++i) xs[static_cast<size_t>(i)] = 10.0f * static_cast<float>(i) / CellsPerRecord;
  SetXValues(xs);
  p().chart.ChartPointCount = 1600;
  std::string s = Plot({{1, ys}, {2, ys}});
  EXPECT_EQ(Printed(), "Npontos:1600\r\nNpontos:1600\r\n");
  // Every one of the 1536 points of each curve is drawn, and nothing beyond them.
  size_t a = s.find("SP1;PA"), b = s.find("SP2;PA");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  std::string curveA = s.substr(a, b - a);
  size_t count = 0;
  for (size_t at = curveA.find(",3860;"); at != std::string::npos; at = curveA.find(",3860;", at + 1)) ++count;
  EXPECT_EQ(count, static_cast<size_t>(CellsPerRecord));
  // The last point, x 10 * 1535 / 1536, is column 439 and plot column 7582.
  std::string letter = EndLetter('A', 2665 + 7582 + 50, 3780);
  ASSERT_GE(curveA.size(), letter.size());
  EXPECT_EQ(curveA.substr(curveA.size() - letter.size()), letter);
}

TEST_F(RenderPlotEdge, APointThatIsNotFiniteBreaksTheCurve) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<float> xs, ys;
    std::string curve;
  };
  // x 0, 1, 2, ... are plot x 2665, 3425, 4185, ...; y 50 is plot y 3860. The curve lifts the pen
  // at a point that is not finite and starts again at the next point as at its first one.
  const std::string start = PA(2665, 3860) + ";PD;";
  const Case cases[] = {
      {"y not a number",
       {0, 1, 2, 3},
       {50, nan, 50, 50},
       start + "PU;" + PA(4185, 3860) + ";PD;" + PA(4945, 3860) + ";" + EndLetter('A', 4995, 3780)},
      {"y infinite",
       {0, 1, 2, 3},
       {50, inf, 50, 50},
       start + "PU;" + PA(4185, 3860) + ";PD;" + PA(4945, 3860) + ";" + EndLetter('A', 4995, 3780)},
      {"y minus infinite",
       {0, 1, 2, 3},
       {50, -inf, 50, 50},
       start + "PU;" + PA(4185, 3860) + ";PD;" + PA(4945, 3860) + ";" + EndLetter('A', 4995, 3780)},
      {"x not a number",
       {0, nan, 2, 3},
       {50, 50, 50, 50},
       start + "PU;" + PA(4185, 3860) + ";PD;" + PA(4945, 3860) + ";" + EndLetter('A', 4995, 3780)},
      // An infinite x after an x inside the scale is no point beyond it.
      {"x infinite",
       {0, 1, inf, 3},
       {50, 50, 50, 50},
       start + PA(3425, 3860) + ";PU;" + PA(4945, 3860) + ";PD;" + EndLetter('A', 4995, 3780)},
      {"x minus infinite",
       {0, -inf, 2},
       {50, 50, 50},
       start + "PU;" + PA(4185, 3860) + ";PD;" + EndLetter('A', 4235, 3780)},
      // Outside the horizontal scale a value that is not finite breaks the curve all the same.
      {"left of the scale",
       {0, -1, 2},
       {50, nan, 50},
       start + "PU;" + PA(4185, 3860) + ";PD;" + EndLetter('A', 4235, 3780)},
      // With the pen already up nothing more is written.
      {"first and repeated",
       {0, 1, 2, 3, 4},
       {nan, 50, nan, -inf, 50},
       PA(3425, 3860) + ";PD;PU;" + PA(5705, 3860) + ";PD;" + EndLetter('A', 5755, 3780)},
      {"last", {0, 1, 2}, {50, 50, nan}, start + PA(3425, 3860) + ";PU;" + EndLetter('A', 3475, 3780)},
      // After the break a point above the frame is skipped as at the start of a curve.
      {"then above the frame",
       {0, 1, 2, 3},
       {50, nan, 150, 50},
       start + "PU;" + PA(4945, 3860) + ";PD;" + EndLetter('A', 4995, 3780)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetXValues(c.xs);
    plotted.clear();
    EXPECT_EQ(Plot({{1, c.ys}}), StartWithAxisA() + "SP1;" + c.curve + LegendA());
    p().files.WorkFile.Close();
  }
}

TEST_F(RenderPlotEdge, ScalesThatAreNotFiniteDrawNoCurve) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float from, to, low, high;
  };
  const Case cases[] = {
      {"low not a number", 0, 10, nan, 100},
      {"high infinite", 0, 10, 0, inf},
      {"span beyond the singles", 0, 10, -3e38f, 3e38f},
      {"left end minus infinite", -inf, 10, 0, 100},
      {"right end infinite", 0, inf, 0, 100},
      {"left end not a number", nan, 10, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p().options.XFrom = c.from;
    p().options.XTo = c.to;
    p().chart.ScaleLow[1] = c.low;
    p().chart.ScaleHigh[1] = c.high;
    SetXValues({0, 5, 10});
    plotted.clear();
    std::string s = Plot({{1, {0, 50, 100}}});
    p().files.WorkFile.Close();
    // The vertical axis ends with its bottom label; the curve takes up its pen and draws nothing.
    EXPECT_TRUE(s.ends_with(";PU;SP1;" + LegendA())) << s;
  }
}

}  // namespace
}  // namespace cv::rendertest
