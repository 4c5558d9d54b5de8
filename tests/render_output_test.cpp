// Number texts of the HP-GL stream and the plotter channel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/hpgl.h"
#include "render/render.h"
#include "support/render_fixture.h"

namespace cv::rendertest {
namespace {

// Checks the pieces an HP-GL stream is built from, first the pure number functions and then the
// writes to the port. The number tests run tables of values against exact texts or singles and
// need no fixture. The channel tests share the fixture's render state: the plot setters leave
// their texts there, and writes go to whatever port is open in it. A test that reads `plotted` or
// `flushes` therefore calls CapturePlotter before its first write.
TEST(RenderPlotNumber, RightAlignsInsideTheCapacity) {
  struct Case {
    long value;
    int width, capacity;
    const char* text;
  };
  // The number is padded to the smaller of width and capacity, so 12 with width 5 and capacity 4
  // gets two blanks. One that is too long loses its last digits, not its sign: -12345 becomes
  // "-1234".
  const Case cases[] = {
      {680, 5, 5, "  680"},    {2665, 5, 5, " 2665"}, {11785, 5, 5, "11785"},  {750, 4, 4, " 750"},
      {3010, 4, 5, "3010"},    {1370, 4, 4, "1370"},  {-80, 4, 4, " -80"},     {12, 5, 4, "  12"},
      {123456, 5, 5, "12345"}, {98765, 4, 4, "9876"}, {-12345, 5, 5, "-1234"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlotNumber(c.value, c.width, c.capacity), c.text) << c.value;
}

TEST(RenderScaleText, TwoDecimalsCutToTheField) {
  struct Case {
    float value;
    int width;
    const char* text;
  };
  // Rounding to two decimals comes first, the cut second: 100 becomes "100.00" and loses its last
  // character at width 5. The tie 0.125 goes away from zero, to 0.13.
  const Case cases[] = {
      {0, 5, " 0.00"},           {10, 5, "10.00"},
      {100, 5, "100.0"},         {123.456f, 5, "123.4"},
      {1234.5f, 5, "1234."},     {-5, 5, "-5.00"},
      {0.125f, 5, " 0.13"},      {50, 8, "   50.00"},
      {-0.125f, 8, "   -0.13"},  {123456.78f, 8, "123456.7"},
      {-1234567, 8, "-1234567"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleText(c.value, c.width), c.text) << c.value;
}

TEST(RenderRoundToSingle, RoundsToNearestAndOverflowsToInfinity) {
  const float max = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    long double value;
    float single;
  };
  // The largest single is 2^128 - 2^104; half its last unit above it is the tie that goes to 2^128.
  const Case cases[] = {
      {1.0L / 3, 1.0f / 3},
      {0x1p128L - 0x1p104L, max},
      {0x1p128L - 0x1p103L - 1e20L, max},
      {0x1p128L - 0x1p103L, inf},
      {0x1p200L, inf},
      {-(0x1p128L - 0x1p103L - 1e20L), -max},
      {-(0x1p128L - 0x1p103L), -inf},
      {0x1p-149L, 0x1p-149f},
      {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToSingle(c.value), c.single) << static_cast<double>(c.value);
  // NaN compares unequal even to itself, so it cannot be a row of the table.
  EXPECT_TRUE(std::isnan(RoundToSingle(std::numeric_limits<long double>::quiet_NaN())));
}

class RenderChannel : public RenderFixture {};

TEST_F(RenderChannel, PlotTextsHoldTheLastFormattedPosition) {
  EXPECT_EQ(SetPlotX(p().render, 680), "  680");
  EXPECT_EQ(SetPlotY(p().render, 750), " 750");
  EXPECT_EQ(p().render.PlotXText, "  680");
  EXPECT_EQ(p().render.PlotYText, " 750");
  // Six digits in a field of five: the stored text is cut as well.
  SetPlotX(p().render, 123456);
  EXPECT_EQ(p().render.PlotXText, "12345");
}

TEST_F(RenderChannel, GroupsAreWrittenWithoutAFlushOfTheirOwn) {
  // The port's buffer sends them in blocks; the end of the plot closes the port.
  CapturePlotter();
  PlotWrite(p().render, Port(), "SP1;");
  PlotWrite(p().render, Port(), "PU;");
  EXPECT_EQ(plotted, "SP1;PU;");
  EXPECT_EQ(flushes, 0);
}

TEST_F(RenderChannel, WritingWithoutAnOpenPortStops) {
  try {
    // CapturePlotter is not called here, so the write has to throw before FAIL is reached.
    PlotWrite(p().render, Port(), "SP1;");
    FAIL() << "wrote to a closed port";
  } catch (const RuntimeErrorException& e) {
    EXPECT_EQ(e.code, FileNotOpen);
    EXPECT_NE(std::string(e.what()).find("COM1"), std::string::npos) << e.what();
  }
}

TEST_F(RenderChannel, HeaderCarriesThePenOfTheFirstCurve) {
  CapturePlotter();
  p().render.PenText = "3";
  WritePlotterHeader(p().render, Port());
  // The pen text "3" reappears in SP3; DT makes the byte 3 the end mark of labels.
  EXPECT_EQ(plotted, std::string("IN;DF;DT\x03;PS4;SP3;PUPA0,7721;"));
}

TEST_F(RenderChannel, APortThatCannotBeOpenedStops) {
  // The parent folder is missing, so opening the port cannot create the file either.
  p().platform.targets.com1 = (dir / "no-such-folder" / "COM1.PLT").string();
  try {
    PlotChartOnPort();
    FAIL() << "plotted into a folder that does not exist";
  } catch (const RuntimeErrorException& e) {
    // Either error code is accepted for the missing folder.
    EXPECT_TRUE(e.code == FileNotFound || e.code == PathNotFound) << e.code;
  }
}

}  // namespace
}  // namespace cv::rendertest
