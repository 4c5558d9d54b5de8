// The whole program block on small curve data files: the passes of the main cycle, the chart
// processing cycle, batch runs and the printer reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/control.h"
#include "control_files.h"
#include "layout/screens.h"
#include "support/harness.h"

namespace cv {
namespace {

using test::Harness;
using test::Snapshot;
namespace tf = testfiles;

tf::ChartSpec Chart(int number, int curves, const std::string& title = "") {
  tf::ChartSpec c;
  c.number = number;
  c.title1 = title;
  for (int i = 0; i < curves; ++i) {
    c.curves.push_back({1.0f + static_cast<float>(i), 2.0f, 3.0f});
    c.low.push_back(1.0f);
    c.high.push_back(3.0f);
  }
  c.letters1 = "ABCDE";
  c.letters2 = "FGHIJ";
  return c;
}

std::string DataFile(const std::vector<tf::ChartSpec>& charts) {
  return tf::CurveDataFile({0.0f, 5.0f, 10.0f}, charts);
}

std::string Repeat(const std::string& keys, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += keys;
  return s;
}

// Title screen, then the first options pass with the data file name typed into item 1.
std::string OpenFile(const std::string& name) { return "<ENTER>" + name + "<ENTER>"; }

// The same, answering "S" for batch mode (item 9, eight items down).
std::string OpenFileInBatch(const std::string& name) { return "<ENTER>" + name + Repeat("<DOWN>", 8) + "S"; }

int RunWholeProgram(Harness& h) {
  return h.Run([](Program& p) { RunProgram(p); });
}

bool ShowsStatus(const Snapshot& s, const std::string& text) {
  return s.kind == "wait" || s.kind == "exit" ? s.RowCp437(25).find(text) != std::string::npos : false;
}
const std::string OptionsKeys = "<ENTER> - Processa a Op";
const std::string ChartFormKeys = "<F7> - Grava Modificacoes";
const std::string Refused = " Os Campos Indicados Contem Dados Invalidos ";

int CountShowing(const std::vector<Snapshot>& shots, const std::string& text) {
  int n = 0;
  for (const Snapshot& s : shots)
    if (s.kind == "wait" && !s.graphics && ShowsStatus(s, text)) ++n;
  return n;
}

size_t CountOf(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

TEST(ControlCycle, AfterThePrimingPassTheChartFormIsShown) {
  Harness h(OpenFile("DADOS.CVD"));
  h.WriteFile("DADOS.CVD", DataFile({Chart(1, 2, "BOMBA")}));
  EXPECT_EQ(RunWholeProgram(h), 254);
  Program& p = h.program();
  EXPECT_EQ(p.cycle.CycleCount, 3);
  EXPECT_FALSE(p.cycle.SkipChartOnce);
  EXPECT_TRUE(p.files.EraseWorkFileAtExit);
  EXPECT_EQ(h.ReadFile("CURVADOR.WRK").size(), 3 * tf::RecordBytes);
  auto shots = h.Snapshots();
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(ShowsStatus(shots.back(), ChartFormKeys));
  EXPECT_EQ(shots.back().RowCp437(p.forms.ItemRow[1]).substr(p.forms.ItemCol[1] - 1, 5), "BOMBA");
  // The options form waited for the ten keys of the first pass only: the second pass was
  // accepted by itself.
  EXPECT_EQ(CountShowing(shots, OptionsKeys), 10);
}

TEST(ControlCycle, SecondPassMarksAChartTheFileDoesNotHoldAndWaitsOnItem2) {
  Harness h(OpenFile("DADOS.CVD"));
  h.WriteFile("DADOS.CVD", DataFile({Chart(3, 1)}));
  EXPECT_EQ(RunWholeProgram(h), 254);
  Program& p = h.program();
  EXPECT_EQ(p.cycle.CycleCount, 2);
  EXPECT_TRUE(p.forms.ItemInvalid[OptionsItem::Chart]);
  EXPECT_EQ(p.forms.CurrentItem, OptionsItem::Chart);
  EXPECT_TRUE(p.cycle.OptionsRetry);
  EXPECT_FALSE(p.cycle.ChartExists[1]);
  EXPECT_TRUE(p.cycle.ChartExists[3]);
  auto shots = h.Snapshots();
  ASSERT_FALSE(shots.empty());
  const Snapshot& last = shots.back();
  EXPECT_EQ(last.RowCp437(25).substr(17, Refused.size()), Refused);
  int row = p.forms.ItemRow[2];
  int markCol = p.forms.ItemCol[2] + p.forms.ItemWidth[2];
  EXPECT_EQ(static_cast<uint8_t>(last.RowCp437(row)[static_cast<size_t>(markCol - 1)]), 0x11);
  EXPECT_EQ(last.Attribute(row, markCol), 0x87);
  EXPECT_EQ(last.cursorRow, row);
  EXPECT_EQ(CountShowing(shots, ChartFormKeys), 0);
}

TEST(ControlCycle, EscOnTheChartFormReturnsToTheOptionsFormForEditing) {
  Harness h(OpenFile("DADOS.CVD") + "<ESC>");
  h.WriteFile("DADOS.CVD", DataFile({Chart(1, 1)}));
  EXPECT_EQ(RunWholeProgram(h), 254);
  EXPECT_EQ(h.program().cycle.CycleCount, 3);
  auto shots = h.Snapshots();
  EXPECT_TRUE(ShowsStatus(shots.back(), OptionsKeys));
  EXPECT_EQ(h.program().forms.CurrentItem, OptionsItem::Chart);
}

TEST(ControlCycle, F7SavesTheEditedChartIntoTheDataFile) {
  // Item 3 is the low value of curve 1: eight characters typed fill it and move on; F7 then
  // saves, the form comes back on item 33 and ESC leaves it.
  Harness h(OpenFile("DADOS.CVD") + "<DOWN><DOWN>2.500000<F7><ESC>");
  h.WriteFile("DADOS.CVD", DataFile({Chart(1, 1)}));
  std::string before = DataFile({Chart(1, 1)});
  EXPECT_EQ(RunWholeProgram(h), 254);
  std::string after = h.ReadFile("DADOS.CVD");
  ASSERT_EQ(after.size(), before.size());
  const size_t header = 2 * tf::RecordBytes;
  // scaleLow[1] = 2.5f is 00 00 20 40; scaleHigh[1] stays 3.0f, 00 00 40 40.
  EXPECT_EQ(after.substr(header + 114, 4), std::string("\x00\x00\x20\x40", 4));
  EXPECT_EQ(after.substr(header + 154, 4), std::string("\x00\x00\x40\x40", 4));
  // Page letters as the form held them: "A" and four blanks, then five blanks.
  EXPECT_EQ(after.substr(header + 744, 10), "A         ");
  // Every chart is listed on the first pass: 20 mark bytes of 1.
  EXPECT_EQ(after.substr(80, 20), std::string(20, '\x01'));
  // Nothing else changed: the curves and the x values.
  EXPECT_EQ(after.substr(tf::RecordBytes, tf::RecordBytes), before.substr(tf::RecordBytes, tf::RecordBytes));
  EXPECT_EQ(after.substr(3 * tf::RecordBytes), before.substr(3 * tf::RecordBytes));
  EXPECT_EQ(h.program().forms.CurrentItem, OptionsItem::Chart);  // back on the options form
  EXPECT_FLOAT_EQ(h.program().chart.ScaleLow[1], 2.5f);
}

TEST(ControlCycle, EscLeavesTheDataFileAndTheScalesAsTheyWere) {
  // The same edit as the save above, left with ESC: nothing is taken or written.
  Harness h(OpenFile("DADOS.CVD") + "<DOWN><DOWN>2.500000<ESC>");
  const std::string before = DataFile({Chart(1, 1)});
  h.WriteFile("DADOS.CVD", before);
  EXPECT_EQ(RunWholeProgram(h), 254);
  EXPECT_EQ(h.ReadFile("DADOS.CVD"), before);
  EXPECT_FLOAT_EQ(h.program().chart.ScaleLow[1], 1.0f);
  EXPECT_TRUE(ShowsStatus(h.Snapshots().back(), OptionsKeys));
}

TEST(ControlCycle, EnterPreviewsAndEscComesBackToTheChartForm) {
  Harness h(OpenFile("DADOS.CVD") + "<ENTER><ESC>");
  h.WriteFile("DADOS.CVD", DataFile({Chart(1, 2)}));
  EXPECT_EQ(RunWholeProgram(h), 254);
  auto shots = h.Snapshots();
  ASSERT_GE(shots.size(), 2u);
  bool graphicsWait = false;
  for (const Snapshot& s : shots) graphicsWait = graphicsWait || (s.kind == "wait" && s.graphics);
  EXPECT_TRUE(graphicsWait);
  const Snapshot& last = shots.back();
  EXPECT_FALSE(last.graphics);
  EXPECT_TRUE(ShowsStatus(last, ChartFormKeys));
  EXPECT_EQ(h.program().forms.CurrentItem, ChartItem::Letter(1, 1));
  EXPECT_EQ(last.border, 1);
}

TEST(ControlCycle, RefusedChartFormStaysOpenWithTheMarks) {
  // Curve 1's low value typed above its high value.
  Harness h(OpenFile("DADOS.CVD") + "<DOWN><DOWN>9.000000<ENTER>");
  h.WriteFile("DADOS.CVD", DataFile({Chart(1, 1)}));
  EXPECT_EQ(RunWholeProgram(h), 254);
  Program& p = h.program();
  EXPECT_TRUE(p.forms.ItemInvalid[ChartItem::Low(1)]);
  EXPECT_TRUE(p.forms.ItemInvalid[ChartItem::High(1)]);
  auto shots = h.Snapshots();
  ASSERT_FALSE(shots.empty());
  const Snapshot& last = shots.back();
  EXPECT_EQ(last.RowCp437(25).substr(17, Refused.size()), Refused);
  EXPECT_EQ(last.Attribute(p.forms.ItemRow[3], p.forms.ItemCol[3] + 8), 0x87);
  EXPECT_EQ(last.Attribute(p.forms.ItemRow[4], p.forms.ItemCol[4] + 8), 0x87);
  EXPECT_FLOAT_EQ(p.chart.ScaleLow[1], 1.0f);  // the refused value was not taken
}

TEST(ControlCycle, PrinterIsResetAfterEveryPassOnceUsedExceptAFileSwitch) {
  // Pass 1 primes, pass 2 shows the chart form (ESC), pass 3 switches to OUTRO.CVD, pass 4 is
  // accepted by itself and shows the new file's chart form at once (ESC), pass 5 waits.
  Harness h(OpenFile("DADOS.CVD") + "<ESC><UP>OUTRO.CVD<ENTER><ESC>");
  h.WriteFile("DADOS.CVD", DataFile({Chart(1, 1, "PRIMEIRO")}));
  h.WriteFile("OUTRO.CVD", DataFile({Chart(1, 2, "SEGUNDO")}));
  int code = h.Run([](Program& p) {
    p.display.PrinterUsed = true;
    RunProgram(p);
  });
  EXPECT_EQ(code, 254);
  EXPECT_EQ(h.PrinterBytes(), "\x1b@\x1b@\x1b@");
  Program& p = h.program();
  EXPECT_EQ(p.options.DataFileName.str().substr(0, 9), "OUTRO.CVD");
  EXPECT_EQ(p.chart.CurveCount, 2);
  EXPECT_EQ(p.chart.ChartTitle1.str().substr(0, 7), "SEGUNDO");
  EXPECT_EQ(CountShowing(h.Snapshots(), ChartFormKeys), 2);
}

TEST(ControlCycle, SwitchToAFileWithoutTheCurrentChartGoesBackToTheOptionsForm) {
  // OUTRO.CVD holds chart 2 only; chart 1 is still the current chart after the switch.
  Harness h(OpenFile("DADOS.CVD") + "<ESC><UP>OUTRO.CVD<ENTER>");
  h.WriteFile("DADOS.CVD", DataFile({Chart(1, 1)}));
  h.WriteFile("OUTRO.CVD", DataFile({Chart(2, 3)}));
  EXPECT_EQ(RunWholeProgram(h), 254);
  Program& p = h.program();
  EXPECT_EQ(CountShowing(h.Snapshots(), ChartFormKeys), 1);  // DADOS.CVD's chart only
  EXPECT_FALSE(p.cycle.ChartExists[1]);
  EXPECT_TRUE(p.cycle.ChartExists[2]);
  EXPECT_TRUE(p.forms.ItemInvalid[OptionsItem::Chart]);
  EXPECT_EQ(p.forms.CurrentItem, OptionsItem::Chart);
  EXPECT_FALSE(p.cycle.FormAutoEnter);
  auto shots = h.Snapshots();
  EXPECT_EQ(shots.back().RowCp437(25).substr(17, Refused.size()), Refused);
}

TEST(ControlCycle, NoPrinterResetBeforeAnythingWasPrinted) {
  Harness h(OpenFile("DADOS.CVD") + "<ESC>");
  h.WriteFile("DADOS.CVD", DataFile({Chart(1, 1)}));
  EXPECT_EQ(RunWholeProgram(h), 254);
  EXPECT_EQ(h.PrinterBytes(), "");
}

TEST(ControlCycle, BatchRunPrintsEachListedChartAndEndsAfterTheLast) {
  Harness h(OpenFileInBatch("DADOS.CVD") + "<ENTER>");
  h.WriteFile("DADOS.CVD", DataFile({Chart(1, 1), Chart(3, 2)}));
  h.WriteFile("CURVADOR.WRK", "");
  EXPECT_EQ(RunWholeProgram(h), 0);
  Program& p = h.program();
  EXPECT_TRUE(p.options.BatchMode);
  EXPECT_TRUE(p.cycle.BatchFinished);
  EXPECT_EQ(p.cycle.BatchCursor, 22);
  EXPECT_TRUE(p.display.PrinterUsed);
  std::string printed = h.PrinterBytes();
  // Each chart prints page 1 (page 2 has no letters): the page ends with a form feed and the
  // main cycle's reset follows.
  EXPECT_EQ(CountOf(printed, "\x0c\x1b@"), 2u);
  EXPECT_EQ(printed.substr(printed.size() - 5), "\x0c\x1b@\x1b@");
  EXPECT_FALSE(h.FileExists("CURVADOR.WRK"));
  // One wait for each key typed (ENTER, nine letters, eight DOWN, S, ENTER); nothing after.
  int waits = 0;
  for (const Snapshot& s : h.Snapshots()) waits += s.kind == "wait";
  EXPECT_EQ(waits, 20);
  EXPECT_EQ(CountShowing(h.Snapshots(), ChartFormKeys), 0);
}

TEST(ControlCycle, BatchWithAListOfZerosEndsWithoutAChart) {
  // Slots 1 to 9 show one digit (a 0 typed in the last column moves on), 10 to 20 two.
  std::string zeros = Repeat("0", 9) + Repeat("00", 11);
  Harness h(OpenFileInBatch("DADOS.CVD") + zeros + "<ENTER>");
  h.WriteFile("DADOS.CVD", DataFile({Chart(1, 1), Chart(2, 1)}));
  EXPECT_EQ(RunWholeProgram(h), 0);
  Program& p = h.program();
  EXPECT_TRUE(p.cycle.BatchFinished);
  EXPECT_EQ(p.cycle.BatchCursor, 22);
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(p.options.ChartListBatch[n], 0) << n;
  EXPECT_EQ(h.PrinterBytes(), "");
  int waits = 0;
  for (const Snapshot& s : h.Snapshots()) {
    EXPECT_FALSE(s.graphics);
    waits += s.kind == "wait";
  }
  EXPECT_EQ(waits, 1 + 9 + 8 + 1 + 9 + 22 + 1);
}

}  // namespace
}  // namespace cv
