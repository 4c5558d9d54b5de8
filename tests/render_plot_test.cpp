// The HP-GL stream of whole plots, written down command by command from the plotter's rules.
#include <gtest/gtest.h>

#include "render/render.h"
#include "render_fixture.h"

namespace cv::rendertest {
namespace {

// "PA" with x in 5 and y in 4 characters, as variable positions are written.
std::string PA(long x, long y) { return "PA" + Padded(x, 5) + "," + Padded(y, 4); }
std::string LB(const std::string& text) { return "LB" + text + Etx(); }

std::string Header(char pen) { return "IN;DF;DT" + Etx() + ";PS4;SP" + pen + ";PUPA0,7721;"; }

std::string SheetFrame(char pen) {
  return std::string("SP") + pen + ";" + "VS15;PUPA0,7200;" + "PDPA11040,7200,11040,0,0,0,0,7200;PU;" +
         "PA0,245;PD1047,245,1047,0;PU;" + "SI.15,.40;" + "PUPA100,40;" + LB("SULENERGIA") + ";PU;" + "LT;" +
         "PA10265,6350;" + "PDPA10265,1370,2665,1370,2665,6350,10265,6350;PU;VS20;";
}

std::string Titles(const std::string& t1, const std::string& t2) {
  return "SI.23,.38;PUPA2672,6800;" + LB(t1) + ";PU;" + "PUPA2672,6550;" + LB(t2) + ";PU;";
}

std::string HorizontalAxis(const std::vector<std::string>& labels) {
  std::string s = "SI.15,.28;PA2665,1370;TL0,1;";
  for (size_t i = 0; i < labels.size(); ++i) {
    long x = 2665 + 760 * static_cast<long>(i);
    s += PA(x, 1370) + ";XT;PU;" + PA(x - 200, 1120) + ";" + LB(labels[i]) + ";PU;";
  }
  return s;
}

// One vertical axis: top, the 11 ticks with the four intermediate values and the letter, bottom.
// `values` holds the labels of ticks 1, 3, 5, 7, 9 and 11.
std::string VerticalAxis(long ax, char letter, const std::vector<std::string>& values) {
  std::string s = "VS10;" + PA(ax, 6350) + ";PDPA" + Padded(ax, 5) + ",1370;PU;VS20;" + "DI0,1;";
  s += PA(ax - 150, 5990) + ";" + LB(values[0]) + ";PU;";
  for (int i = 1; i <= 11; ++i) {
    long y = 6350 - 498 * (i - 1);
    s += PA(ax, y) + ";YT;PU;";
    if (i == 3 || i == 5 || i == 7 || i == 9) {
      if (i == 7) s += "SI.11,.28;";
      s += PA(ax - 150, y - 360) + ";DI0,1;" + LB(values[static_cast<size_t>((i - 1) / 2)]) + ";PU;";
    } else if (i == 6) {
      s += "SI.15,.40;" + PA(ax - 200, y - 80) + ";DI1,0;" + LB(std::string(1, letter)) + ";";
    }
  }
  s += PA(ax - 150, 1010) + ";DI0,1;" + LB(values[5]) + ";PU;";
  return s;
}

std::string EndLetter(char letter, long x, long y) {
  return "PU;DI1,0;SI.15,.40;PUPA" + Padded(x, 5) + "," + Padded(y, 4) + ";" + LB(std::string(1, letter)) +
         ";PUPA0," + Padded(y, 4) + ";";
}

struct LegendLine {
  char letter;
  std::string name;
};
std::string Legend(char pen, const std::vector<LegendLine>& lines) {
  std::string s = std::string("SP") + pen + ";DI1,0;SI.15,.25;";
  long y = 750;
  for (const auto& l : lines) {
    s += PA(2560, y) + ";" + LB(std::string(" ") + l.letter + " - ") + ";PU;";
    s += "PA3010," + Padded(y, 4) + ";" + LB(l.name) + ";PU;";
    y -= 180;
  }
  return s + "PUPA0,0;SP0;";
}

std::string Name55(const std::string& s) { return s + std::string(55 - s.size(), ' '); }

class PlotChartTest : public RenderFixture {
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
    s += HorizontalAxis({" 0.00", " 1.00", " 2.00", " 3.00", " 4.00", " 5.00", " 6.00", " 7.00", " 8.00",
                         " 9.00", "10.00"});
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
    s += EndLetter('A', 11785 + 50, 1370 - 80);
    // Curve C: y 60 starts above the frame and is skipped; 0 is the middle (plot offset
    // 0 - (-2490)), 25 is 3735 up, 50 lies on the top edge (row 0, offset 4980).
    s += "SP3;";
    s += PA(5705, 3860) + ";PD;";
    s += PA(8745, 5105) + ";";
    s += PA(11785, 6350) + ";";
    s += EndLetter('C', 11785 + 50, 6350 - 80);
    s += Legend('2', {{'A', Name55("PRESSAO")}, {'C', Name55("TEMPERATURA")}});
    return s;
  }
};

TEST_F(PlotChartTest, WritesTheWholeChartByteForByte) {
  SmallChart();
  PlotChart(p());
  std::string stream = ReadFileBytes(dir / "COM1.PLT");
  EXPECT_EQ(stream, ExpectedSmallChart());
  EXPECT_EQ(stream.find_first_of("\r\n"), std::string::npos);
  EXPECT_TRUE(p().files.WorkFileWritten);
  EXPECT_FALSE(p().files.WorkFile.IsOpen());
  EXPECT_EQ(p().render.PlotterFile, nullptr);
  // The plot reads the frame rows the screen run left and does not change them.
  EXPECT_EQ(p().render.FrameTop, 42);
  EXPECT_EQ(p().render.FrameBottom, 390);
}

TEST_F(PlotChartTest, TwoPlotsWriteTwoCompleteStreams) {
  SmallChart();
  PlotChart(p());
  PlotChart(p());
  std::string one = ExpectedSmallChart();
  EXPECT_EQ(ReadFileBytes(dir / "COM1.PLT"), one + one);
}

TEST_F(PlotChartTest, WritesToTheChosenPort) {
  SmallChart();
  p().options.PlotterPort = "COM2";
  PlotChart(p());
  EXPECT_EQ(ReadFileBytes(dir / "COM2.PLT"), ExpectedSmallChart());
  EXPECT_FALSE(std::filesystem::exists(dir / "COM1.PLT"));
}

TEST_F(PlotChartTest, MovesEachEndLetterAsTheScreenDid) {
  SmallChart();
  p().render.LabelShift[1] = 2;
  p().render.LabelShift[2] = 1;
  PlotChart(p());
  std::string stream = ReadFileBytes(dir / "COM1.PLT");
  EXPECT_NE(stream.find(EndLetter('A', 11835 + 240, 1290)), std::string::npos);
  EXPECT_NE(stream.find(EndLetter('C', 11835 + 120, 6270)), std::string::npos);
}

TEST_F(PlotChartTest, WithoutAWorkFileStopsWithFileNotFound) {
  SmallChart();
  std::filesystem::remove(dir / "CURVADOR.WRK");
  try {
    PlotChart(p());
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
