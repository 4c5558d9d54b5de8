// The place of a point (its column, row, plot x and plot y) against the extended-precision
// arithmetic it was always worked out by, kept here as the reference: every column the plot can
// take, and millions of values of every size, among them the ones where double precision alone
// would round otherwise (quotients next to a whole number or halfway between two singles),
// which the tests count so that they cannot pass without meeting them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "render/point_arithmetic.h"

namespace cv {
namespace {

// ---- The reference: the arithmetic as it was -------------------------------------------------

float ReferenceRoundToSingle(long double v) {
  constexpr long double overflow = 0x1p128L - 0x1p103L;
  if (v >= overflow) return std::numeric_limits<float>::infinity();
  if (v <= -overflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

long ReferenceTrunc(long double v) { return static_cast<long>(std::trunc(v)); }

long ReferenceColumn(float x, float xFrom, float xTo) {
  long double from = xFrom, to = xTo;
  long double column = (x - from) * 440 / (to - from);
  return ReferenceTrunc(std::clamp<long double>(column, -733, 5632));
}

float ReferenceSingleQuotient(long n, float a, float b, float d) {
  return ReferenceRoundToSingle(n * (static_cast<long double>(a) - b) / d);
}

long ReferenceRowOffset(float y, float low, float range, long frameHeight) {
  if (range == 0) return frameHeight;
  float quotient = ReferenceRoundToSingle(frameHeight * (static_cast<long double>(y) - low) / range);
  return frameHeight - ReferenceTrunc(std::clamp(quotient, -32768.0f, 32767.0f));
}

long ReferencePlotX(long column) { return ReferenceTrunc(static_cast<long double>(column) * 7600 / 440) + 2665; }

long ReferencePlotY(float y, float low, float range) {
  if (range == 0) return 1370;
  float a = ReferenceRoundToSingle(static_cast<long double>(y) * 4980 / range);
  float b = ReferenceRoundToSingle(static_cast<long double>(low) * 4980 / range);
  long double qy = std::trunc(static_cast<long double>(a)) - std::trunc(static_cast<long double>(b)) + 1370;
  return static_cast<long>(std::clamp<long double>(qy, -32768, 32767));
}

// ---- Values --------------------------------------------------------------------------------

// A finite single of any size and sign, from its bits.
float AnySingle(std::mt19937& random) {
  for (;;) {
    float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (std::isfinite(f)) return f;
  }
}

// A single of the sizes charts have: a few digits before and after the point.
float ChartSingle(std::mt19937& random) {
  std::uniform_real_distribution<float> value(-5000, 5000);
  std::uniform_int_distribution<int> scale(-4, 3);
  return value(random) * std::pow(10.0f, static_cast<float>(scale(random)));
}

float Step(float f, int steps) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  for (; steps > 0; --steps) f = std::nextafter(f, inf);
  for (; steps < 0; ++steps) f = std::nextafter(f, -inf);
  return f;
}

bool Representable(float f) { return std::isfinite(f); }

// ---- Column ----------------------------------------------------------------------------------

TEST(RenderPointArithmetic, ColumnsAreTheExtendedOnes) {
  std::mt19937 random(440);
  size_t checked = 0, doubleWouldDiffer = 0;
  auto check = [&](float x, float from, float to) {
    if (!std::isfinite(x) || from == to) return;
    long expected = ReferenceColumn(x, from, to);
    ASSERT_EQ(FrameColumn(x, from, to), expected) << x << " " << from << " " << to;
    double q = (static_cast<double>(x) - from) * 440 / (static_cast<double>(to) - from);
    if (static_cast<long>(std::clamp(q, -733.0, 5632.0)) != expected) ++doubleWouldDiffer;
    ++checked;
  };
  for (int i = 0; i < 20'000; ++i) {
    float from = ChartSingle(random), to = ChartSingle(random);
    if (from == to) continue;
    // The place of each column and its neighbouring singles, where the quotient is a whole
    // number or next to one, and a point anywhere on the scale or beyond it.
    int k = std::uniform_int_distribution<int>(-800, 5700)(random);
    float x = static_cast<float>(from + k * (static_cast<double>(to) - from) / 440);
    for (int s = -3; s <= 3; ++s) check(Step(x, s), from, to);
    check(from + (to - from) * std::uniform_real_distribution<float>(-0.1f, 1.1f)(random), from, to);
    check(to, from, to);
    check(from, from, to);
  }
  for (int i = 0; i < 300'000; ++i) check(AnySingle(random), AnySingle(random), AnySingle(random));
  EXPECT_GT(checked, 400'000u);
  EXPECT_GT(doubleWouldDiffer, 0u) << "no case where double precision alone truncates otherwise";
}

// ---- Single quotients and rows ---------------------------------------------------------------

// The frame heights of the 200-, 350- and 480-line screens and the plotter's.
constexpr long Heights[] = {129, 219, 348, 4980};

TEST(RenderPointArithmetic, SingleQuotientsAreTheExtendedOnes) {
  std::mt19937 random(4980);
  size_t checked = 0, doubleWouldDiffer = 0;
  auto check = [&](long n, float a, float b, float d) {
    if (d == 0) return;
    float expected = ReferenceSingleQuotient(n, a, b, d);
    float got = SingleQuotient(n, a, b, d);
    ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected)) << n << " " << a << " " << b << " " << d;
    if (static_cast<float>(n * (static_cast<double>(a) - b) / d) != expected) ++doubleWouldDiffer;
    ++checked;
  };
  for (int i = 0; i < 200'000; ++i) {
    long n = Heights[i % 4];
    float d = ChartSingle(random), b = random() % 2 ? 0.0f : ChartSingle(random);
    // A quotient halfway between a single and the next: a numerator that comes close to it and
    // its neighbours.
    float target = ChartSingle(random);
    double halfway = (static_cast<double>(target) + Step(target, 1)) / 2;
    float a = static_cast<float>(halfway * d / n + b);
    for (int s = -4; s <= 4; ++s) check(n, Step(a, s), b, d);
    check(n, ChartSingle(random), b, d);
  }
  // n * a exactly halfway between two singles (an odd multiple of the half unit), and b too
  // small for a - b to differ from a in double precision but not in extended precision: double
  // precision alone rounds the tie to even, the extended quotient lies just off it.
  for (int i = 0; i < 20'000; ++i) {
    const long n = Heights[i % 4];
    const long odd = n >> std::countr_zero(static_cast<unsigned long>(n));
    const long first = ((1L << 24) + odd - 1) / odd, last = ((1L << 25) - 1) / odd;
    const long whole = std::uniform_int_distribution<long>(first, last)(random) | 1;
    const float a = static_cast<float>(whole);
    for (float d : {1.0f, 0.5f, -2.0f})
      for (float b : {std::ldexp(a, -58), -std::ldexp(a, -58), std::ldexp(a, -62)}) check(n, a, b, d);
  }
  for (int i = 0; i < 500'000; ++i) check(Heights[i % 4], AnySingle(random), AnySingle(random), AnySingle(random));
  // The largest singles and the overflow to infinity.
  for (float a : {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 1e30f, -1e30f})
    for (float d : {1e-30f, 1.0f, std::numeric_limits<float>::denorm_min(), 0.5f})
      for (int s = -2; s <= 2; ++s) check(4980, Step(a, s), 0, d);
  EXPECT_GT(checked, 2'000'000u);
  EXPECT_GT(doubleWouldDiffer, 0u) << "no case where double precision alone rounds otherwise";
}

TEST(RenderPointArithmetic, RowsAreTheExtendedOnes) {
  std::mt19937 random(348);
  for (int i = 0; i < 300'000; ++i) {
    long height = Heights[i % 3];
    float low = ChartSingle(random), range = ChartSingle(random);
    // On the scale, just beyond it, and anywhere.
    float y = low + range * std::uniform_real_distribution<float>(-0.2f, 1.2f)(random);
    if (!Representable(y)) continue;
    for (float value : {y, Step(y, 1), Step(y, -1), low, low + range, AnySingle(random)})
      ASSERT_EQ(RowOffset(value, low, range, height), ReferenceRowOffset(value, low, range, height))
          << value << " " << low << " " << range << " " << height;
    ASSERT_EQ(RowOffset(y, low, 0, height), height);
  }
  for (int i = 0; i < 300'000; ++i) {
    float y = AnySingle(random), low = AnySingle(random), range = AnySingle(random);
    ASSERT_EQ(RowOffset(y, low, range, 348), ReferenceRowOffset(y, low, range, 348)) << y << " " << low << " " << range;
  }
}

// ---- Plot x and y ----------------------------------------------------------------------------

TEST(RenderPointArithmetic, EveryColumnHasTheExtendedPlotX) {
  for (long column = -100'000; column <= 100'000; ++column) ASSERT_EQ(PlotX(column), ReferencePlotX(column)) << column;
}

TEST(RenderPointArithmetic, PlotYIsTheExtendedOne) {
  std::mt19937 random(1370);
  for (int i = 0; i < 300'000; ++i) {
    float low = ChartSingle(random), range = ChartSingle(random);
    float y = low + range * std::uniform_real_distribution<float>(-0.2f, 1.2f)(random);
    if (!Representable(y)) continue;
    for (float value : {y, Step(y, 1), Step(y, -1), low, low + range})
      ASSERT_EQ(PlotY(value, low, range), ReferencePlotY(value, low, range)) << value << " " << low << " " << range;
    ASSERT_EQ(PlotY(y, low, 0), 1370);
  }
  // Values of every size; quotients beyond 2^31 take the extended sum.
  for (int i = 0; i < 300'000; ++i) {
    float y = AnySingle(random), low = AnySingle(random), range = AnySingle(random);
    if (range == 0) continue;
    // A low whose quotient is not finite has no plot y (the chart never gives one).
    if (!std::isfinite(ReferenceSingleQuotient(4980, low, 0, range))) continue;
    ASSERT_EQ(PlotY(y, low, range), ReferencePlotY(y, low, range)) << y << " " << low << " " << range;
  }
}

}  // namespace
}  // namespace cv
