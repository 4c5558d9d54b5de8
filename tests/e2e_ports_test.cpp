// The printer and serial ports of the real program on command targets: a command that fails or
// never takes its bytes ends the run in the run-time error report; a working one is silent.
#include <gtest/gtest.h>

#include "control_files.h"
#include "support/e2e.h"

namespace cv::test {
namespace {

namespace tf = testfiles;

// Options form, ALT-P on its first item (the text screen to the printer), ESC out of the program.
const std::string PrintScreenAndEnd = "<ENTER><ALT-P><ESC>";
// What ALT-P prints: a form feed, then the 25 rows of 80 characters, each ended by a line feed.
constexpr size_t ScreenPrintBytes = 1 + 25 * 81;

// Options form, chart form of DADOS.CVD, preview, F10 plots the page, ESC three times to the end.
const std::string PlotAndEnd = "<ENTER>DADOS.CVD<ENTER><ENTER><F10><ESC><ESC><ESC>";

std::string OneChartFile() {
  tf::ChartSpec c;
  c.curves = {{1.0f, 2.0f, 3.0f}};
  c.low = {0.0f};
  c.high = {4.0f};
  return tf::CurveDataFile({0.0f, 1.0f, 2.0f}, {c});
}

void ExpectReport(const E2eResult& r, const std::string& port, const std::string& target, const std::string& why) {
  EXPECT_EQ(r.exitCode, 101) << r.stderrText;
  EXPECT_EQ(RuntimeErrorLines(r.stderrText), 1) << r.stderrText;
  EXPECT_EQ(r.stderrText.rfind("Runtime error 101: ", 0), 0u) << r.stderrText;
  EXPECT_NE(r.stderrText.find(port + " target '" + target + "'"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find(why), std::string::npos) << r.stderrText;
  ASSERT_FALSE(r.log.snapshots.empty());
  EXPECT_EQ(r.log.snapshots.back().kind, "exit");
  EXPECT_EQ(r.log.snapshots.back().number, 101);
}

TEST(E2ePorts, PrinterCommandThatFailsIsReportedAfterANormalEnd) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  const std::string target = "|cat > got.prn; exit 3";
  E2eResult r = run.Run(PrintScreenAndEnd, {"--lpt1=" + target, "--quiet"});
  ExpectReport(r, "LPT1", target, "status 3");
  std::string printed = run.ReadFile("got.prn");
  EXPECT_EQ(printed.size(), ScreenPrintBytes);
  EXPECT_EQ(printed.substr(0, 1), "\f");
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
}

TEST(E2ePorts, PlotterCommandThatFailsIsReported) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", OneChartFile());
  const std::string target = "|cat > got.plt; exit 3";
  E2eResult r = run.Run(PlotAndEnd, {"--com1=" + target});
  ExpectReport(r, "COM1", target, "status 3");
  std::string plotted = run.ReadFile("got.plt");
  const std::string end = "PUPA0,0;SP0;";
  ASSERT_GE(plotted.size(), end.size());
  EXPECT_EQ(plotted.substr(plotted.size() - end.size()), end) << "the whole stream reached the command";
}

TEST(E2ePorts, CommandsThatWorkEndTheRunNormally) {
  struct Case {
    std::string keys;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"<ESC>", {"--lpt1=|exit 0"}},
      {"<ESC>", {"--lpt1=|sleep 0.2"}},
      {PrintScreenAndEnd, {"--lpt1=|cat > got.prn"}},
      {PrintScreenAndEnd, {"--lpt1=|cat > got.prn", "--device-timeout=0"}},
  };
  for (const Case& c : cases) {
    E2eRun run;
    ASSERT_TRUE(run.resources());
    std::vector<std::string> options = c.options;
    options.push_back("--quiet");  // no line saying where the printout or plot went
    E2eResult r = run.Run(c.keys, options);
    EXPECT_EQ(r.exitCode, 0) << c.options[0] << " " << r.stderrText;
    EXPECT_EQ(r.stderrText, "") << c.options[0];
    if (c.keys == PrintScreenAndEnd) {
      EXPECT_EQ(run.ReadFile("got.prn").size(), ScreenPrintBytes);
    }
  }
}

TEST(E2ePorts, PrinterThatTakesNoDataEndsInTheReport) {
  // 40 screen prints fill any pipe's buffer; the command never reads them.
  std::string keys = "<ENTER>";
  for (int k = 0; k < 40; ++k) keys += "<ALT-P>";
  keys += "<ESC>";
  E2eRun run;
  ASSERT_TRUE(run.resources());
  E2eResult r = run.Run(keys, {"--lpt1=|sleep 100", "--device-timeout=1", "--quiet"});
  ExpectReport(r, "LPT1", "|sleep 100", "timed out");
}

TEST(E2ePorts, CommandThatDoesNotEndAfterItsInputIsReported) {
  // Nothing fills the pipe here: the wait for the command at its close times out.
  {
    E2eRun run;
    ASSERT_TRUE(run.resources());
    E2eResult r = run.Run("<ESC>", {"--lpt1=|sleep 100", "--device-timeout=1"});
    ExpectReport(r, "LPT1", "|sleep 100", "timed out");
  }
  {
    E2eRun run;
    ASSERT_TRUE(run.resources());
    run.WriteFile("DADOS.CVD", OneChartFile());
    E2eResult r = run.Run(PlotAndEnd, {"--com1=|sleep 100", "--device-timeout=1"});
    ExpectReport(r, "COM1", "|sleep 100", "timed out");
  }
}

TEST(E2ePorts, AFailingPrinterDoesNotHideAnEarlierEnd) {
  // A plotter port that cannot be opened stops the program first; the script running out is
  // the headless end of its own. The printer's failure comes after and changes neither.
  {
    E2eRun run;
    ASSERT_TRUE(run.resources());
    run.WriteFile("DADOS.CVD", OneChartFile());
    E2eResult r = run.Run(PlotAndEnd, {"--lpt1=|exit 3", "--com1=" + (run.dir() / "nada" / "COM1.PLT").string()});
    EXPECT_TRUE(r.exitCode == 2 || r.exitCode == 3) << r.exitCode << " " << r.stderrText;
    EXPECT_EQ(RuntimeErrorLines(r.stderrText), 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find("COM1"), std::string::npos) << r.stderrText;
  }
  {
    E2eRun run;
    ASSERT_TRUE(run.resources());
    E2eResult r = run.Run("<ENTER>", {"--lpt1=|exit 3"});
    EXPECT_EQ(r.exitCode, 254) << r.stderrText;
    EXPECT_EQ(RuntimeErrorLines(r.stderrText), 0) << r.stderrText;
  }
}

}  // namespace
}  // namespace cv::test
