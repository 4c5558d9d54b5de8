// Number texts: zero shown as zero, and the scale texts' class limits in single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "curvedata/curvedata.h"
#include "forms/forms.h"
#include "platform/numbers.h"

namespace cv::test {
namespace {

TEST(NumberFormat, ZeroIsShownWithoutSign) {
  struct Case {
    long double value;
    int width, decimals;
    const char* text;
  };
  const Case cases[] = {
      {-0.0L, 8, 6, "0.000000"}, {-0.0L, 8, 2, "    0.00"}, {-0.001L, 8, 2, "    0.00"},
      {-0.4L, 4, 0, "   0"},     {-0.004999L, 0, 2, "0.00"}, {-0.005L - 1e-12L, 0, 2, "-0.01"},
      {-0.125L, 0, 2, "-0.13"},  {-1e-30L, 5, 2, " 0.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text) << static_cast<double>(c.value);
  EXPECT_EQ(ScaleLowText(-0.0f), "0.000000");
  EXPECT_EQ(ScaleHighText(-0.0f), "    0.00");
  for (const char* typed : {"-0    ", "-0.00 ", "-.0   "}) {
    ShortString<80> text(typed);
    bool error = true;
    ConvertReal(text, 6, 2, error);
    EXPECT_FALSE(error) << typed;
    EXPECT_EQ(text.view(), "  0.00") << typed;
  }
}

TEST(NumberFormat, ScaleClassLimitsInSinglePrecision) {
  // -9999.99 is stored as -9999.990234375: not below the single -9999.99, so two decimals.
  EXPECT_EQ(ScaleLowText(-9999.99f), "-9999.99");
  EXPECT_EQ(ScaleLowText(std::nextafter(-9999.99f, -1e6f)), "  -10000");
  // A value whose text would show only zeros is shown as zero is.
  EXPECT_EQ(ScaleLowText(-0.001f), "0.000000");
  EXPECT_EQ(ScaleHighText(1e-7f), "    0.00");
  EXPECT_EQ(ScaleHighText(-0.004f), "    0.00");
  EXPECT_EQ(ScaleLowText(std::numeric_limits<float>::infinity()), "********");
}

}  // namespace
}  // namespace cv::test
