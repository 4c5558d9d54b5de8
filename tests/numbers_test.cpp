/*
 * Checks fixed-point formatting, the parsing of integers and reals, and the six-byte Real48 format
 * against literal results. Halves round away from zero, judged on the value as stored in binary.
 * The parsers return an optional, so malformed text and numbers out of range both compare as no
 * value.
 */
#include <gtest/gtest.h>

#include "platform/values/numbers.h"

namespace cv {
namespace {

struct FixedCase {
  long double value;
  // A minimum, filled with spaces on the left: 3.14159 gives four spaces and 3.14 at width 8,
  // while 12345678 with two decimals runs to 11 characters uncut.
  int width;
  int decimals;
  const char* text;
};

TEST(NumbersFormatFixed, RoundsHalvesAwayFromZeroOnTheExactValue) {
  const FixedCase cases[] = {
      {0.125L, 0, 2, "0.13"},
      {2.5L, 0, 0, "3"},
      {-0.125L, 0, 2, "-0.13"},
      {3.14159L, 8, 2, "    3.14"},
      {-5, 8, 2, "   -5.00"},
      {0, 8, 6, "0.000000"},
      {123456, 8, 1, "123456.0"},
      {-12.5L, 8, 2, "  -12.50"},
      {50000000, 8, 0, "50000000"},
      {999.995L, 0, 2, "999.99"},  // 999.995 is not exact in binary: it lies just below the tie
      {9.995f, 0, 2, "9.99"},      // the float nearest 9.995 lies below the tie
      {0.5L, 0, 0, "1"},
      {1.5L, 0, 0, "2"},
      {12345678, 8, 2, "12345678.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text) << static_cast<double>(c.value);
}

TEST(NumbersParse, ReadsTheSystemsNotation) {
  EXPECT_EQ(ParseInteger("  +42"), 42);
  EXPECT_EQ(ParseInteger("$1F"), 31);
  EXPECT_EQ(ParseInteger("-3"), -3);
  EXPECT_FALSE(ParseInteger("4 2"));
  EXPECT_FALSE(ParseInteger(""));
  EXPECT_FALSE(ParseInteger("12a"));
  EXPECT_FALSE(ParseInteger("99999999999"));
  EXPECT_EQ(ParseReal(" 0.00"), 0.0L);
  EXPECT_EQ(ParseReal("-1.5e2"), -150.0L);
  EXPECT_FALSE(ParseReal("1,5"));
  EXPECT_FALSE(ParseReal("."));
  EXPECT_FALSE(ParseReal("1e"));
  // Well formed, but past the largest float, about 3.4e38.
  EXPECT_FALSE(ParseSingle("1e40"));
}

TEST(NumbersReal48, EmptyValueHasTheKnownBytes) {
  EXPECT_EQ(Real48::FromValue(-1e11L), EmptyReal);
  EXPECT_EQ(EmptyReal.value(), -1e11L);
  // The tolerance grows with the value, since Real48 holds fewer mantissa bits than a long double:
  // for 1e20 it is 1e9.
  for (long double v : {1.0L, 3.14159L, 0.001L, 999.99L, -5.0L, 1e20L})
    EXPECT_NEAR(static_cast<double>(Real48::FromValue(v).value()), static_cast<double>(v),
                std::abs(static_cast<double>(v)) * 1e-11);
  EXPECT_EQ(Real48::FromValue(0).value(), 0.0L);
  const Real48 one = Real48::FromValue(1);
  EXPECT_EQ(one.bytes[0], 129);
  EXPECT_EQ(one.bytes[5], 0);
}

}  // namespace
}  // namespace cv
