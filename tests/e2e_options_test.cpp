// The real program on the options form: refusals as the user sees them, and a batch run.
#include <gtest/gtest.h>

#include <string>

#include "support/control_files.h"
#include "support/e2e.h"

namespace cv {
namespace {

using test::E2eResult;
using test::E2eRun;
using test::Snapshot;
namespace tf = testfiles;

std::string TwoChartFile() {
  tf::ChartSpec one;
  one.number = 1;
  one.curves = {{1.0f, 2.0f, 3.0f}};
  one.low = {0.0f};
  one.high = {4.0f};
  tf::ChartSpec two = one;
  two.number = 2;
  two.curves.push_back({3.0f, 2.0f, 1.0f});
  two.low.push_back(0.0f);
  two.high.push_back(4.0f);
  return tf::CurveDataFile({0.0f, 1.0f, 2.0f}, {one, two});
}

// Cells that hold the blinking invalid mark.
int InvalidMarks(const Snapshot& s) {
  int n = 0;
  for (int row = 1; row <= 24; ++row) {
    std::string bytes = s.RowCp437(row);
    for (int col = 1; col <= 80; ++col)
      n += static_cast<uint8_t>(bytes[static_cast<size_t>(col - 1)]) == 0x11 && s.Attribute(row, col) == 0x87;
  }
  return n;
}

TEST(E2eOptions, EmptyFileNameIsRefusedWithMarkStatusAndBeep) {
  E2eRun run;
  E2eResult r = run.Run("<ENTER><ENTER>");
  EXPECT_EQ(r.exitCode, 254);
  ASSERT_GE(r.log.snapshots.size(), 2u);
  const Snapshot& refused = r.log.snapshots.back();
  std::string message = " Os Campos Indicados Contem Dados Invalidos ";
  EXPECT_EQ(refused.RowCp437(25), std::string(17, ' ') + message + std::string(19, ' '));
  EXPECT_EQ(InvalidMarks(refused), 1);
  ASSERT_EQ(r.log.tones.size(), 1u);
  EXPECT_EQ(r.log.tones[0], (test::Tone{900, 250}));
}

TEST(E2eOptions, MissingFileIsRefusedAndNothingIsCreated) {
  E2eRun run;
  E2eResult r = run.Run("<ENTER>NADA.CVD<ENTER>");
  EXPECT_EQ(r.exitCode, 254);
  EXPECT_FALSE(run.FileExists("NADA.CVD"));
  EXPECT_EQ(InvalidMarks(r.log.snapshots.back()), 1);
}

TEST(E2eOptions, BatchRunPrintsEveryChartAndEnds) {
  E2eRun run;
  run.WriteFile("DADOS.CVD", TwoChartFile());
  std::string down;
  for (int k = 0; k < 8; ++k) down += "<DOWN>";
  E2eResult r = run.Run("<ENTER>DADOS.CVD" + down + "S<ENTER>");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  std::string printed = run.ReadFile("LPT1.PRN");
  // Each page printed starts with the reset, ends with a form feed, and the main cycle resets
  // the printer after the pass. Chart 1 has one page; chart 2 has two curves, also one page.
  size_t pages = 0;
  for (size_t at = printed.find("\x0c\x1b@"); at != std::string::npos; at = printed.find("\x0c\x1b@", at + 1)) ++pages;
  EXPECT_EQ(pages, 2u);
  EXPECT_EQ(printed.substr(0, 2), "\x1b@");
  EXPECT_EQ(printed.substr(printed.size() - 5), "\x0c\x1b@\x1b@");
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
  EXPECT_EQ(r.log.snapshots.back().kind, "exit");
  EXPECT_EQ(r.log.snapshots.back().number, 0);
}

}  // namespace
}  // namespace cv
