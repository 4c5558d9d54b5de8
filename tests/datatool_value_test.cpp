// curvador-data value: a curve's value at an x read off the straight line between neighbouring
// points, against values worked out by hand; the command's text and JSON on a file made by the
// program's own conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "datatool/value.h"
#include "support/datatool_support.h"

namespace cv::test {
namespace {

using datatool::ValueAt;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST(DatatoolValue, ValuesAtPointsBetweenThemAndBeyondTheEnds) {
  struct Case {
    std::vector<float> x, y;
    double at;
    std::optional<double> value;
  } cases[] = {
      // Increasing x: at the ends, at a point, between points, just beyond either end.
      {{0, 10, 20, 30}, {10, 20, 40, 40}, 0, 10},
      {{0, 10, 20, 30}, {10, 20, 40, 40}, 5, 15},
      {{0, 10, 20, 30}, {10, 20, 40, 40}, 10, 20},
      {{0, 10, 20, 30}, {10, 20, 40, 40}, 17.5, 35},
      {{0, 10, 20, 30}, {10, 20, 40, 40}, 30, 40},
      {{0, 10, 20, 30}, {10, 20, 40, 40}, -0.001, std::nullopt},
      {{0, 10, 20, 30}, {10, 20, 40, 40}, 30.001, std::nullopt},
      // Decreasing x: the same line.
      {{30, 20, 10, 0}, {40, 40, 20, 10}, 5, 15},
      {{30, 20, 10, 0}, {40, 40, 20, 10}, 30, 40},
      // x back and forth: the first pair in the file's order around x, or the first point at it.
      {{0, 10, 5, 20}, {0, 100, 60, 210}, 7.5, 75},
      {{0, 10, 5, 20}, {0, 100, 60, 210}, 5, 50},
      {{0, 10, 5, 20}, {0, 100, 60, 210}, 15, 160},
      {{0, 10, 5, 20}, {0, 100, 60, 210}, 20, 210},
      // A value that is not finite leaves a gap on both sides of its point.
      {{0, 10, 20, 30}, {0, NaN, 20, 30}, 5, std::nullopt},
      {{0, 10, 20, 30}, {0, NaN, 20, 30}, 10, std::nullopt},
      {{0, 10, 20, 30}, {0, NaN, 20, 30}, 15, std::nullopt},
      {{0, 10, 20, 30}, {0, NaN, 20, 30}, 20, 20},
      {{0, 10, 20, 30}, {0, NaN, 20, 30}, 25, 25},
      {{0, Inf, 20}, {0, 1, 2}, 10, std::nullopt},
      {{0, Inf, 20}, {0, 1, 2}, 20, 2},
      // Double precision: a third, and a whole number between two singles.
      {{0, 3}, {0, 1}, 1, 1.0 / 3.0},
      {{0, 2}, {16777216, 16777218}, 1, 16777217.0},
      // One point, none.
      {{5}, {7}, 5, 7},
      {{5}, {7}, 4, std::nullopt},
      {{}, {}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<double> v = ValueAt(c.x, c.y, c.at);
    ASSERT_EQ(v.has_value(), c.value.has_value()) << "at " << c.at << " x[0] " << (c.x.empty() ? 0 : c.x[0]);
    if (v) {
      EXPECT_EQ(*v, *c.value) << "at " << c.at;
    }
  }
}

// Two curves of four points, as the conversion reads them.
constexpr const char* TwoCurves =
    "2 0\r\n"
    "ALTURA (m)\r\n"
    "RENDIMENTO\r\n"
    "0 10 1\r\n"
    "10 20 3\r\n"
    "20 40 2.5\r\n"
    "30 40 0.1";

TEST(DatatoolValue, TextAndJsonOfTheCommand) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  ASSERT_FALSE(ConvertWithF5(run, "V.TXT", std::string(TwoCurves) + "\r\n", "V.CVD").empty());

  ToolResult text = RunDataTool({"value", "V.CVD", "--chart", "1", "--x", "0", "--x", "12.5", "--x=25", "--x", "30",
                                 "--x", "-1", "--x", "30.5"},
                                run.dir());
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // 12.5: 20 + 20 / 4 and 3 - 0.5 / 4; 25: 40 and 2.5 + (0.1 - 2.5) / 2, nearest single 1.3.
  EXPECT_EQ(text.out,
            "x=0 A=10 B=1\n"
            "x=12.5 A=25 B=2.875\n"
            "x=25 A=40 B=1.3\n"
            "x=30 A=40 B=0.1\n"
            "x=-1 A=- B=-\n"
            "x=30.5 A=- B=-\n");

  ToolResult one = RunDataTool({"value", "--json", "V.CVD", "--chart", "1", "--x", "5"}, run.dir());
  ASSERT_EQ(one.exitCode, 0) << one.err;
  EXPECT_EQ(one.out,
            "{\"chart\":1,\"x\":5,\"curves\":[{\"letter\":\"A\",\"name\":\"ALTURA (m)\",\"y\":15},"
            "{\"letter\":\"B\",\"name\":\"RENDIMENTO\",\"y\":2}]}\n");
  ToolResult two = RunDataTool({"value", "--json", "V.CVD", "--chart", "1", "--x", "1E1", "--x", "40"}, run.dir());
  ASSERT_EQ(two.exitCode, 0) << two.err;
  EXPECT_EQ(two.out,
            "[{\"chart\":1,\"x\":10,\"curves\":[{\"letter\":\"A\",\"name\":\"ALTURA (m)\",\"y\":20},"
            "{\"letter\":\"B\",\"name\":\"RENDIMENTO\",\"y\":3}]},"
            "{\"chart\":1,\"x\":40,\"curves\":[{\"letter\":\"A\",\"name\":\"ALTURA (m)\",\"y\":null},"
            "{\"letter\":\"B\",\"name\":\"RENDIMENTO\",\"y\":null}]}]\n");
}

TEST(DatatoolValue, BadUsageAndMissingChartsAreRefused) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  ASSERT_FALSE(ConvertWithF5(run, "V.TXT", std::string(TwoCurves) + "\r\n", "V.CVD").empty());
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{"value", "V.CVD", "--chart", "1"}, 2, "--x X is needed"},
      {{"value", "V.CVD", "--x", "1"}, 2, "--chart N is needed"},
      {{"value", "V.CVD", "--chart", "1", "--x", "abc"}, 2, "--x takes a finite number (1.5, -2, 1E3), not 'abc'"},
      {{"value", "V.CVD", "--chart", "1", "--x", "nan"}, 2, "not 'nan'"},
      {{"value", "V.CVD", "--chart", "1", "--x", "1E400"}, 2, "not '1E400'"},
      {{"value", "V.CVD", "--chart", "2", "--x", "1"}, 1, "V.CVD: chart 2: the file holds no such chart"},
      {{"value", "NONE.CVD", "--chart", "1", "--x", "1"}, 1, "NONE.CVD"},
  };
  for (const Case& c : cases) {
    ToolResult r = RunDataTool(c.args, run.dir());
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace cv::test
