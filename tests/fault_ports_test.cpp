// The printer and the serial port of the real program on targets that fail: /dev/full, a
// command that exits at once without reading, one that never reads. Each ends the run in the
// run-time error report at the print or plot that failed, naming the port and the target, and
// the curve data file stays as it was. (A command that never reads the printer, and one that
// does not end after its input, are in e2e_ports_test.cpp.)
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/fault_files.h"

namespace cv::test {
namespace {

using testfiles::PrintTo;

struct PortFault {
  const char* name;
  std::string option;  // --lpt1=... or --com1=...
  std::string keys, step;
  std::string port, target;
  std::vector<std::string> why;  // one of these is in the detail
};

const PortFault PortFaults[] = {
    {"PrinterOnDevFull", "--lpt1=/dev/full", PrintChart, "<F9>", "LPT1", "/dev/full", {"No space left on device"}},
    {"SerialPortOnDevFull", "--com1=/dev/full", PlotChart, "<F10>", "COM1", "/dev/full", {"No space left on device"}},
    // A printout and a plot larger than a pipe holds reach the command's end whatever its speed.
    {"PrinterCommandExitsAtOnce", "--lpt1=|exit 0", PrintChart, "<F9>", "LPT1", "|exit 0", {"Broken pipe"}},
    {"SerialCommandExitsAtOnce", "--com1=|exit 0", PlotChart, "<F10>", "COM1", "|exit 0", {"Broken pipe"}},
    {"SerialCommandFailsAtOnce", "--com1=|exit 4", PlotChart, "<F10>", "COM1", "|exit 4", {"Broken pipe", "status 4"}},
    {"SerialCommandNeverReads",
     "--com1=|exec sleep 5",
     PlotChart,
     "<F10>",
     "COM1",
     "|exec sleep 5",
     {"write timed out"}},
};

class FaultPorts : public ::testing::TestWithParam<PortFault> {};

TEST_P(FaultPorts, EndInTheReportAtTheStepThatFailed) {
  const PortFault& c = GetParam();
  E2eRun run;
  ASSERT_TRUE(run.resources());
  const std::string data = LargeChartFile();
  run.WriteFile("DADOS.CVD", data);
  E2eResult r = run.Run(c.keys, {c.option, "--device-timeout=1"});
  ExpectFailedAt(r, 101, c.keys, c.step, {c.port + " target '" + c.target + "'"});
  bool named = false;
  for (const std::string& why : c.why) named = named || r.stderrText.find(why) != std::string::npos;
  EXPECT_TRUE(named) << r.stderrText;
  EXPECT_TRUE(run.ReadFile("DADOS.CVD") == data) << "DADOS.CVD changed";
}

INSTANTIATE_TEST_SUITE_P(Targets, FaultPorts, ::testing::ValuesIn(PortFaults), testfiles::CaseName<PortFault>);

}  // namespace
}  // namespace cv::test
