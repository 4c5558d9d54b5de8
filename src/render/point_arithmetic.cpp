// A point's place on the screen and on the plotter. Each result is first worked out in double
// precision: a result of at most four roundings, each within 2^-53 of its value, lies within
// 4.5e-16 of its size from the exact quotient, and the extended one within 2.2e-19, so that
// both truncate to the same whole number, or round to the same single, unless the quotient lies
// closer than that to a whole number or to a value halfway between two singles. Only there is
// the point worked out again in extended precision, as the charts always were.
#include "render/point_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/values/numbers.h"
#include "render/sheet_layout.h"

namespace cv {

namespace {

// Farther than this from a whole number, a column in double precision truncates as the extended
// one does: 2^-30 is far more than the 2.6e-12 by which the two may differ below MaxColumn + 1.
constexpr double ColumnMargin = 0x1p-30;
// Farther than this part of its size from a value halfway between two singles, a quotient in
// double precision rounds to the single the extended one rounds to: 2^-50 is 8.9e-16, twice
// the 4.5e-16 by which the two may differ, and still more than that when the ends of the
// stretch around the quotient are rounded to doubles.
constexpr double HalfwayMargin = 0x1p-50;
// Quotients beyond this size are left to extended precision, which also knows the infinities.
constexpr double LargestDoubleQuotient = 0x1p100;

long ExtendedColumn(float x, float from, float to) {
  long double column = (x - static_cast<long double>(from)) * screen_sheet::FrameWidth /
                       (to - static_cast<long double>(from));
  return Trunc(std::clamp<long double>(column, MinColumn, MaxColumn));
}

float ExtendedSingleQuotient(long n, float a, float b, float d) {
  return RoundToSingle(n * (static_cast<long double>(a) - b) / d);
}

// The single nearest to v when every value within `margin` of v rounds to it: both ends of that
// stretch round to one single, and what lies between them can round to no other.
std::optional<float> SingleAround(double v, double margin) {
  const auto f = static_cast<float>(v);
  if (static_cast<float>(v - margin) != f || static_cast<float>(v + margin) != f) return std::nullopt;
  return f;
}

}  // namespace

float RoundToSingle(long double v) {
  // Half a unit in the last place above the largest single rounds (to even) up to 2^128.
  constexpr long double overflow = 0x1p128L - 0x1p103L;
  if (v >= overflow) return std::numeric_limits<float>::infinity();
  if (v <= -overflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

float SingleQuotient(long n, float a, float b, float d) {
  const double q = n * (static_cast<double>(a) - b) / d;
  if (std::fabs(q) < LargestDoubleQuotient)
    if (auto single = SingleAround(q, std::fabs(q) * HalfwayMargin)) return *single;
  return ExtendedSingleQuotient(n, a, b, d);
}

long FrameColumn(float x, float from, float to) {
  const double q = (static_cast<double>(x) - from) * screen_sheet::FrameWidth / (static_cast<double>(to) - from);
  // Beyond the next whole number past either end, the extended quotient is beyond that end too.
  if (q >= MaxColumn + 1) return MaxColumn;
  if (q <= MinColumn - 1) return MinColumn;
  const auto whole = static_cast<long>(q);  // toward zero, as Trunc
  const double fraction = std::fabs(q - static_cast<double>(whole));
  if (fraction > ColumnMargin && fraction < 1 - ColumnMargin) return std::clamp(whole, MinColumn, MaxColumn);
  return ExtendedColumn(x, from, to);
}

long RowOffset(float y, float low, float range, long frameHeight) {
  if (range == 0) return frameHeight;
  const float quotient = SingleQuotient(frameHeight, y, low, range);
  // A single held in the 16-bit range truncates as Trunc does it.
  return frameHeight - static_cast<long>(std::clamp(quotient, -32768.0f, 32767.0f));
}

long PlotX(long column) {
  // column * 190 / 11 exactly: a whole number, or at least 1/11 away from one, so that integer
  // division truncates it as Trunc truncates the extended quotient.
  return column * plot_sheet::FrameWidth / screen_sheet::FrameWidth + plot_sheet::FrameLeft;
}

// The second quotient is finite, since a nonzero difference of two singles is at least a unit
// in the last place of the smaller one and low / range stays below 2^25: the difference is a
// number.
long PlotY(float y, float low, float range) {
  using plot_sheet::FrameBottom, plot_sheet::FrameHeight;
  if (range == 0) return FrameBottom;
  const float a = SingleQuotient(FrameHeight, y, 0, range);
  const float b = SingleQuotient(FrameHeight, low, 0, range);
  // Whole numbers below 2^31 are added up exactly either way.
  constexpr float exactBound = 0x1p31f;
  if (std::fabs(a) < exactBound && std::fabs(b) < exactBound)
    return std::clamp<long>(static_cast<long>(a) - static_cast<long>(b) + FrameBottom, -32768, 32767);
  long double qy = std::trunc(static_cast<long double>(a)) - std::trunc(static_cast<long double>(b)) + FrameBottom;
  return static_cast<long>(std::clamp<long double>(qy, -32768, 32767));
}

}  // namespace cv
