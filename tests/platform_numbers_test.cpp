// Fixed-point texts with more decimals than the binary value has digits for.
#include <gtest/gtest.h>

#include "platform/values/numbers.h"

namespace cv {
namespace {

TEST(PlatformFixedPointText, ManyDecimalsShowTheExactValueThenZeros) {
  // A decimals count comes from a field table byte and may be up to 255.
  struct Case {
    long double value;
    int decimals;
    std::string text;
  };
  const Case cases[] = {
      {1.5L, 200, "1.5" + std::string(199, '0')},
      {-0.375L, 255, "-0.375" + std::string(252, '0')},
      {0.25L, 121, "0.25" + std::string(119, '0')},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, 0, c.decimals), c.text) << c.decimals;
}

}  // namespace
}  // namespace cv
