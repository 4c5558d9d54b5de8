// The buffered printer and plotter ports of the real program: a block that cannot be written
// (a full device, a command that went away without reading) ends the run in the run-time error
// report, and files, devices and commands get the same whole streams.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "control_files.h"
#include "support/e2e.h"

namespace cv::test {
namespace {

namespace tf = testfiles;

// Options form, chart form of DADOS.CVD, preview; F9 prints page 1, F10 plots it; ESC three
// times to the end.
const std::string PrintAndEnd = "<ENTER>DADOS.CVD<ENTER><ENTER><F9><ESC><ESC><ESC>";
const std::string PlotAndEnd = "<ENTER>DADOS.CVD<ENTER><ENTER><F10><ESC><ESC><ESC>";
const std::string PrintPlotAndEnd = "<ENTER>DADOS.CVD<ENTER><ENTER><F9><F10><ESC><ESC><ESC>";

// Five curves of 1535 points: the hardcopy and the plot each fill more than a block (and more
// than a pipe holds), so a command that never reads makes a write wait until it has gone.
std::string LargeChartFile() {
  const int points = 1535;
  std::vector<float> xs(points);
  for (int i = 0; i < points; ++i) xs[static_cast<size_t>(i)] = static_cast<float>(i);
  tf::ChartSpec c;
  for (int n = 1; n <= 5; ++n) {
    std::vector<float> ys(points);
    for (int i = 0; i < points; ++i) ys[static_cast<size_t>(i)] = std::sin(static_cast<float>(i * n) / 100.0f);
    c.curves.push_back(ys);
    c.low.push_back(-1);
    c.high.push_back(1);
  }
  c.letters2 = "";
  return tf::CurveDataFile(xs, {c});
}

TEST(E2eBufferedPorts, ABlockThatCannotBeWrittenEndsInTheRunTimeErrorReport) {
  struct Case {
    std::string keys, port, target;
  };
  const Case cases[] = {
      {PrintAndEnd, "LPT1", "/dev/full"},
      {PrintAndEnd, "LPT1", "|exit 0"},
      {PlotAndEnd, "COM1", "/dev/full"},
      {PlotAndEnd, "COM1", "|true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port + " " + c.target);
    E2eRun run;
    ASSERT_TRUE(run.resources());
    run.WriteFile("DADOS.CVD", LargeChartFile());
    const std::string option = c.port == "LPT1" ? "--lpt1=" : "--com1=";
    E2eResult r = run.Run(c.keys, {option + c.target});
    EXPECT_EQ(r.exitCode, 101) << r.stderrText;
    EXPECT_EQ(RuntimeErrorLines(r.stderrText), 1) << r.stderrText;
    EXPECT_EQ(r.stderrText.rfind("Runtime error 101: " + c.port + " target '" + c.target + "': write failed", 0), 0u)
        << r.stderrText;
    ASSERT_FALSE(r.log.snapshots.empty());
    EXPECT_EQ(r.log.snapshots.back().kind, "exit");
    EXPECT_EQ(r.log.snapshots.back().number, 101);
    // The preview waited for the hardcopy or plot key and for nothing after it.
    int graphicsWaits = 0;
    for (const Snapshot& s : r.log.snapshots) graphicsWaits += s.kind == "wait" && s.graphics;
    EXPECT_EQ(graphicsWaits, 1);
  }
}

TEST(E2eBufferedPorts, FilesDevicesAndCommandsGetTheWholeStreams) {
  E2eRun files;
  ASSERT_TRUE(files.resources());
  files.WriteFile("DADOS.CVD", LargeChartFile());
  E2eResult r = files.Run(PrintPlotAndEnd, {"--lpt1=LPT1.PRN", "--com1=COM1.PLT", "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string printed = files.ReadFile("LPT1.PRN");
  const std::string plotted = files.ReadFile("COM1.PLT");
  // A page of the 640 x 480 screen: reset, the 80 bands, the form feed, and the reset at the end
  // of the cycle.
  EXPECT_EQ(printed.size(), 2u + 3u + 80u * 985u + 1u + 2u);
  EXPECT_GT(plotted.size(), 65536u);
  EXPECT_EQ(plotted.rfind("IN;", 0), 0u);

  E2eRun commands;
  commands.WriteFile("DADOS.CVD", LargeChartFile());
  r = commands.Run(PrintPlotAndEnd, {"--lpt1=|cat > got.prn", "--com1=|sleep 0.2; cat > got.plt", "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(commands.ReadFile("got.prn"), printed);
  EXPECT_EQ(commands.ReadFile("got.plt"), plotted);

  E2eRun devices;
  devices.WriteFile("DADOS.CVD", LargeChartFile());
  r = devices.Run(PrintPlotAndEnd, {"--lpt1=/dev/null", "--com1=/dev/null", "--quiet"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText, "");
}

}  // namespace
}  // namespace cv::test
