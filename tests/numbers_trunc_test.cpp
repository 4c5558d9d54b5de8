// Trunc against the truncation it replaced (std::trunc of the extended value, then its range
// check), kept here as the reference: every value must give the same whole number, or the same
// run-time error. The values are the ones where a shortcut through double could slip: every
// integer of the drawing's range and its nearest neighbours in extended precision, small steps
// either side of them, the ends of the 32-bit range, and a million values of random mantissa and
// size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/values/numbers.h"
#include "support/expect_error.h"

namespace cv::test {
namespace {

std::optional<long> ReferenceTrunc(long double v) {
  long double t = std::trunc(v);
  if (!std::isfinite(t) || t > 2147483647.0L || t < -2147483648.0L) return std::nullopt;
  return static_cast<long>(t);
}

// Trunc's result, or nothing when it stops with the range error.
std::optional<long> TruncOrRefusal(long double v) {
  std::optional<long> result;
  auto error = RunErrorOf([&] { result = Trunc(v); });
  if (error) {
    EXPECT_EQ(error->code, 201) << static_cast<double>(v);
    EXPECT_EQ(error->detail, "Trunc of a value outside the 32-bit range");
  }
  return result;
}

// Counts the values checked, so that a table that came out empty cannot pass unseen.
size_t ExpectSameAsReference(const std::vector<long double>& values) {
  size_t mismatches = 0;
  for (long double v : values) {
    auto expected = ReferenceTrunc(v);
    auto got = TruncOrRefusal(v);
    if (got != expected && ++mismatches <= 10)
      ADD_FAILURE() << "Trunc(" << std::scientific << std::setprecision(21) << v << ") gave "
                    << (got ? std::to_string(*got) : "a refusal") << ", the reference "
                    << (expected ? std::to_string(*expected) : "a refusal");
  }
  EXPECT_EQ(mismatches, 0u);
  return values.size();
}

// v, its nearest extended neighbours and the values a few steps of 2^-k away on either side.
void AddNeighbourhood(std::vector<long double>& values, long double v) {
  constexpr long double inf = std::numeric_limits<long double>::infinity();
  values.push_back(v);
  values.push_back(std::nextafter(v, inf));
  values.push_back(std::nextafter(v, -inf));
  for (int k = 1; k <= 64; k += 7) {
    values.push_back(v + std::ldexp(1.0L, -k));
    values.push_back(v - std::ldexp(1.0L, -k));
  }
}

TEST(NumbersTrunc, EveryIntegerOfTheDrawingsRangeAndItsNeighboursTruncateAsBefore) {
  // Columns, rows and plot coordinates stay within the 16-bit range and a little beyond it.
  std::vector<long double> values;
  for (long n = -70'000; n <= 70'000; ++n) AddNeighbourhood(values, static_cast<long double>(n));
  for (long n = -70'000; n <= 70'000; ++n) values.push_back(n + 0.5L);
  EXPECT_GT(ExpectSameAsReference(values), 140'000u * 20);
}

TEST(NumbersTrunc, TheEndsOfThe32BitRangeAreKeptAndRefusedAsBefore) {
  std::vector<long double> values;
  for (long double end :
       {2147483647.0L, 2147483648.0L, 2147483649.0L, -2147483647.0L, -2147483648.0L, -2147483649.0L, -2147483650.0L})
    AddNeighbourhood(values, end);
  // Half an integer below each end and the doubles nearest to it.
  for (double end : {2147483647.5, 2147483648.0, -2147483648.5, -2147483649.0}) {
    AddNeighbourhood(values, end);
    AddNeighbourhood(values, std::nextafter(end, 0.0));
  }
  constexpr long double inf = std::numeric_limits<long double>::infinity();
  for (long double v :
       {inf, -inf, std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::max(),
        std::numeric_limits<long double>::lowest(), 0.0L, -0.0L, std::numeric_limits<long double>::denorm_min()})
    values.push_back(v);
  ExpectSameAsReference(values);
  EXPECT_EQ(TruncOrRefusal(2147483647.99L), 2147483647);
  EXPECT_EQ(TruncOrRefusal(-2147483648.99L), -2147483648L);
  EXPECT_EQ(TruncOrRefusal(2147483648.0L), std::nullopt);
  EXPECT_EQ(TruncOrRefusal(-2147483649.0L), std::nullopt);
}

TEST(NumbersTrunc, RandomValuesOfEveryMantissaAndSizeTruncateAsBefore) {
  std::mt19937_64 random(20261224);
  std::uniform_int_distribution<int> exponent(-80, 33);
  std::vector<long double> values;
  for (int i = 0; i < 1'000'000; ++i) {
    // A full 64-bit mantissa, so that values between two doubles are met.
    uint64_t mantissa = random() | (uint64_t{1} << 63);
    long double v = std::ldexp(static_cast<long double>(mantissa), exponent(random) - 64);
    values.push_back(random() & 1 ? -v : v);
  }
  ExpectSameAsReference(values);
}

}  // namespace
}  // namespace cv::test
