// value: each curve's value at one or more x values, as text ("x=12.5 A=38.21 B=-") or JSON.
#include "datatool/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "datatool/args.h"
#include "datatool/common.h"
#include "datatool/io.h"
#include "datatool/text.h"
#include "datatool/tool.h"
#include "platform/values/numbers.h"

namespace cv::datatool {
namespace {

bool Finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

// Needs x0 and x1 to differ, which the strict comparisons in ValueAt ensure. From (10, 20) to (20,
// 40) at 12.5, t is 0.25 and the value 25; with the points swapped t is 0.75 and the value is
// again 25. Widening before subtracting keeps the difference of two huge singles from overflowing.
double Between(float x0, float y0, float x1, float y1, double at) {
  const double t = (at - x0) / (static_cast<double>(x1) - x0);
  const double v = y0 + (static_cast<double>(y1) - y0) * t;
  // The line never leaves its two values, whatever the rounding.
  return std::clamp(v, static_cast<double>(std::min(y0, y1)), static_cast<double>(std::max(y0, y1)));
}

// The shortest text that reads back as the same double.
std::string XText(double v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  (void)ec;  // 32 characters hold every double
  return std::string(buffer, end);
}

// A value read off is written as the data's own values are: the shortest text of its single.
std::optional<float> AsSingle(std::optional<double> v) {
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

// Curves are lettered by position, and one without a value here keeps its place as "-".
std::string TextLine(const ChartData& c, double at) {
  std::string line = "x=" + XText(at);
  for (size_t i = 0; i < c.curves.size(); ++i) {
    std::optional<float> v = AsSingle(ValueAt(c.x, c.y(i), at));
    line += " " + std::string(1, static_cast<char>('A' + i)) + "=" + (v ? ValueText(*v) : "-");
  }
  return line + "\n";
}

// ValueText is enough for y, since ValueAt returns only finite values, and XValues has refused any
// x that JSON could not hold.
std::string JsonObject(const ChartData& c, double at) {
  std::vector<std::string> curves;
  for (size_t i = 0; i < c.curves.size(); ++i) {
    std::optional<float> v = AsSingle(ValueAt(c.x, c.y(i), at));
    curves.push_back("{\"letter\":\"" + std::string(1, static_cast<char>('A' + i)) + "\",\"name\":" +
                     JsonString(FieldText(c.curves[i].name)) + ",\"y\":" + (v ? ValueText(*v) : "null") + "}");
  }
  return "{\"chart\":" + std::to_string(c.chart) + ",\"x\":" + XText(at) + ",\"curves\":" + JsonArray(curves) + "}";
}

std::vector<double> XValues(const Args& args) {
  std::vector<double> xs;
  for (const std::string& text : args.values("--x")) {
    std::optional<long double> v = ParseReal(text);
    // Tested after narrowing to double: a number can be finite as a long double and infinite as a
    // double.
    if (!v || !std::isfinite(static_cast<double>(*v)))
      throw UsageError("--x takes a finite number (1.5, -2, 1E3), not '" + text + "'");
    xs.push_back(static_cast<double>(*v));
  }
  if (xs.empty()) throw UsageError("--x X is needed");
  return xs;
}

}  // namespace

std::optional<double> ValueAt(const std::vector<float>& x, const std::vector<float>& y, double at) {
  // Points without a partner in the other list are ignored.
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    if (!Finite(x[i], y[i])) continue;
    if (x[i] == at) return y[i];
    // The first point has no line leading to it, and a point after one that is not finite starts a
    // new line.
    if (i == 0 || !Finite(x[i - 1], y[i - 1])) continue;
    // Sorting the two ends lets x run either way. With x values 1, 3, 2 and `at` 2.5, the pair 1
    // to 3 answers before 3 to 2 is reached. Two equal x values never pass the strict test, and an
    // `at` on an end was met by the equality test above.
    const double lo = std::min(x[i - 1], x[i]), hi = std::max(x[i - 1], x[i]);
    if (lo < at && at < hi) return Between(x[i - 1], y[i - 1], x[i], y[i], at);
  }
  return std::nullopt;
}

int RunValue(const std::vector<std::string>& arguments) {
  Args args(arguments, {{"--chart", true}, {"--x", true}, {"--json"}});
  args.RequireFiles(1, 1, "one curve data file");
  std::optional<int> chart = args.integer("--chart", 1, ChartsPerFile);
  if (!chart) throw UsageError("--chart N is needed");
  // The arguments are checked before the work folder is made or the data file opened.
  const std::vector<double> xs = XValues(args);

  TempFolder work;
  DataFileArgument file(args.files()[0], work.path());
  CurveFileReader reader(work.path());
  OpenCurveFile(reader, file);
  const ChartData c = RequireChart(reader, file, *chart);

  std::string out;
  if (args.flag("--json")) {
    std::vector<std::string> items;
    for (double at : xs) items.push_back(JsonObject(c, at));
    // One x gives a bare object, two or more give an array in the order of xs.
    out = (xs.size() == 1 ? items[0] : JsonArray(items)) + "\n";
  } else {
    for (double at : xs) out += TextLine(c, at);
  }
  WriteStandardOutput(out);
  return ExitOk;
}

}  // namespace cv::datatool
