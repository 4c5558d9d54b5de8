// Scale values on the chart form: what the form's check refuses (a span beyond the single range,
// a value that is no number) and that the values shown come back unchanged when the form is
// accepted.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>

#include "control/chart_form.h"
#include "support/control_files.h"
#include "forms/forms.h"
#include "layout/screens.h"
#include "support/e2e.h"
#include "platform/values/numbers.h"
#include "support/harness.h"

namespace cv {
namespace {

using test::E2eResult;
using test::E2eRun;
using test::Harness;
namespace tf = testfiles;

struct ScaleCase {
  const char* low;
  const char* high;
  bool valid;
};

TEST(ControlChartFormScales, ASpanBeyondTheSingleRangeOrANonNumberIsMarked) {
  const ScaleCase cases[] = {
      {"-3e38", "3e38", false},  // the span overflows: every tick value would be infinite
      {"-1.8E38", "1.8E38", false},   {"-1.7E38", "1.7E38", true},      // 3.4E38 is still a single
      {"-3e38", "0", true},           {"-3.40E38", "3.403E38", false},  // 3.403E38 rounds beyond the largest single
      {"3.402E38", "3.402E38", true}, {"********", "1", false},         // the text of a value that is not finite
      {"1", "********", false},       {"-123456.", "5.", true},        {"5.e1", "5.E2", true},
  };
  for (const ScaleCase& c : cases) {
    Harness h("", false);
    Program& p = h.program();
    ResetFormState(p.forms);
    p.chart.CurveCount = 1;
    p.chart.ScaleLow[1] = p.chart.ScaleHigh[1] = -777.0f;
    p.forms.TextValue[ChartText::Low(1)] = c.low;
    p.forms.TextValue[ChartText::High(1)] = c.high;
    CheckChartForm(p);
    EXPECT_EQ(p.cycle.FormValid, c.valid) << c.low << " " << c.high;
    std::set<int> marked;
    for (int item : {ChartItem::Low(1), ChartItem::High(1)})
      if (p.forms.ItemInvalid[item]) marked.insert(item);
    if (c.valid) {
      EXPECT_TRUE(marked.empty()) << c.low << " " << c.high;
      EXPECT_EQ(p.chart.ScaleLow[1], *ParseSingle(c.low));
      EXPECT_EQ(p.chart.ScaleHigh[1], *ParseSingle(c.high));
    } else {
      EXPECT_FALSE(marked.empty()) << c.low << " " << c.high;
      EXPECT_EQ(p.chart.ScaleLow[1], -777.0f) << c.low << " " << c.high;
    }
  }
}

// The low and high scale texts of a curve on the chart form (row 7 + curve, columns 13 and 31,
// 8 wide), with a "|" between them.
std::string ScaleTextsOnScreen(const test::Snapshot& s, int curve) {
  const std::string row = s.RowCp437(7 + curve);
  return row.substr(12, 8) + "|" + row.substr(30, 8);
}

TEST(ControlChartFormScales, SavedTwiceTheValuesStayWhatTheyWere) {
  // -9999.99 is the single -9999.990234375; -0 is a zero; 3e20 has more whole digits than fit.
  tf::ChartSpec c;
  c.title1 = "ESCALAS";
  c.curves = {{1, 2}, {3, 4}, {5, 6}};
  c.low = {-9999.99f, -0.0f, 2e20f};
  c.high = {0.0f, 5.0f, 3e20f};
  c.letters1 = "ABC  ";
  c.letters2 = "     ";
  E2eRun run;
  run.WriteFile("DADOS.CVD", tf::CurveDataFile({0, 1}, {c}));
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER><F7><F7><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string file = run.ReadFile("DADOS.CVD");
  const size_t header = 2 * tf::RecordBytes;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::bit_cast<uint32_t>(tf::GetF32(file, header + 114 + 4 * i)),
              std::bit_cast<uint32_t>(i == 1 ? 0.0f : c.low[i]))
        << "low " << i + 1;
    EXPECT_EQ(tf::GetF32(file, header + 154 + 4 * i), c.high[i]) << "high " << i + 1;
  }
  // The chart form as it was shown after the second save.
  const test::Snapshot* form = nullptr;
  for (const auto& s : r.log.snapshots)
    if (s.kind == "wait" && !s.graphics && s.Row(2).find("Defini") != std::string::npos) form = &s;
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(ScaleTextsOnScreen(*form, 1), "-9999.99|    0.00");
  EXPECT_EQ(ScaleTextsOnScreen(*form, 2), "0.000000|5.000000");
  EXPECT_EQ(ScaleTextsOnScreen(*form, 3), "2.000E20|3.000E20");
}

}  // namespace
}  // namespace cv
