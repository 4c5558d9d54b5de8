// Number texts: zero shown as zero, the scale texts' class limits in single precision, and
// fixed-point texts that keep their whole part.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "control/chart_form.h"
#include "forms/forms.h"
#include "platform/values/numbers.h"

namespace cv::test {
namespace {

TEST(NumbersFormat, ZeroIsShownWithoutSign) {
  struct Case {
    long double value;
    int width, decimals;
    const char* text;
  };
  const Case cases[] = {
      {-0.0L, 8, 6, "0.000000"}, {-0.0L, 8, 2, "    0.00"},  {-0.001L, 8, 2, "    0.00"},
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

TEST(NumbersFormat, ScaleClassLimitsInSinglePrecision) {
  // -9999.99 is stored as -9999.990234375: not below the single -9999.99, so two decimals.
  EXPECT_EQ(ScaleLowText(-9999.99f), "-9999.99");
  EXPECT_EQ(ScaleLowText(std::nextafter(-9999.99f, -1e6f)), "  -10000");
  // A value whose text would show only zeros is shown as zero is.
  EXPECT_EQ(ScaleLowText(-0.001f), "0.000000");
  EXPECT_EQ(ScaleHighText(1e-7f), "    0.00");
  EXPECT_EQ(ScaleHighText(-0.004f), "    0.00");
  EXPECT_EQ(ScaleLowText(std::numeric_limits<float>::infinity()), "********");
}

TEST(NumbersFormat, CutToTheWidthButNeverInTheWholePart) {
  struct Case {
    long double value;
    int width, decimals;
    const char* text;
  };
  const float largest = std::numeric_limits<float>::max();
  const Case cases[] = {
      {123456.78L, 8, 2, "123456.7"},  // decimals are cut
      {12345678, 8, 2, "12345678"},
      {-1234567.8L, 8, 2, "-1234567"},
      {1234.56L, 5, 2, "1234."},
      {100000000, 8, 2, "1.0000E8"},  // whole parts that do not fit get an exponent
      {-10000000, 8, 0, "-1.000E7"},
      {123455000, 8, 0, "1.2346E8"},      // a half of the last digit is rounded away from zero
      {9999950000.0L, 8, 2, "1.000E10"},  // rounding carries into the exponent
      {3e20L, 8, 2, "3.000E20"},
      {-largest, 8, 2, "-3.40E38"},
      {largest, 8, 2, "3.402E38"},  // 3.403E38 would be beyond the largest single: cut
      {150000, 5, 2, "1.5E5"},
      {101325, 5, 2, "1.0E5"},
      {-12345.6L, 5, 2, " -1E4"},
      {1e12L, 5, 2, " 1E12"},
      {-1e21L, 5, 2, "-1E21"},
      {-1e38L, 4, 2, "****"},  // not even the exponent fits
      {std::numeric_limits<long double>::infinity(), 5, 2, "*****"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFixedCut(c.value, c.width, c.decimals), c.text) << static_cast<double>(c.value);
}

}  // namespace
}  // namespace cv::test
