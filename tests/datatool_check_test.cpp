// curvador-data check: what the program stops on, found by the program's own reading code with
// the run-time error the program reports, and what it takes silently.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "support/curvedata_bytes.h"
#include "support/datatool_support.h"

namespace cv::test {
namespace {

// Two charts: chart 1 of ten curves at records 2..12, chart 2 of two at 13..15; 20 points.
std::string TwoCharts(E2eRun& run) { return ConvertWithF5(run, "BASE.TXT", ConversionText(12, 20, 3), "BASE.CVD"); }

size_t Header2() { return 13 * RecordBytes; }

// The line "Runtime error C: DETAIL" that the real program prints when it takes up chart
// `chart` of `name` on the chart form.
std::string ProgramStop(E2eRun& run, const std::string& name, int chart) {
  E2eResult r = run.Run("<ENTER>" + name + "<DOWN>" + std::to_string(chart) + "<ENTER><ESC><ESC><ESC>");
  size_t at = r.stderrText.find("Runtime error ");
  if (at == std::string::npos) return "the program did not stop: exit " + std::to_string(r.exitCode);
  return r.stderrText.substr(at, r.stderrText.find('\n', at) - at);
}

struct Damage {
  const char* name;
  int chart;  // the chart the program stops on
  std::function<void(std::string&)> apply;
};

TEST(DatatoolCheck, FindsWhatTheProgramStopsOnWithItsRuntimeError) {
  const Damage damages[] = {
      {"CUT.CVD", 2, [](std::string& f) { f.resize(f.size() - 100); }},                  // last record cut short
      {"LOST.CVD", 2, [](std::string& f) { f.resize(f.size() - RecordBytes); }},         // last record missing
      {"MANY.CVD", 2, [](std::string& f) { PutWord(f, Header2() + 112, 11); }},          // curveCount 11
      {"NEG.CVD", 2, [](std::string& f) { PutWord(f, Header2() + 112, -1); }},           // curveCount -1
      {"POINTS.CVD", 1, [](std::string& f) { PutWord(f, 2 * RecordBytes + 110, -5); }},  // pointCount -5
      {"PAST.CVD", 1, [](std::string& f) { PutWord(f, 0, 40); }},                        // directory past the end
      // Chart 2's header at the last record, with one curve behind it.
      {"REACH.CVD", 2, [](std::string& f) { PutWord(f, 2, 15), PutWord(f, 15 * RecordBytes + 112, 1); }},
      {"SHORT.CVD", 1, [](std::string& f) { f.resize(3000); }},  // not even a directory
  };
  E2eRun run;
  ASSERT_TRUE(run.resources());
  const std::string base = TwoCharts(run);
  ASSERT_EQ(base.size(), 16 * RecordBytes);
  std::vector<std::string> args{"check"};
  for (const Damage& d : damages) {
    std::string file = base;
    d.apply(file);
    run.WriteFile(d.name, file);
    args.push_back(d.name);
  }
  ToolResult r = RunDataTool(args, run.dir());
  EXPECT_EQ(r.exitCode, 1);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    const std::string stop = ProgramStop(run, d.name, d.chart);
    ASSERT_EQ(stop.rfind("Runtime error ", 0), 0u) << stop;
    EXPECT_NE(r.out.find(std::string(d.name) + ": "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the program stops on it: " + stop), std::string::npos) << stop << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("BASE.CVD"), std::string::npos);
  // The undamaged file is fine.
  ToolResult fine = RunDataTool({"check", "BASE.CVD"}, run.dir());
  EXPECT_EQ(fine.exitCode, 0);
  EXPECT_EQ(fine.out, "BASE.CVD: ok\n");
  EXPECT_EQ(RunDataTool({"check", "-q", "BASE.CVD"}, run.dir()).out, "");
}

TEST(DatatoolCheck, ReportsWhatTheProgramTakesSilently) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> apply;
    const char* finding;
  } cases[] = {
      {"a value that is no number", [](std::string& f) { PutSingle(f, 3 * RecordBytes + 4 * 4, std::nanf("")); },
       "chart 1, curve 1 (record 3): 1 value is not a finite number (the first at point 5: nan)"},
      {"an infinite x", [](std::string& f) { PutSingle(f, RecordBytes, -std::numeric_limits<float>::infinity()); },
       "chart 1, x values (record 1): 1 value is not a finite number (the first at point 1: -inf)"},
      {"values beyond the count", [](std::string& f) { PutSingle(f, 14 * RecordBytes + 4 * 30, 2.5f); },
       "chart 2, curve 1 (record 14): 1 value other than 0 beyond the 20 points of the count (the first in cell 31)"},
      {"a control character in a name", [](std::string& f) { f[Header2() + 194 + 55 + 2] = 7; },
       "chart 2 (record 13): the name of curve 2 holds control character 0x07 at position 3"},
      {"a title with control characters", [](std::string& f) { f[2 * RecordBytes] = 0; },
       "chart 1 (record 2): title 1 holds control character 0x00 at position 1"},
      {"a count beyond the record", [](std::string& f) { PutWord(f, Header2() + 110, 2000); },
       "chart 2 (record 13): pointCount 2000 is beyond the 1536 cells of a record; the program takes 1536"},
      {"a scale that is not finite",
       [](std::string& f) { PutSingle(f, Header2() + 154, std::numeric_limits<float>::infinity()); },
       "chart 2 (record 13): the scale of curve 1"},
      {"charts that share records", [](std::string& f) { PutWord(f, 0, 13); },
       "charts 1 (records 13..15) and 2 (records 13..15) share records"},
  };
  E2eRun run;
  ASSERT_TRUE(run.resources());
  const std::string base = TwoCharts(run);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = base;
    c.apply(file);
    run.WriteFile("D.CVD", file);
    ToolResult r = RunDataTool({"check", "D.CVD"}, run.dir());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find(std::string("D.CVD: ") + c.finding), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("the program stops"), std::string::npos) << r.out;
    // And the program takes both charts up without stopping.
    for (int chart : {1, 2}) EXPECT_EQ(ProgramStop(run, "D.CVD", chart), "the program did not stop: exit 0") << chart;
  }
}

}  // namespace
}  // namespace cv::test
