// FormatFixed against the formatting it replaced for most values (the long expansion of
// snprintf "%.*Lf" with 120 decimals, rounded half away from zero on its first dropped digit),
// kept here as the reference: random extended values of every mantissa from tiny to far beyond
// 2^63, exact halves at every number of decimals, values whose rounding carries into the whole
// part, singles as the forms and the scales show them, at 0 to 20 decimals and several widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/values/numbers.h"

namespace cv::test {
namespace {

std::string ReferenceFormatFixed(long double v, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(v)) return std::string(static_cast<size_t>(std::max(width, 0)), '*');
  bool negative = std::signbit(v);
  long double magnitude = std::fabs(v);
  int precision = std::max(120, decimals + 1);
  std::string digits(static_cast<size_t>(precision) + 4940, '\0');
  int written = std::snprintf(digits.data(), digits.size(), "%.*Lf", precision, magnitude);
  digits.resize(std::min(static_cast<size_t>(std::max(written, 0)), digits.size() - 1));
  size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = digits.substr(point + 1);
  bool roundUp = fraction[static_cast<size_t>(decimals)] >= '5';
  std::string kept = whole + fraction.substr(0, static_cast<size_t>(decimals));
  if (roundUp) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0) {
      if (kept[static_cast<size_t>(i)] == '9') {
        kept[static_cast<size_t>(i)] = '0';
        --i;
      } else {
        ++kept[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  std::string text = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
  if (decimals > 0) text += "." + kept.substr(kept.size() - static_cast<size_t>(decimals));
  if (negative && kept.find_first_not_of('0') != std::string::npos) text.insert(text.begin(), '-');
  if (static_cast<int>(text.size()) < width) text.insert(text.begin(), static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

// Counts the texts compared, so that a table that came out empty cannot pass unseen.
size_t ExpectSameTexts(const std::vector<long double>& values, int decimals, int width) {
  for (long double v : values) {
    std::string expected = ReferenceFormatFixed(v, width, decimals);
    std::string got = FormatFixed(v, width, decimals);
    if (got != expected) {
      ADD_FAILURE() << "FormatFixed(" << std::scientific << std::setprecision(21) << v << ", " << width << ", "
                    << decimals << ") gave \"" << got << "\", the reference \"" << expected << "\"";
      return 0;
    }
  }
  return values.size();
}

TEST(NumbersFixedExact, RandomValuesOfEverySizeAtEveryNumberOfDecimals) {
  std::mt19937_64 random(2026);
  std::uniform_int_distribution<int> exponent(-140, 80);
  std::vector<long double> values;
  for (int i = 0; i < 10'000; ++i) {
    uint64_t mantissa = random() | (uint64_t{1} << 63);
    long double v = std::ldexp(static_cast<long double>(mantissa), exponent(random) - 64);
    values.push_back(random() & 1 ? -v : v);
  }
  size_t checked = 0;
  for (int decimals = -1; decimals <= 20; ++decimals) checked += ExpectSameTexts(values, decimals, decimals % 3 * 6);
  EXPECT_EQ(checked, values.size() * 22);
}

TEST(NumbersFixedExact, HalvesCarriesAndEdgesAtEveryNumberOfDecimals) {
  std::vector<long double> values;
  constexpr long double inf = std::numeric_limits<long double>::infinity();
  for (int decimals = 0; decimals <= 20; ++decimals) {
    // k + 1/2 in the last kept place, exactly when the power of ten allows, and next to it.
    long double unit = std::pow(10.0L, -decimals);
    for (long k : {0L, 1L, 2L, 9L, 99L, 12345L, 999999L}) {
      long double half = (k + 0.5L) * unit;
      values.insert(values.end(), {half, std::nextafter(half, inf), std::nextafter(half, -inf)});
      // Nines that carry into the next digit, up to the whole part.
      long double nines = (k + 1) * unit - unit / 2;
      values.insert(values.end(), {nines, std::nextafter(nines, inf), std::nextafter(nines, -inf)});
    }
  }
  // Exact binary halves: odd multiples of 2^-k, whose expansion ends in 5.
  for (int k = 1; k <= 70; ++k)
    for (long odd : {1L, 3L, 5L, 7L, 999L, 123457L}) values.push_back(std::ldexp(static_cast<long double>(odd), -k));
  // The ends of the integer path and beyond, zeros, the smallest values.
  for (long double v :
       {0x1p63L, 0x1p64L, 0x1p100L, std::numeric_limits<long double>::max(), 0.0L, -0.0L,
        std::numeric_limits<long double>::denorm_min(), std::numeric_limits<long double>::min(), 1e-30L})
    values.insert(values.end(), {v, std::nextafter(v, 0.0L), std::nextafter(v, inf)});
  values.insert(values.end(), {inf, -inf, std::numeric_limits<long double>::quiet_NaN()});
  const size_t count = values.size();
  for (size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  size_t checked = 0;
  for (int decimals = 0; decimals <= 20; ++decimals)
    for (int width : {0, 5, 8, 30}) checked += ExpectSameTexts(values, decimals, width);
  EXPECT_EQ(checked, values.size() * 21 * 4);
}

TEST(NumbersFixedExact, SinglesAsTheFormsAndScalesShowThem) {
  std::mt19937 random(5);
  std::vector<long double> values;
  for (int i = 0; i < 40'000; ++i) {
    float f = std::uniform_real_distribution<float>(-1e6f, 1e6f)(random) *
              std::pow(10.0f, static_cast<float>(std::uniform_int_distribution<int>(-8, 2)(random)));
    values.push_back(f);
  }
  size_t checked = 0;
  for (int decimals : {0, 2, 3, 6}) checked += ExpectSameTexts(values, decimals, 8);
  EXPECT_EQ(checked, values.size() * 4);
}

}  // namespace
}  // namespace cv::test
