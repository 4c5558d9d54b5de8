// Page selection of the preview: which letters are drawn and which key shows the other page.
#include <gtest/gtest.h>

#include "display/display.h"
#include "support/render_fixture.h"

namespace cv::rendertest {
namespace {

class DisplayPageSelection : public RenderFixture {};

TEST_F(DisplayPageSelection, TakesThePagesLettersAndTheSwitchKey) {
  p().chart.PageLetters1 = "BDA  ";
  p().chart.PageCount1 = 3;
  p().chart.PageLetters2 = "JF   ";
  p().chart.PageCount2 = 2;
  p().chart.ActiveLetters = "XXXXX";
  int other = 0;
  uint8_t key = 0;
  SelectChartPage(p().chart, 1, other, key);
  EXPECT_EQ(p().chart.ActiveCount, 3);
  EXPECT_EQ(p().chart.ActiveLetters, "BDAXX");
  EXPECT_EQ(other, 2);
  EXPECT_EQ(key, 81);
  SelectChartPage(p().chart, 2, other, key);
  EXPECT_EQ(p().chart.ActiveCount, 2);
  EXPECT_EQ(p().chart.ActiveLetters, "JFAXX");
  EXPECT_EQ(other, 1);
  EXPECT_EQ(key, 73);
  // Any page other than 1 is page 2.
  SelectChartPage(p().chart, 7, other, key);
  EXPECT_EQ(p().chart.ActiveCount, 2);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(key, 73);
}

}  // namespace
}  // namespace cv::rendertest
