#pragma once
// What the fault tests through the real binary share: the sample chart file, key scripts that
// end in a print, a plot or a save, and the checks that a run ended in the run-time error report
// at the step that failed.
#include <gtest/gtest.h>

#include <string>

#include "support/control_files.h"
#include "frontends/headless/headless_frontend.h"
#include "support/e2e.h"

namespace cv::test {

// Two charts: chart 1 of two curves (records 2 to 4), chart 2 of one curve, whose header lies
// at record 5, across a 4096-byte block boundary with only zeros behind its first 2048 bytes.
inline std::string TwoChartFile() {
  testfiles::ChartSpec first, second;
  first.number = 1;
  first.title1 = "PRIMEIRO";
  first.curves = {{1.0f, 2.0f, 3.0f}, {3.0f, 2.0f, 1.0f}};
  first.low = {0.0f, 0.0f};
  first.high = {4.0f, 4.0f};
  second.number = 2;
  second.title1 = "SEGUNDO";
  second.curves = {{5.0f, 6.0f, 7.0f}};
  second.low = {0.0f};
  second.high = {10.0f};
  return testfiles::CurveDataFile({0.0f, 1.0f, 2.0f}, {first, second});
}

// A chart of ten curves of 1535 points: its plot and its hardcopy are each more than a pipe
// holds.
inline std::string LargeChartFile() {
  std::vector<float> xs;
  for (int j = 0; j < 1535; ++j) xs.push_back(static_cast<float>(j));
  testfiles::ChartSpec c;
  for (int i = 0; i < 10; ++i) {
    std::vector<float> ys;
    for (int j = 0; j < 1535; ++j) ys.push_back(static_cast<float>((j * (i + 3)) % 97));
    c.curves.push_back(ys);
    c.low.push_back(0.0f);
    c.high.push_back(100.0f);
  }
  return testfiles::CurveDataFile(xs, {c});
}

// Title screen, DADOS.CVD on the options form, the chart form of chart 1, its preview; then F9
// prints the page or F10 plots it, and ESC leads out of the preview, the chart form and the
// program.
inline const std::string PrintChart = "<ENTER>DADOS.CVD<ENTER><ENTER><F9><ESC><ESC><ESC>";
inline const std::string PlotChart = "<ENTER>DADOS.CVD<ENTER><ENTER><F10><ESC><ESC><ESC>";

// How many keys the program read up to and including the first `step` of the script: after a
// step that failed the program waits for no further key.
inline size_t KeysThrough(const std::string& script, const std::string& step) {
  std::string error;
  auto keys = ParseKeyScript(script.substr(0, script.find(step) + step.size()), error);
  return keys ? keys->size() : 0;
}

// The run ended in one run-time error report of `code` whose detail holds each of `details`,
// right after the key of `step` (no later key was read), with the exit snapshot.
inline void ExpectFailedAt(const E2eResult& r, int code, const std::string& script, const std::string& step,
                           std::initializer_list<std::string> details) {
  EXPECT_EQ(r.exitCode, code) << r.stderrText;
  const std::string report = "Runtime error " + std::to_string(code) + ": ";
  EXPECT_EQ(r.stderrText.rfind(report, 0), 0u) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("Runtime error", report.size()), std::string::npos) << r.stderrText;
  for (const std::string& d : details)
    EXPECT_NE(r.stderrText.find(d), std::string::npos) << d << " in " << r.stderrText;
  ASSERT_FALSE(r.log.snapshots.empty());
  EXPECT_EQ(r.log.snapshots.back().kind, "exit");
  EXPECT_EQ(r.log.snapshots.back().number, code);
  size_t waits = 0;
  for (const Snapshot& s : r.log.snapshots) waits += s.kind == "wait";
  EXPECT_EQ(waits, KeysThrough(script, step)) << "keys read after the step that failed";
  EXPECT_EQ(r.stdoutText, "");
}

}  // namespace cv::test
