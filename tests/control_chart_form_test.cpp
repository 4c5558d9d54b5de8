// The chart form's entry test: titles, scale values with the "=" rule, page letters packed in
// place.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "control/chart_form.h"
#include "forms/forms.h"
#include "layout/screens.h"
#include "support/harness.h"

namespace cv {
namespace {

using testfiles::PrintTo;

using test::Harness;

// One run of the entry check: what is typed and what must come out. The tables below fill the
// fields by position and some leave the last ones out, so a new field belongs at the end with a
// default; inserted in the middle it would shift the values of the existing cases.
struct ChartFormCase {
  const char* name;
  int curveCount;
  std::vector<std::pair<std::string, std::string>> scales;  // low and high text of curves 1..n
  // Both letter strings must hold five characters, blanks included, because FillChartForm reads
  // places 0 to 4 of each.
  std::string letters1 = "ABCDE";
  std::string letters2 = "     ";
  bool valid = true;
  // The full set of items expected to be marked: a mark missing from it fails the case just as an
  // absent one does.
  std::set<int> marked = {};
  // May be shorter than the curve list; curves past its end are not compared. A refused curve can
  // be listed with -777 to show that nothing was stored for it.
  std::vector<std::pair<float, float>> stored = {};  // ScaleLow, ScaleHigh of curves 1..n
};

// The value tables as the chart form leaves them: 80 characters, the entry at the front.
void Put(Program& p, int text, const std::string& value) {
  // The value may have at most 80 characters: the subtraction is unsigned, so a longer one would
  // wrap round to an enormous count of blanks.
  p.forms.TextValue[text] = value + std::string(80 - value.size(), ' ');
}

// Puts the form into the state the check expects to find, starting from a reset so that the
// entries written afterwards survive. The scales in the chart record are left alone; a test that
// looks at them sets them itself.
void FillChartForm(Program& p, const ChartFormCase& c) {
  ResetFormState(p.forms);
  p.chart.CurveCount = static_cast<int16_t>(c.curveCount);
  // The loop follows the texts given, not the curve count, so a case can put text into a curve the
  // chart does not have: NoCurves writes "abc" and "def" for curve 1 with a count of 0.
  for (size_t i = 0; i < c.scales.size(); ++i) {
    int curve = static_cast<int>(i) + 1;
    Put(p, ChartText::Low(curve), c.scales[i].first);
    Put(p, ChartText::High(curve), c.scales[i].second);
  }
  for (int k = 1; k <= 5; ++k) {
    // Each letter place is a text of its own. With "A   1" the "1" goes to place 5, and that item
    // alone is expected to be marked.
    Put(p, ChartText::Letter(1, k), std::string(1, c.letters1[static_cast<size_t>(k - 1)]));
    Put(p, ChartText::Letter(2, k), std::string(1, c.letters2[static_cast<size_t>(k - 1)]));
  }
}

class ControlChartForm : public ::testing::TestWithParam<ChartFormCase> {};

TEST_P(ControlChartForm, TakesOrMarksTheEntries) {
  const ChartFormCase& c = GetParam();
  Harness h("", false);
  Program& p = h.program();
  FillChartForm(p, c);
  // -777 occurs in no scale text of the table, so finding it after the check proves the value was
  // not written. In LowAboveHighMarksBoth curve 1 becomes 1 and 2 while curve 2, with 7 above 3,
  // keeps -777 in both places.
  p.chart.ScaleLow.fill(-777.0f);
  p.chart.ScaleHigh.fill(-777.0f);
  CheckChartForm(p);

  EXPECT_EQ(p.cycle.FormValid, c.valid);
  std::set<int> marked;
  // Goes through items 1 to 50 rather than just the expected ones, so that a stray mark on another
  // field is caught too.
  for (int item = 1; item <= 50; ++item)
    if (p.forms.ItemInvalid[item]) marked.insert(item);
  EXPECT_EQ(marked, c.marked);
  EXPECT_EQ(p.forms.StatusMessage, c.valid ? 0 : StatusText::InvalidEntries);
  // The list counts from 0 and the scale arrays from 1, hence the + 1. An empty list compares
  // nothing.
  for (size_t i = 0; i < c.stored.size(); ++i) {
    EXPECT_FLOAT_EQ(p.chart.ScaleLow[static_cast<int>(i) + 1], c.stored[i].first) << "curve " << i + 1;
    EXPECT_FLOAT_EQ(p.chart.ScaleHigh[static_cast<int>(i) + 1], c.stored[i].second) << "curve " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlChartForm,
    ::testing::Values(
        // No curve: nothing in the scale texts is looked at.
        ChartFormCase{"NoCurves", 0, {{"abc", "def"}}, "ABCDE", "     ", true, {}, {}},
        ChartFormCase{"TwoCurves",
                      2,
                      {{"0", "10"}, {"-5.5", "1E3"}},
                      "AB   ",
                      "     ",
                      true,
                      {},
                      {{0.0f, 10.0f}, {-5.5f, 1000.0f}}},
        ChartFormCase{"LeadingBlanksAllowed", 1, {{"   2.5", "  3"}}, "A    ", "     ", true, {}, {{2.5f, 3.0f}}},
        ChartFormCase{"LowEqualToHighAccepted", 1, {{"5", "5.0"}}, "A    ", "     ", true, {}, {{5.0f, 5.0f}}},
        ChartFormCase{"LowAboveHighMarksBoth",
                      2,
                      {{"1", "2"}, {"7", "3"}},
                      "AB   ",
                      "     ",
                      false,
                      {ChartItem::Low(2), ChartItem::High(2)},
                      {{1.0f, 2.0f}, {-777.0f, -777.0f}}},
        ChartFormCase{"DecimalCommaRefused", 1, {{"1,5", "9"}}, "A    ", "     ", false, {ChartItem::Low(1)}, {}},
        ChartFormCase{"BlankHighRefused", 1, {{"1", ""}}, "A    ", "     ", false, {ChartItem::High(1)}, {}},
        // "=" in curve 2's low value: curves 2 onwards take curve 1's scale, whatever they hold.
        ChartFormCase{"SameAsFirst",
                      3,
                      {{"-2", "8"}, {"=", "junk"}, {"x", "y"}},
                      "ABC  ",
                      "     ",
                      true,
                      {},
                      {{-2.0f, 8.0f}, {-2.0f, 8.0f}, {-2.0f, 8.0f}}},
        ChartFormCase{"SameAsFirstAnywhereInTheValue",
                      2,
                      {{"1", "4"}, {"  =", "0"}},
                      "AB   ",
                      "     ",
                      true,
                      {},
                      {{1.0f, 4.0f}, {1.0f, 4.0f}}},
        // Curve 1's verdict is repeated for the curves that copy it.
        ChartFormCase{"SameAsFirstRepeatsARefusal",
                      3,
                      {{"9", "1"}, {"=", ""}, {"", ""}},
                      "ABC  ",
                      "     ",
                      false,
                      {ChartItem::Low(1), ChartItem::High(1), ChartItem::Low(2), ChartItem::High(2), ChartItem::Low(3),
                       ChartItem::High(3)},
                      {}},
        // Only curve 2's low value holds the rule.
        ChartFormCase{"OneCurveHasNoSameRule", 1, {{"=", "5"}}, "A    ", "     ", false, {ChartItem::Low(1)}, {}},
        ChartFormCase{"SameRuleNotInHighValue",
                      2,
                      {{"1", "2"}, {"3", "="}},
                      "AB   ",
                      "     ",
                      false,
                      {ChartItem::High(2)},
                      {{1.0f, 2.0f}}},
        ChartFormCase{
            "LowerCaseLetterRefused", 1, {{"0", "1"}}, "a    ", "     ", false, {ChartItem::Letter(1, 1)}, {}},
        ChartFormCase{"LetterKRefused", 1, {{"0", "1"}}, "A    ", " K   ", false, {ChartItem::Letter(2, 2)}, {}},
        ChartFormCase{"DigitLetterRefused", 1, {{"0", "1"}}, "A   1", "     ", false, {ChartItem::Letter(1, 5)}, {}},
        // A letter of a curve the chart does not have is taken all the same.
        ChartFormCase{
            "LetterBeyondTheCurvesAccepted", 3, {{"0", "1"}, {"0", "1"}, {"0", "1"}}, "ABCJ ", "     ", true, {}, {}}),
    testfiles::CaseName<ChartFormCase>);

struct LetterCase {
  const char* name;
  std::string typed;
  std::string held;  // the five characters after packing
  int count;
  // Places count where the character was typed, not where packing moved it. Left empty, the whole
  // form must be valid.
  std::set<int> refused = {};  // places 1..5 of the page whose item is marked
};

class ControlChartFormLetters : public ::testing::TestWithParam<LetterCase> {};

// Letters are packed to the front without repeats; places behind the count keep what was typed
// there.
TEST_P(ControlChartFormLetters, PackedInPlace) {
  const LetterCase& c = GetParam();
  for (int page = 1; page <= 2; ++page) {
    // A new program for each page, so marks and packed letters from page 1 cannot reach the run
    // for page 2.
    Harness h("", false);
    Program& p = h.program();
    // Without curves the scale texts are not looked at, so only letters can make the form invalid.
    // The page not under test keeps its default; while page 2 is typed, page 1 holds "ABCDE", and
    // "ABA  " must still count 2, so a repeat is judged within its own page.
    ChartFormCase form{"", 0, {}};
    (page == 1 ? form.letters1 : form.letters2) = c.typed;
    FillChartForm(p, form);
    CheckChartForm(p);
    EXPECT_EQ(p.cycle.FormValid, c.refused.empty()) << "page " << page;
    std::set<int> refused;
    const int firstItem = ChartItem::Letter(page, 1);
    // Subtracting the page's first letter item turns an item number into a place. A mark outside
    // the page gives a number outside 1 to 5 and fails the comparison.
    for (int item = 1; item <= 50; ++item)
      if (p.forms.ItemInvalid[item]) refused.insert(item - firstItem + 1);
    EXPECT_EQ(refused, c.refused) << "page " << page;
    const FixedText<5>& held = page == 1 ? p.chart.PageLetters1 : p.chart.PageLetters2;
    // For "a a C" the first "a" stays in place 1, the blank and the second "a" are passed over,
    // and "C" is copied to place 2. Places 3 to 5 keep their typed "a", blank and "C", which gives
    // "aCa C" with a count of 2.
    EXPECT_EQ(held.str(), c.held) << "page " << page;
    EXPECT_EQ(page == 1 ? p.chart.PageCount1 : p.chart.PageCount2, c.count) << "page " << page;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlChartFormLetters,
                         ::testing::Values(LetterCase{"RepeatDropped", "ABA  ", "ABA  ", 2},
                                           LetterCase{"GapsClosed", " B A ", "BA A ", 2},
                                           LetterCase{"AllFive", "JIHGF", "JIHGF", 5},
                                           LetterCase{"AllBlank", "     ", "     ", 0},
                                           LetterCase{"SameLetterEverywhere", "CCCCC", "CCCCC", 1},
                                           // A refused character is marked and packed like a letter.
                                           LetterCase{"RefusedCharacterPacked", "AK B ", "AKBB ", 3, {2}},
                                           LetterCase{"RefusedRepeatPackedOnce", "a a C", "aCa C", 2, {1, 3}}),
                         testfiles::CaseName<LetterCase>);

TEST(ControlChartFormTitles, TitlesAreTheFirst55CharactersOfTheirTexts) {
  Harness h("", false);
  Program& p = h.program();
  FillChartForm(p, ChartFormCase{"", 0, {}});
  // 16 characters and 39 ones make exactly 55, so "X" is the first character that must be cut off.
  std::string first = "CURVAS DE BOMBA " + std::string(39, '1') + "X" + "ALEM";
  Put(p, ChartText::Title1, first);
  Put(p, ChartText::Title2, "ROTACAO 1750");
  CheckChartForm(p);
  EXPECT_EQ(p.chart.ChartTitle1.str(), first.substr(0, 55));
  // The short title has 12 characters; the 43 blanks bring it to the full 55.
  EXPECT_EQ(p.chart.ChartTitle2.str(), "ROTACAO 1750" + std::string(43, ' '));
}

// Runs the check twice on one program with no reset between, so the second check has to take back
// the marks itself.
TEST(ControlChartFormMarks, AnEarlierRefusalIsClearedWhenCorrected) {
  Harness h("", false);
  Program& p = h.program();
  ChartFormCase bad{"", 1, {{"9", "1"}}, "K    "};
  FillChartForm(p, bad);
  CheckChartForm(p);
  const int low = ChartItem::Low(1), high = ChartItem::High(1), letter = ChartItem::Letter(1, 1);
  // Stops the test here if a mark is missing, since the later proof that the marks were cleared
  // would then mean nothing.
  ASSERT_TRUE(p.forms.ItemInvalid[low] && p.forms.ItemInvalid[high] && p.forms.ItemInvalid[letter]);
  // Only the low text is corrected. The high item must lose its mark as well, because 0 and the
  // unchanged 1 are now in order.
  Put(p, ChartText::Low(1), "0");
  Put(p, ChartText::Letter(1, 1), "A");
  CheckChartForm(p);
  EXPECT_TRUE(p.cycle.FormValid);
  EXPECT_FALSE(p.forms.ItemInvalid[low] || p.forms.ItemInvalid[high] || p.forms.ItemInvalid[letter]);
  EXPECT_EQ(p.forms.ItemHelp[low], HelpWindow::ScaleValues);
  EXPECT_EQ(p.forms.ItemHelp[high], HelpWindow::ScaleValues);
  EXPECT_EQ(p.forms.ItemHelp[letter], HelpWindow::PageLetters);
  EXPECT_EQ(p.forms.ItemHelp[ChartItem::Letter(2, 5)], HelpWindow::PageLetters);
  EXPECT_EQ(p.forms.ItemHelp[ChartItem::Low(2)], 0);  // curve 2 does not exist
}

}  // namespace
}  // namespace cv
