// Showing the chart form: taking a chart up, page counts, the form's value tables and the display
// items of curves the chart does not have; the 8-character scale texts it shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "control/chart_form.h"
#include "curvedata_bytes.h"
#include "forms_fixture.h"
#include "layout/screens.h"

namespace cv::test {
namespace {

// Screen 1 with the chart form's items in their order: two titles, per curve the low field, the
// high field and the label, then the letters of the two pages.
ScreenSpec ChartScreen() {
  ScreenSpec s;
  s.number = ChartScreenNumber;
  // The numbers after the kind are row, column, width and the index of the text shown.
  s.items = {{'c', 2, 10, 55, ChartText::Title1}, {'c', 3, 10, 55, ChartText::Title2}};
  for (int i = 1; i <= 10; ++i) {
    // Curve 1 is on row 6 and curve 10 on row 15; the first test reads curve 1's low value back
    // from row 6, column 5.
    int row = 5 + i;
    s.items.push_back({'c', row, 5, 8, ChartText::Low(i)});
    s.items.push_back({'c', row, 15, 8, ChartText::High(i)});
    s.items.push_back({'#', row, 25, 33, i});
  }
  // The letters of pages 1 and 2 go on rows 20 and 21, at columns 10, 13, 16, 19 and 22.
  for (int page = 1; page <= 2; ++page)
    for (int k = 1; k <= 5; ++k) s.items.push_back({'c', 19 + page, 7 + 3 * k, 1, ChartText::Letter(page, k)});
  return s;
}

// Builds a file with a single chart, in this order: directory, the shared cells, the chart's
// header, then one block of cells per curve. The header must be complete before it is appended,
// since the loop patches it in place.
std::string ChartFile(int curves) {
  std::string file = DirectoryBytes({{1, 2, 1 + curves, 1}}) + CellsBytes({1, 2});
  std::string header = HeaderBytes("TITULO", "SUB", 2, curves, {}, "", "");
  for (int i = 0; i < curves; ++i) {
    PutSingle(header, ScaleLowOffset + 4 * static_cast<size_t>(i), 0.0f);
    // Each curve gets its own upper limit, so values put in the wrong row show up: curve 1 has 250
    // and curve 3 has 252.
    PutSingle(header, ScaleHighOffset + 4 * static_cast<size_t>(i), 250.0f + static_cast<float>(i));
    PutChars(header, CurveNameOffset + CurveNameLength * static_cast<size_t>(i), "CURVA " + std::to_string(i + 1),
             CurveNameLength);
  }
  file += header;
  for (int i = 0; i < curves; ++i) file += CellsBytes({static_cast<float>(i), 1});
  return file;
}

// Prepare writes the screen and the chart file and comes before Run; Open needs the running
// Program and so is called inside it, ahead of ShowScaleForm.
class ControlScaleForm : public FormsTest {
 protected:
  void Prepare(int curves) {
    Use({ChartScreen()});
    h->WriteFile("CHARTS.CVD", ChartFile(curves));
  }
  void Open(Program& p) {
    p.files.DataFile.Open("CHARTS.CVD", CurveRecordSize);
    p.files.DataFileOpen = true;
    // Every chart is claimed to exist, so ShowScaleForm has to find out from the file that one is
    // absent and clear its entry.
    p.cycle.ChartExists.fill(true);
    // With 3 the form is painted at once; with 2 it is left pending, as the last form test shows.
    p.cycle.CycleCount = 3;
  }
};

TEST_F(ControlScaleForm, ThreeCurvesFillPageOneAndTurnTheOtherScalesIntoDisplayItems) {
  Prepare(3);
  ASSERT_EQ(Run([&](Program& p) {
              Open(p);
              ShowScaleForm(p);
              const ChartDefinition& c = p.chart;
              // A page takes up to five curves, so three all go on the first and leave the second
              // empty.
              EXPECT_EQ(c.PageCount1, 3);
              EXPECT_EQ(c.PageCount2, 0);
              EXPECT_EQ(c.ActiveCount, 3);
              EXPECT_FALSE(p.cycle.ChartFormFresh);
              EXPECT_TRUE(p.files.EraseWorkFileAtExit);
              EXPECT_EQ(std::filesystem::file_size("CURVADOR.WRK"), 4 * RecordBytes);
              const FormsState& f = p.forms;
              EXPECT_EQ(f.TextValue[ChartText::Title1], Pad("TITULO", 80));
              // The form's texts are held blank-padded to 80 characters, although the field on the
              // screen is only 8 wide.
              EXPECT_EQ(f.TextValue[ChartText::Low(1)], Pad("0.000000", 80));
              EXPECT_EQ(f.TextValue[ChartText::High(1)], Pad("250.0000", 80));
              EXPECT_EQ(f.TextValue[ChartText::High(3)], Pad("252.0000", 80));
              // Curve 4 is not in the chart: its scale text is blank, and below its low and high
              // items have become labels.
              EXPECT_EQ(f.TextValue[ChartText::Low(4)], std::string(80, ' '));
              EXPECT_EQ(f.LabelText[2], Pad("CURVA 2", 80));
              // Letters are handed out for existing curves only: the third slot has C, the fourth
              // is blank.
              EXPECT_EQ(f.TextValue[ChartText::Letter(1, 1)][1], 'A');
              EXPECT_EQ(f.TextValue[ChartText::Letter(1, 3)][1], 'C');
              EXPECT_EQ(f.TextValue[ChartText::Letter(1, 4)][1], ' ');
              EXPECT_EQ(f.TextValue[ChartText::Letter(2, 1)][1], ' ');
              EXPECT_EQ(f.ScreenNumber, ChartScreenNumber);
              EXPECT_EQ(f.StatusMessage, StatusText::ChartForm);
              EXPECT_EQ(f.CurrentItem, 0);  // after a build the form starts at its first item
              // Painted at once (CycleCount 3): the screen is loaded and the kinds changed after.
              EXPECT_FALSE(f.ScreenPending);
              for (int i = 1; i <= 10; ++i) {
                ItemKind expected = i <= 3 ? ItemKind::Text : ItemKind::Label;
                EXPECT_EQ(f.ItemKind[ChartItem::Low(i)], expected) << i;
                EXPECT_EQ(f.ItemKind[ChartItem::High(i)], expected) << i;
                EXPECT_EQ(f.ItemKind[ChartItem::Label(i)], ItemKind::Label) << i;
              }
              EXPECT_EQ(ScreenText(p, 6, 5, 8), "0.000000");
            }),
            0);
}

TEST_F(ControlScaleForm, TenCurvesFillBothPagesAndReturningStartsOnTheLetters) {
  Prepare(10);
  ASSERT_EQ(Run([&](Program& p) {
              Open(p);
              ShowScaleForm(p);
              EXPECT_EQ(p.chart.PageCount1, 5);
              EXPECT_EQ(p.chart.PageCount2, 5);
              // The tenth curve is the fifth of page 2 and so has the tenth letter.
              EXPECT_EQ(p.forms.TextValue[ChartText::Letter(2, 5)][1], 'J');
              for (int i = 1; i <= 10; ++i) {
                EXPECT_EQ(p.forms.ItemKind[ChartItem::Low(i)], ItemKind::Text) << i;
                EXPECT_EQ(p.forms.ItemKind[ChartItem::High(i)], ItemKind::Text) << i;
                EXPECT_EQ(p.forms.ItemKind[ChartItem::Label(i)], ItemKind::Label) << i;
              }
              // Back from a preview: no build, letters as the cycle stored them.
              p.chart.PageLetters1 = "BA   ";
              // The count matches the two letters B and A, and the third slot must come out blank.
              p.chart.PageCount1 = 2;
              // The first call left ChartFormFresh false, so this one takes the stored letters
              // instead of building the form again.
              ShowScaleForm(p);
              EXPECT_EQ(p.forms.CurrentItem, ChartItem::Letter(1, 1));
              EXPECT_EQ(p.forms.TextValue[ChartText::Letter(1, 1)][1], 'B');
              EXPECT_EQ(p.forms.TextValue[ChartText::Letter(1, 2)][1], 'A');
              EXPECT_EQ(p.forms.TextValue[ChartText::Letter(1, 3)][1], ' ');
            }),
            0);
}

TEST_F(ControlScaleForm, AChangedChartGetsTheDefaultLettersBack) {
  Prepare(6);
  ASSERT_EQ(Run([&](Program& p) {
              Open(p);
              p.chart.PageLetters1 = "FA   ";
              // These two flags mark the first title as typed by the user, so MEU TITULO must
              // survive although the file's header says TITULO.
              p.builder.TitlesLoaded = true;
              p.builder.Title1Typed = true;
              p.chart.ChartTitle1 = "MEU TITULO";
              p.cycle.ChartChanged = true;
              ShowScaleForm(p);
              // ChartChanged discards the stored "FA   ". Both pages get their full default
              // letters, even though the chart has six curves.
              EXPECT_EQ(p.chart.PageLetters1, FixedText<5>("ABCDE"));
              EXPECT_EQ(p.chart.PageLetters2, FixedText<5>("FGHIJ"));
              EXPECT_EQ(p.forms.TextValue[ChartText::Title1], Pad("MEU TITULO", 80));
            }),
            0);
}

TEST_F(ControlScaleForm, AnAbsentChartLeavesTheFormUntouched) {
  Prepare(2);
  ASSERT_EQ(Run([&](Program& p) {
              Open(p);
              // The file holds chart 1 alone. The screen number and title set next are markers
              // that any work on the form would overwrite.
              p.options.CurrentChart = 5;
              p.forms.ScreenNumber = 3;
              p.forms.TextValue[ChartText::Title1] = "KEEP";
              ShowScaleForm(p);
              EXPECT_FALSE(p.cycle.ChartExists[5]);
              // A build leaves this flag false, so true means that none took place.
              EXPECT_TRUE(p.cycle.ChartFormFresh);
              EXPECT_EQ(p.forms.ScreenNumber, 3);
              EXPECT_EQ(p.forms.TextValue[ChartText::Title1], "KEEP");
            }),
            0);
}

TEST_F(ControlScaleForm, EarlyChartsAreNotPaintedAndKeepTheScreenPending) {
  Prepare(1);
  ASSERT_EQ(Run([&](Program& p) {
              Open(p);
              // Replaces the 3 that Open has set.
              p.cycle.CycleCount = 2;
              ShowScaleForm(p);
              EXPECT_TRUE(p.forms.ScreenPending);
            }),
            0);
}

struct ScaleCase {
  float value;
  const char* low;
  const char* high;
};

TEST(ControlScaleText, EightCharactersWithDecimalsBySize) {
  // Decimals shrink as the value grows, to stay within 8 characters: 12.25 gets five, 250 four,
  // 1000 three, 10000 two and 123456 one. The low and high texts part at 0 and at -20000.
  const ScaleCase cases[] = {
      {0.0f, "0.000000", "    0.00"},
      {3.5f, "3.500000", "3.500000"},
      {250.0f, "250.0000", "250.0000"},
      {123456.0f, "123456.0", "123456.0"},
      {-12.5f, "  -12.50", "  -12.50"},
      {-20000.0f, "  -20000", "-20000.00"},
      {12345678.0f, "12345678", "12345678"},
      {50000000.0f, "50000000", "50000000"},
      {12.25f, "12.25000", "12.25000"},
      {1000.0f, "1000.000", "1000.000"},
      {10000.0f, "10000.00", "10000.00"},
      {1000000.0f, " 1000000", " 1000000"},
      {0.125f, "0.125000", "0.125000"},
      {-9999.0f, "-9999.00", "-9999.00"},
      // The single -9999.99 is compared with the class limit in single precision, so it keeps
      // its two decimals (in extended precision it would lie just below the limit).
      {-9999.99f, "-9999.99", "-9999.99"},
      {99999.99f, "99999.99", "99999.99"},
  };
  // Some expected texts are written in full and cut here: the high text of -20000 is listed as
  // "-20000.00" and compared as "-20000.0".
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(ScaleLowText(c.value), std::string(c.low).substr(0, 8)) << c.value;
    EXPECT_EQ(ScaleHighText(c.value), std::string(c.high).substr(0, 8)) << c.value;
  }
}

// Rounding halves to the even digit would give 0.007812, 100.0312 and -0.12, so each of the three
// values tells the two rules apart.
TEST(ControlScaleText, HalvesRoundAwayFromZero) {
  // Exact binary halves: 2^-7 at 6 decimals, 100 + 1/32 at 4, -1/8 at 2.
  EXPECT_EQ(ScaleLowText(0.0078125f), "0.007813");
  EXPECT_EQ(ScaleHighText(100.03125f), "100.0313");
  EXPECT_EQ(ScaleLowText(-0.125f), "   -0.13");
}

}  // namespace
}  // namespace cv::test
