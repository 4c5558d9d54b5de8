// The chart on the graphics screen: frame, ticks, axes, curves, end letters and legend, checked
// on the library's pixels at the positions the layout gives for each screen height.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "render/render.h"
#include "support/render_fixture.h"
#include "support/render_hpgl.h"

namespace cv::rendertest {
namespace {

constexpr int Drawing = 15;
constexpr int Background = 1;
constexpr int Colours[5] = {14, 10, 11, 12, 13};

class RenderScreenChart : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    p().settings.DrawingColour = Drawing;
    p().settings.BackgroundColour = Background;
    for (int k = 1; k <= 5; ++k) {
      p().settings.CurveColour[k] = static_cast<int16_t>(Colours[k - 1]);
      p().settings.ConfiguredCurveColour[k] = static_cast<int16_t>(Colours[k - 1]);
    }
    p().options.XFrom = 0;
    p().options.XTo = 10;
    for (int n = 1; n <= 10; ++n) {
      p().chart.ScaleLow[n] = 0;
      p().chart.ScaleHigh[n] = 100;
    }
    SetPage("");
  }

  Graphics& g() { return p().platform.graphics; }

  void Draw(const std::vector<std::pair<int, std::vector<float>>>& curves) {
    WriteWorkFile(curves);
    OpenWorkFile();
    DrawOnScreen();
  }

  int Pixel(int x, int y) { return g().GetPixel(x, y); }
  int CountColour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
    return n;
  }
  bool Any(int x1, int y1, int x2, int y2, int colour) { return CountColour(x1, y1, x2, y2, colour) > 0; }
};

struct FrameCase {
  VideoAdapter adapter;
  int maxY, top, bottom;
};

TEST_F(RenderScreenChart, FrameRowsFollowTheScreenHeight) {
  const FrameCase cases[] = {{VideoAdapter::Vga, 479, 42, 390},
                             {VideoAdapter::Att, 399, 42, 390},
                             {VideoAdapter::Ega, 349, 21, 240},
                             {VideoAdapter::Hercules, 347, 21, 240},
                             {VideoAdapter::Cga, 199, 21, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxY);
    StartScreen(c.adapter);
    ASSERT_EQ(g().MaxY(), c.maxY);
    g().SetBkColor(3);
    ScreenDevice screen = Screen();
    DrawSheetFrame(screen);
    EXPECT_EQ(p().render.FrameTop, c.top);
    EXPECT_EQ(p().render.FrameBottom, c.bottom);
    for (auto [x, y] : {std::pair{0, 0},
                        {639, 0},
                        {0, c.maxY},
                        {639, c.maxY},
                        {155, c.top},
                        {595, c.top},
                        {155, c.bottom},
                        {595, c.bottom},
                        {375, c.top},
                        {155, (c.top + c.bottom) / 2}})
      EXPECT_EQ(Pixel(x, y), Drawing) << x << "," << y;
    for (auto [x, y] :
         {std::pair{154, c.top}, {596, c.bottom}, {156, c.top + 1}, {594, c.bottom - 1}, {375, c.top - 1}, {1, 1}})
      EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
    // Only a high-resolution screen takes the configured background.
    EXPECT_EQ(g().background(), c.maxY == 199 ? 3 : Background);
  }
}

TEST_F(RenderScreenChart, HorizontalTicksAndLabelsStandBelowTheFrame) {
  for (VideoAdapter adapter : {VideoAdapter::Vga, VideoAdapter::Cga}) {
    StartScreen(adapter);
    ScreenDevice screen = Screen();
    DrawSheetFrame(screen);
    DrawAxes(Page(), screen);
    int bottom = p().render.FrameBottom;
    for (int i = 1; i <= 11; ++i) {
      int x = 155 + 44 * (i - 1);
      SCOPED_TRACE(x);
      EXPECT_EQ(Pixel(x, bottom + 1), Drawing);
      EXPECT_EQ(Pixel(x, bottom + 2), Drawing);
      EXPECT_EQ(Pixel(x, bottom + 3), 0);
      EXPECT_EQ(Pixel(x + 1, bottom + 1), 0);
      // The value's text starts 18 pixels to the left, 4 rows below the frame.
      EXPECT_TRUE(Any(x - 18, bottom + 4, x + 14, bottom + 12, Drawing));
      EXPECT_FALSE(Any(x - 18, bottom + 3, x + 14, bottom + 3, Drawing));
    }
    // No curve on the page: no vertical axis.
    EXPECT_FALSE(Any(125, p().render.FrameTop, 125, bottom, Drawing));
  }
}

TEST_F(RenderScreenChart, TitlesUseTheBitmapFontAboveTheFrame) {
  p().chart.ChartTitle1 = "TITULO UM";
  p().chart.ChartTitle2 = "TITULO DOIS";
  struct Case {
    VideoAdapter adapter;
    int first, second;
  };
  for (const auto& c : {Case{VideoAdapter::Vga, 16, 32}, Case{VideoAdapter::Cga, 4, 12}}) {
    StartScreen(c.adapter);
    ScreenDevice screen = Screen();
    DrawSheetFrame(screen);
    DrawAxes(Page(), screen);
    EXPECT_TRUE(Any(154, c.first, 154 + 8 * 9, c.first + 7, Drawing));
    EXPECT_TRUE(Any(154, c.second, 154 + 8 * 11, c.second + 7, Drawing));
    // The titles start at column 154 and nothing of them stands above their rows.
    EXPECT_FALSE(Any(1, 1, 153, c.first + 7, Drawing));
    EXPECT_FALSE(Any(154, 1, 600, c.first - 1, Drawing));
  }
}

TEST_F(RenderScreenChart, VerticalAxesTakeTheirCurvesColourSideBySide) {
  StartScreen(VideoAdapter::Vga);
  SetPage("ABCDE");
  Draw({});
  const int ticks[11] = {42, 77, 112, 147, 182, 217, 252, 287, 322, 357, 390};
  for (int j = 1; j <= 5; ++j) {
    int ax = 125 - 25 * (j - 1);
    int colour = Colours[j - 1];
    SCOPED_TRACE(ax);
    EXPECT_EQ(CountColour(ax, 42, ax, 390, colour), 390 - 42 + 1);
    for (int y : ticks) {
      EXPECT_EQ(Pixel(ax - 1, y), colour) << y;
      EXPECT_EQ(Pixel(ax - 2, y), colour) << y;
      EXPECT_NE(Pixel(ax - 3, y), colour) << y;
    }
    EXPECT_NE(Pixel(ax - 1, 78), colour);
    // The value of tick 5 is written beside it on a high-resolution screen.
    EXPECT_TRUE(Any(ax - 13, 162, ax - 5, 200, colour));
    // The letter beside tick 6.
    EXPECT_TRUE(Any(ax - 12, 209, ax - 3, 220, colour));
  }
}

TEST_F(RenderScreenChart, LowResolutionAxesCarryOnlyTheEndValuesAndTheLetter) {
  StartScreen(VideoAdapter::Cga);
  SetPage("AB");
  Draw({});
  const int ticks[11] = {21, 34, 47, 60, 73, 86, 99, 112, 125, 138, 150};
  for (int j = 1; j <= 2; ++j) {
    int ax = 125 - 25 * (j - 1);
    SCOPED_TRACE(ax);
    EXPECT_EQ(CountColour(ax, 21, ax, 150, Drawing), 150 - 21 + 1);
    for (int y : ticks) {
      EXPECT_EQ(Pixel(ax - 1, y), Drawing) << y;
      EXPECT_EQ(Pixel(ax - 2, y), Drawing) << y;
    }
    // Between the top value (rows 1 to 49) and the letter (from row 80) nothing is written.
    EXPECT_FALSE(Any(ax - 13, 53, ax - 5, 78, Drawing));
    EXPECT_TRUE(Any(ax - 12, 80, ax - 3, 88, Drawing));
  }
}

TEST_F(RenderScreenChart, CurvesAreDottedInTheirColour) {
  StartScreen(VideoAdapter::Vga);
  SetPage("A");
  SetXValues({0, 10});
  Draw({{1, {50, 50}}});
  // y 50 of 0..100 is 174 rows above the bottom: row 216.
  int set = CountColour(160, 216, 589, 216, 14);
  EXPECT_EQ(set, 215);
  for (int x = 160; x < 590; ++x) EXPECT_NE(Pixel(x, 216) == 14, Pixel(x + 1, 216) == 14) << x;
  EXPECT_FALSE(Any(156, 215, 594, 215, 14));
  EXPECT_FALSE(Any(156, 217, 594, 217, 14));
}

TEST_F(RenderScreenChart, PointsOutsideTheFrameAreDrawnOnItsEdges) {
  StartScreen(VideoAdapter::Vga);
  SetPage("AB");
  SetXValues({0, 5, 10});
  Draw({{1, {50, 150, 50}}, {2, {50, -80, 50}}});
  // Curve A goes up to (375, 42) on the top edge and back; B down to (375, 390).
  EXPECT_FALSE(Any(150, 0, 600, 41, 14));
  EXPECT_TRUE(Any(370, 42, 380, 44, 14));
  EXPECT_FALSE(Any(156, 391, 594, 410, 10));
  EXPECT_TRUE(Any(370, 388, 380, 390, 10));
}

TEST_F(RenderScreenChart, CurveStartingAboveTheScaleBeginsAtItsFirstPointInside) {
  StartScreen(VideoAdapter::Vga);
  SetPage("A");
  SetXValues({0, 5, 10});
  Draw({{1, {150, 50, 50}}});
  EXPECT_FALSE(Any(156, 43, 374, 389, 14));
  EXPECT_FALSE(Any(156, 42, 374, 42, 14));
  EXPECT_TRUE(Any(375, 216, 594, 216, 14));
}

TEST_F(RenderScreenChart, RowQuotientIsRoundedToSinglePrecision) {
  StartScreen(VideoAdapter::Vga);
  SetPage("A");
  p().chart.ScaleHigh[1] = 0.3f;
  SetXValues({0, 10});
  Draw({{1, {0.1f, 0.1f}}});
  // 348 * 0.1 / 0.3 is 115.999997 in extended precision, 116 in single: row 390 - 116.
  EXPECT_GT(CountColour(160, 274, 589, 274, 14), 200);
  EXPECT_EQ(CountColour(160, 275, 589, 275, 14), 0);
}

TEST_F(RenderScreenChart, EndLetterStandsRightOfAndAboveTheLastPoint) {
  StartScreen(VideoAdapter::Vga);
  SetPage("A");
  SetXValues({0, 5});
  Draw({{1, {50, 50}}});
  // The last point is (375, 216); the size-5 letter is placed at (378, 208).
  EXPECT_TRUE(Any(378, 208, 390, 220, 14));
  EXPECT_FALSE(Any(376, 150, 600, 207, 14));
  EXPECT_EQ(p().render.LabelShift[1], 0);
}

TEST_F(RenderScreenChart, LetterOfACurveEndingOnAnotherMovesRight) {
  StartScreen(VideoAdapter::Vga);
  SetPage("AB");
  SetXValues({0, 5});
  Draw({{1, {50, 50}}, {2, {50, 50}}});
  EXPECT_EQ(p().render.LabelShift[1], 0);
  int shift = p().render.LabelShift[2];
  EXPECT_GE(shift, 1);
  int lx = 378 + 8 * shift;
  EXPECT_TRUE(Any(lx, 208, lx + 12, 220, 10));
  EXPECT_FALSE(Any(376, 200, lx - 1, 220, 10));
}

TEST_F(RenderScreenChart, HighResolutionLetterIsMovedOnlyByTheCurveColours) {
  StartScreen(VideoAdapter::Vga);
  SetPage("A");
  SetXValues({0, 4.9f});
  Draw({{1, {50, -10}}});
  // The curve ends below the frame at column 215: the letter stands at (373, 382), and its cell
  // (374..385, 383..394) holds the frame's bottom row in the drawing colour, which is none of the
  // configured curve colours, so the letter stays.
  EXPECT_TRUE(Any(374, 390, 385, 390, Drawing));
  EXPECT_EQ(p().render.LabelShift[1], 0);
  EXPECT_TRUE(Any(373, 382, 386, 389, 14));
  EXPECT_FALSE(Any(381, 370, 600, 381, 14));
}

TEST_F(RenderScreenChart, LowResolutionLetterMovesPastAnythingDrawn) {
  StartScreen(VideoAdapter::Cga);
  SetPage("A");
  SetXValues({0, 3});
  Draw({{1, {-10, -10}}});
  // The curve ends on the bottom edge at x 155 + 132: the letter at x 290 + 8 steps covers the
  // frame's bottom row 150 (and at last its corner at 595) until its cell starts at 603.
  EXPECT_EQ(p().render.LabelShift[1], 39);
  EXPECT_TRUE(Any(602, 145, 612, 153, Drawing));
}

// Where each curve's end letter stands after a screen run, and where the plot that follows it
// writes the letter. All curves lie at y 50 of 0..100 and end at the same point.
struct LetterCase {
  const char* what;
  VideoAdapter adapter;
  float from, to;
  std::vector<float> xs;
  std::string letters;
  bool everyPixelTaken;    // colour 0 among the configured colours
  std::vector<int> lx;     // screen x of each letter
  std::vector<int> shift;  // LabelShift of each letter
  std::vector<long> mx;    // plot x of each letter
  long my;
};

TEST_F(RenderScreenChart, EndLettersStayOnTheSheet) {
  // VGA: the last point at row 216 puts the letter's row at 208, its cell 12 pixels; the cell must
  // end inside the border at 639, so x is at most 626. CGA: row 86 and 81, cell 8, x at most 630.
  // On the plotter the letter's 90-unit cell must end by the sheet's edge at 11040: x at most 10950.
  const LetterCase cases[] = {
      // From x 598 (column 440 + 155 + 3) each letter finds the cells of those before it taken
      // and moves one step further; E finds 630 past the edge and stays on D's place.
      {"five curves on the right edge",
       VideoAdapter::Vga,
       0,
       10,
       {0, 10},
       "ABCDE",
       false,
       {598, 606, 614, 622, 622},
       {0, 1, 2, 3, 3},
       {10315, 10435, 10555, 10675, 10675},
       3780},
      // One column beyond the right edge, x 599 on a low-resolution screen, where the border counts
      // as taken: E's cell at 631 would hold the border column and push the letter to 639.
      // Plot x 2665 + Trunc(441 * 7600 / 440) + 50 = 10332.
      {"five curves one column beyond",
       VideoAdapter::Cga,
       0,
       10,
       {0, 10.03f},
       "ABCDE",
       false,
       {599, 607, 615, 623, 623},
       {0, 1, 2, 3, 3},
       {10332, 10452, 10572, 10692, 10692},
       3780},
      // Column 480 (x 10.91) is x 635 and 638 for the letter, plot x 2665 + 8290 + 50 = 11005.
      {"a point far beyond the edge", VideoAdapter::Vga, 0, 10, {0, 10.91f}, "A", false, {626}, {0}, {10950}, 3780},
      // Every empty pixel counts as taken: from 598 three steps reach 622, the fourth would leave.
      {"every cell taken", VideoAdapter::Vga, 0, 10, {0, 10}, "A", true, {622}, {3}, {10315 + 360}, 3780},
      // A reversed scale puts its one used point at column -440, x -285 and plot x -4935.
      {"a reversed scale", VideoAdapter::Vga, 10, 0, {-1, 20}, "A", false, {0}, {0}, {0}, 3780},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartScreen(c.adapter);
    p().options.XFrom = c.from;
    p().options.XTo = c.to;
    p().settings.ConfiguredCurveColour[5] = static_cast<int16_t>(c.everyPixelTaken ? 0 : Colours[4]);
    SetPage(c.letters);
    SetXValues(c.xs);
    std::vector<std::pair<int, std::vector<float>>> curves;
    for (char letter : c.letters) curves.push_back({letter - 64, std::vector<float>(c.xs.size(), 50)});
    Draw(curves);
    plotted.clear();
    CapturePlotter();
    DrawOnPlotter();
    p().files.WorkFile.Close();
    const bool highRes = p().display.HighResScreen();
    const int size = highRes ? 12 : 8;
    const int ly = highRes ? 208 : 81;
    for (size_t k = 0; k < c.letters.size(); ++k) {
      SCOPED_TRACE(c.letters[k]);
      EXPECT_EQ(p().render.LabelShift[static_cast<int>(k) + 1], c.shift[k]);
      EXPECT_NE(plotted.find(EndLetter(c.letters[k], c.mx[k], c.my)), std::string::npos);
      if (!highRes) continue;  // everything is drawn in one colour there
      int colour = Colours[k];
      EXPECT_TRUE(Any(c.lx[k], ly, c.lx[k] + size, ly + size, colour));
      EXPECT_FALSE(Any(std::max(c.lx[k] + size + 1, 596), ly, 639, ly + size, colour));
    }
  }
}

TEST_F(RenderScreenChart, APointThatIsNotFiniteLeavesAGap) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float x, y;
  };
  const Case cases[] = {{"y not a number", 5, nan},  {"y infinite", 5, inf},  {"y minus infinite", 5, -inf},
                        {"x not a number", nan, 50}, {"x infinite", inf, 50}, {"x minus infinite", -inf, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartScreen(VideoAdapter::Vga);
    SetPage("A");
    SetXValues({0, 4, c.x, 6, 10});
    Draw({{1, {50, 50, c.y, 50, 50}}});
    p().files.WorkFile.Close();
    // x 4 and 6 are columns 176 and 264, screen x 331 and 419; y 50 is row 216.
    EXPECT_TRUE(Any(156, 216, 331, 216, 14));
    EXPECT_TRUE(Any(419, 216, 594, 216, 14));
    EXPECT_FALSE(Any(332, 0, 418, g().MaxY(), 14));
  }
}

TEST_F(RenderScreenChart, LegendLinesOnHighAndLowResolution) {
  p().chart.CurveNames[1] = "PRESSAO";
  p().chart.CurveNames[2] = "VAZAO";
  SetPage("AB");
  StartScreen(VideoAdapter::Vga);
  Draw({});
  for (int k = 1; k <= 2; ++k) {
    int row = 412 + 13 * (k - 1);
    SCOPED_TRACE(row);
    EXPECT_TRUE(Any(154, row, 160, row + 8, Colours[k - 1]));
    EXPECT_TRUE(Any(160, row, 189, row + 8, Colours[k - 1]));
    EXPECT_TRUE(Any(190, row, 240, row + 8, Colours[k - 1]));
    EXPECT_FALSE(Any(150, row - 3, 600, row - 1, Colours[k - 1]));
  }
  p().files.WorkFile.Close();
  StartScreen(VideoAdapter::Cga);
  Draw({});
  for (int k = 1; k <= 2; ++k) {
    int row = 164 + 7 * (k - 1);
    SCOPED_TRACE(row);
    EXPECT_TRUE(Any(154, row, 159, row + 5, Drawing));
    EXPECT_TRUE(Any(190, row, 230, row + 5, Drawing));
  }
  // Between the horizontal axis values (rows 154 to 160) and the first line nothing stands.
  EXPECT_FALSE(Any(150, 161, 300, 163, Drawing));
}

TEST_F(RenderScreenChart, EmptyPageHasNoLegend) {
  StartScreen(VideoAdapter::Vga);
  Draw({});
  // Below the horizontal axis values (from row 394) nothing is drawn inside the border.
  EXPECT_FALSE(Any(1, 405, 638, 478, Drawing));
}

TEST_F(RenderScreenChart, LegendBelowTheVisibleRowsOfMidSizedScreens) {
  StartScreen(VideoAdapter::Ega);
  SetPage("A");
  SetXValues({0, 10});
  Draw({{1, {50, 50}}});
  // Row 412 lies below the 350 rows; nothing of the curve's colour stands below the frame.
  EXPECT_FALSE(Any(150, 241, 638, 348, 14));
}

TEST_F(RenderScreenChart, NegativeConfiguredColourStopsTheDrawing) {
  struct Case {
    VideoAdapter adapter;
    int16_t drawing, background, curve;
    bool stops;
  };
  const Case cases[] = {
      {VideoAdapter::Vga, -2, 1, 14, true},   {VideoAdapter::Vga, 15, -1, 14, true},
      {VideoAdapter::Vga, 15, 1, -1, true},   {VideoAdapter::Cga, -2, 1, 14, true},
      {VideoAdapter::Cga, 15, -1, -1, false},  // the low-resolution screen takes neither colour
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter) * 1000 + c.drawing * 100 + c.background * 10 + c.curve);
    p().settings.DrawingColour = c.drawing;
    p().settings.BackgroundColour = c.background;
    p().settings.CurveColour[1] = c.curve;
    SetPage("A");
    SetXValues({0, 10});
    StartScreen(c.adapter);
    try {
      Draw({{1, {50, 50}}});
      EXPECT_FALSE(c.stops) << "drew with a negative colour";
    } catch (const RuntimeErrorException& e) {
      EXPECT_TRUE(c.stops) << e.what();
      EXPECT_EQ(e.code, RangeCheckError);
      EXPECT_NE(std::string(e.what()).find("CURVADOR.CFG"), std::string::npos) << e.what();
    }
    p().files.WorkFile.Close();
  }
}

}  // namespace
}  // namespace cv::rendertest
