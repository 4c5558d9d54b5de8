// Forms that accept themselves without keys (the second options pass, every batch pass, the chart
// form in batch mode) must hand the form to the user once such an acceptance was refused:
// accepting the same entries again by itself would refuse them again, for ever.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "control/control.h"
#include "control/options_form.h"
#include "support/case_name.h"
#include "support/control_files.h"
#include "curvedata/curvedata.h"
#include "forms/forms.h"
#include "layout/screens.h"
#include "support/harness.h"

namespace cv {
namespace {

using testfiles::PrintTo;

using test::Harness;
using test::Snapshot;
namespace tf = testfiles;

constexpr float Infinity = std::numeric_limits<float>::infinity();
const std::string Refused = " Os Campos Indicados Contem Dados Invalidos ";
const std::string ChartFormKeys = "<F7> - Grava Modificacoes";

std::string Repeat(const std::string& keys, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += keys;
  return s;
}

// Title screen, then the first options pass with the data file name typed: 11 key waits.
const std::string OpenFile = "<ENTER>DADOS.CVD<ENTER>";
constexpr size_t OpenFileWaits = 11;
// The same with "S" for batch mode; the list slots keep charts 1 to 20: 20 key waits.
const std::string OpenFileInBatch = "<ENTER>DADOS.CVD" + Repeat("<DOWN>", 8) + "S<ENTER>";
constexpr size_t OpenFileInBatchWaits = 20;

// Charts of one curve each over the x values `xs`: the x range of every chart is that of `xs`.
std::string DataFile(const std::vector<float>& xs, int charts) {
  std::vector<tf::ChartSpec> specs;
  for (int n = 1; n <= charts; ++n) {
    tf::ChartSpec c;
    c.number = n;
    c.title1 = "GRAFICO " + std::to_string(n);
    c.curves = {std::vector<float>(xs.size(), 1.0f)};
    c.low = {0.0f};
    c.high = {2.0f};
    specs.push_back(c);
  }
  return tf::CurveDataFile(xs, specs);
}

std::vector<Snapshot> Waits(const Harness& h) {
  std::vector<Snapshot> waits;
  for (const Snapshot& s : h.Snapshots())
    if (s.kind == "wait") waits.push_back(s);
  return waits;
}

bool Shows(const Snapshot& s, const std::string& text) {
  return !s.graphics && s.RowCp437(25).find(text) != std::string::npos;
}

// The items 1..31 of the options form whose invalid mark a snapshot shows; the program's item
// tables must hold the options form.
std::set<int> MarkedOptionItems(const Program& p, const Snapshot& s) {
  std::set<int> marked;
  for (int item = OptionsItem::DataFile; item <= OptionsItem::XTo; ++item) {
    int row = p.forms.ItemRow[item], col = p.forms.ItemCol[item] + p.forms.ItemWidth[item];
    if (static_cast<uint8_t>(s.RowCp437(row)[static_cast<size_t>(col - 1)]) == 0x11 && s.Attribute(row, col) == 0x87)
      marked.insert(item);
  }
  return marked;
}

// The options form waits with the refusal shown and marks on x items only.
void ExpectRefusedXRange(const Program& p, const Snapshot& s) {
  ASSERT_TRUE(Shows(s, Refused)) << s.RowCp437(25);
  std::set<int> marked = MarkedOptionItems(p, s);
  EXPECT_FALSE(marked.empty());
  for (int item : marked) EXPECT_TRUE(item == OptionsItem::XFrom || item == OptionsItem::XTo) << item;
}

int RunWholeProgram(Harness& h) {
  return h.Run([](Program& p) { RunProgram(p); });
}

struct RangeCase {
  const char* name;
  float low, high;
};

const RangeCase Ranges[] = {
    {"From0To1000", 0, 1000},     {"From0To1234", 0, 1234},           {"From1000To2000", 1000, 2000},
    {"FromMinus100To5", -100, 5}, {"FromMinus254To0", -254, 0},       {"From0ToInfinity", 0, Infinity},
    {"From0To1e12", 0, 1e12f},    {"From12345To20000", 12345, 20000},
};

class ControlAutoAcceptRange : public ::testing::TestWithParam<RangeCase> {};

// Runs the whole program on a file of `charts` charts over the x range of the case: it must end
// normally, without leaving the work file behind.
void RunOverRange(Harness& h, const RangeCase& c, int charts) {
  h.WriteFile("DADOS.CVD", DataFile({c.low, c.high}, charts));
  ASSERT_EQ(RunWholeProgram(h), 0);
  EXPECT_FALSE(h.FileExists("CURVADOR.WRK"));
}

// The second pass takes the chart's own x range written in 5 characters, and accepts itself.
// Whether the reader takes that text or not, the next thing is a key wait: the chart form, or
// the options form with the refused x items marked. ESC on either leads to the program's end.
TEST_P(ControlAutoAcceptRange, SecondPassWaitsForAKeyWhateverTheXRangeText) {
  const RangeCase& c = GetParam();
  Harness h(OpenFile + "<ESC><ESC>");
  ASSERT_NO_FATAL_FAILURE(RunOverRange(h, c, 1));

  const Program& p = h.program();
  std::vector<Snapshot> waits = Waits(h);
  ASSERT_GT(waits.size(), OpenFileWaits);
  const Snapshot& next = waits[OpenFileWaits];
  if (Shows(next, ChartFormKeys)) {
    EXPECT_TRUE(h.Tones().empty());
  } else {
    ExpectRefusedXRange(p, next);
    EXPECT_EQ(h.Tones().size(), 1u);
  }
}

// In batch mode every pass accepts itself; a refused pass hands the form to the user instead of
// running through the charts by itself.
TEST_P(ControlAutoAcceptRange, BatchPassWaitsForAKeyOrPrintsEveryChart) {
  const RangeCase& c = GetParam();
  Harness h(OpenFileInBatch + "<ESC>");
  ASSERT_NO_FATAL_FAILURE(RunOverRange(h, c, 2));

  std::vector<Snapshot> waits = Waits(h);
  if (waits.size() == OpenFileInBatchWaits) {
    // Accepted: both charts printed, one page each, without a key.
    std::string printed = h.PrinterBytes();
    size_t pages = 0;
    for (size_t at = printed.find("\x0c\x1b@"); at != std::string::npos; at = printed.find("\x0c\x1b@", at + 1))
      ++pages;
    EXPECT_EQ(pages, 2u);
  } else {
    ASSERT_EQ(waits.size(), OpenFileInBatchWaits + 1);
    ExpectRefusedXRange(h.program(), waits.back());
    EXPECT_EQ(h.PrinterBytes(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ControlAutoAcceptRange, ::testing::ValuesIn(Ranges), testfiles::CaseName<RangeCase>);

// Whatever the check refuses: an x text that is no number at all, in the passes that accept
// themselves.
struct PassCase {
  const char* name;
  bool batch;
  int cycleCount;
};

class ControlAutoAcceptPass : public ::testing::TestWithParam<PassCase> {};

// The user gets the refused form (focus on the chart number) and corrects the first x value,
// 28 items further down.
TEST_P(ControlAutoAcceptPass, ARefusedAutomaticAttemptIsFollowedByOneTheUserEdits) {
  const PassCase& c = GetParam();
  Harness h(Repeat("<DOWN>", 28) + "<HOME><CTRL-END>0.5<ENTER>");
  h.WriteFile("DADOS.CVD", DataFile({0, 1}, 3));
  int code = h.Run([&](Program& p) {
    LoadResources(p);
    p.files.DataFile.Open("DADOS.CVD", CurveRecordSize);
    p.files.DataFileOpen = true;
    p.options.DataFileName = "DADOS.CVD" + std::string(23, ' ');
    p.options.CurvePenSaved = "12345";
    p.options.BatchMode = c.batch;
    p.cycle.CycleCount = static_cast<int16_t>(c.cycleCount);
    p.cycle.SkipChartOnce = false;
    p.cycle.FormAutoEnter = true;
    for (int n = 1; n <= 20; ++n) {
      p.options.ChartListSingle[n] = p.options.ChartListBatch[n] = static_cast<int16_t>(n <= 3 ? n : 0);
      p.options.ChartListed[n] = p.cycle.ChartExists[n] = n <= 3;
    }
    p.options.XFromText = "1,5";  // a decimal comma is never a number
    OptionsForm(p, p.cycle.FormKey, false);
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(h.frontend().keysLeft(), 0u);
  EXPECT_EQ(h.program().options.XFrom, 0.5f);
  EXPECT_EQ(h.program().cycle.FormKey, keys::Accepted);
  std::vector<Snapshot> waits = Waits(h);
  ASSERT_EQ(waits.size(), 28u + 6u);
  EXPECT_TRUE(Shows(waits[0], Refused));
  EXPECT_EQ(MarkedOptionItems(h.program(), waits[0]), std::set<int>{OptionsItem::XFrom});
  EXPECT_EQ(h.Tones().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Passes, ControlAutoAcceptPass,
                         ::testing::Values(PassCase{"SecondPass", false, 2}, PassCase{"FirstBatchPass", true, 2},
                                           PassCase{"LaterBatchPass", true, 3}),
                         testfiles::CaseName<PassCase>);

// The chart form accepts itself only in passes that accepted the options form by themselves; a
// chart whose stored scale the form refuses (low above high) is then edited by hand.
TEST(ControlAutoAccept, ARefusedChartFormIsEditedByHand) {
  tf::ChartSpec chart;
  chart.number = 1;
  chart.curves = {{1.0f, 2.0f}};
  chart.low = {5.0f};
  chart.high = {1.0f};
  Harness h("<ESC>");
  h.WriteFile("DADOS.CVD", tf::CurveDataFile({0.0f, 1.0f}, {chart}));
  int code = h.Run([](Program& p) {
    LoadResources(p);
    p.files.DataFile.Open("DADOS.CVD", CurveRecordSize);
    p.files.DataFileOpen = true;
    p.cycle.ChartExists.fill(true);
    p.cycle.CycleCount = 2;
    p.cycle.SkipChartOnce = false;
    p.cycle.FormAutoEnter = true;
    ChartProcessingCycle(p);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(h.frontend().waits(), 1);
  const Program& p = h.program();
  EXPECT_TRUE(p.forms.ItemInvalid[ChartItem::Low(1)]);
  EXPECT_TRUE(p.forms.ItemInvalid[ChartItem::High(1)]);
  std::vector<Snapshot> waits = Waits(h);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_TRUE(Shows(waits[0], Refused));
}

// Charts whose stored scales the chart form refuses whatever happens: low above high, an end that
// is not finite (shown as asterisks, which are no number), a span beyond the single range. None
// can ever be accepted, so no pass that accepts itself may try it twice.
struct NeverAcceptedCase {
  const char* name;
  std::vector<float> low, high;  // one curve each; the last one is refused
};

constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();
const NeverAcceptedCase NeverAccepted[] = {
    {"LowAboveHigh", {5.0f}, {1.0f}},
    {"InfiniteHigh", {0.0f}, {Infinity}},
    {"NotANumberLow", {NotANumber}, {1.0f}},
    {"SpanBeyondTheSingleRange", {-3e38f}, {3e38f}},
    {"SeventhCurveOnPageTwo", {0, 0, 0, 0, 0, 0, 2.0f}, {1, 1, 1, 1, 1, 1, -2.0f}},
};

class ControlAutoAcceptNeverAccepted : public ::testing::TestWithParam<NeverAcceptedCase> {};

// Chart 2 is the case's; charts 1 and 3 are one curve each that the form accepts.
std::string FileWithARefusedChart(const NeverAcceptedCase& c) {
  std::vector<tf::ChartSpec> specs(3);
  for (int n = 1; n <= 3; ++n) {
    tf::ChartSpec& wanted = specs[static_cast<size_t>(n - 1)];
    wanted.number = n;
    wanted.low = n == 2 ? c.low : std::vector<float>{0.0f};
    wanted.high = n == 2 ? c.high : std::vector<float>{2.0f};
    wanted.curves.assign(wanted.low.size(), std::vector<float>{1.0f, 1.5f});
  }
  return tf::CurveDataFile({0.0f, 1.0f}, specs);
}

size_t PrintedPages(const std::string& printed) {
  size_t pages = 0;
  for (size_t at = printed.find("\x0c\x1b@"); at != std::string::npos; at = printed.find("\x0c\x1b@", at + 1)) ++pages;
  return pages;
}

// The batch runs through all three charts without a key: the refused one is skipped, the others
// printed, and the run ends by itself.
TEST_P(ControlAutoAcceptNeverAccepted, BatchModeSkipsTheChartAndEndsByItself) {
  Harness h(OpenFileInBatch + "<ESC>");
  h.WriteFile("DADOS.CVD", FileWithARefusedChart(GetParam()));
  ASSERT_EQ(RunWholeProgram(h), 0);
  EXPECT_EQ(Waits(h).size(), OpenFileInBatchWaits);
  EXPECT_EQ(h.frontend().keysLeft(), 1u);
  EXPECT_EQ(PrintedPages(h.PrinterBytes()), 2u);
  EXPECT_FALSE(h.FileExists("CURVADOR.WRK"));
}

// The second pass accepts the options form by itself; the chart form then waits for the user,
// whose ENTER is refused with the marks, and whose ESC leads back to the options form and out.
TEST_P(ControlAutoAcceptNeverAccepted, SecondPassHandsTheChartFormToTheUser) {
  // Title screen, the file name and chart 2 on the options form: 13 key waits.
  constexpr size_t OpenChart2Waits = 13;
  Harness h("<ENTER>DADOS.CVD<DOWN>2<ENTER><ENTER><ESC><ESC>");
  h.WriteFile("DADOS.CVD", FileWithARefusedChart(GetParam()));
  ASSERT_EQ(RunWholeProgram(h), 0);
  EXPECT_EQ(h.frontend().keysLeft(), 0u);
  std::vector<Snapshot> waits = Waits(h);
  ASSERT_EQ(waits.size(), OpenChart2Waits + 3);
  EXPECT_TRUE(Shows(waits[OpenChart2Waits], ChartFormKeys)) << waits[OpenChart2Waits].RowCp437(25);
  EXPECT_TRUE(Shows(waits[OpenChart2Waits + 1], Refused)) << waits[OpenChart2Waits + 1].RowCp437(25);
  EXPECT_TRUE(h.PrinterBytes().empty());
}

INSTANTIATE_TEST_SUITE_P(Charts, ControlAutoAcceptNeverAccepted, ::testing::ValuesIn(NeverAccepted),
                         tf::CaseName<NeverAcceptedCase>);

}  // namespace
}  // namespace cv
