// The real program on the chart form: saving with F7, then the preview of what was saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/control_files.h"
#include "support/e2e.h"

namespace cv {
namespace {

using test::E2eResult;
using test::E2eRun;
using test::Snapshot;
namespace tf = testfiles;

std::string ThreeCurveFile() {
  tf::ChartSpec c;
  c.number = 1;
  c.title1 = "ENSAIO";
  c.curves = {{1.0f, 2.0f}, {2.0f, 3.0f}, {3.0f, 4.0f}};
  c.low = {1.0f, 2.0f, 3.0f};
  c.high = {2.0f, 3.0f, 4.0f};
  c.letters1 = "ABC  ";
  c.letters2 = "     ";
  return tf::CurveDataFile({0.0f, 1.0f}, {c});
}

TEST(E2eChart, F7SavesTheSameAsFirstScalesAndEnterPreviews) {
  // Item 6 is curve 2's low value, four items down (label item 5 takes no focus): "=" there
  // gives curves 2 and 3 curve 1's scale.
  E2eRun run;
  run.WriteFile("DADOS.CVD", ThreeCurveFile());
  std::string toItem6 = "<DOWN><DOWN><DOWN><DOWN>";
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER>" + toItem6 + "=<F7><ENTER><ESC><ESC><ESC>");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  std::string file = run.ReadFile("DADOS.CVD");
  ASSERT_EQ(file.size(), 6 * tf::RecordBytes);
  const size_t header = 2 * tf::RecordBytes;
  // 1.0f is 00 00 80 3F and 2.0f is 00 00 00 40, for the low and high value of every curve.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(file.substr(header + 114 + 4 * i, 4), std::string("\x00\x00\x80\x3f", 4)) << "low " << i + 1;
    EXPECT_EQ(file.substr(header + 154 + 4 * i, 4), std::string("\x00\x00\x00\x40", 4)) << "high " << i + 1;
  }
  EXPECT_EQ(file.substr(header, 6), "ENSAIO");
  EXPECT_EQ(file.substr(header + 744, 10), "ABC       ");
  bool previewed = false;
  for (const auto& s : r.log.snapshots) previewed = previewed || (s.kind == "wait" && s.graphics);
  EXPECT_TRUE(previewed);
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
}

// A chart of `curves` curves over x 0 and 1, with these letters in its header.
tf::ChartSpec LetteredChart(int number, int curves, const std::string& letters1, const std::string& letters2) {
  tf::ChartSpec c;
  c.number = number;
  for (int i = 0; i < curves; ++i) {
    const float y = static_cast<float>(i);
    c.curves.push_back({y, y + 1});
    c.low.push_back(y);
    c.high.push_back(y + 1);
  }
  c.letters1 = letters1;
  c.letters2 = letters2;
  return c;
}

// The letters a chart form shows on page 1 or 2, blanks for empty places ("" when the snapshot
// is no chart form).
std::string LettersShown(const Snapshot& s, int page) {
  const std::string label = "Curvas da pagina " + std::to_string(page) + ":";
  for (int row = 1; row <= 25; ++row) {
    const std::string& text = s.Row(row);
    const size_t at = text.find(label);
    if (at == std::string::npos) continue;
    std::string letters;
    for (size_t k = 0; k < 5; ++k) letters += text[at + label.size() + 2 + 4 * k];
    return letters;
  }
  return "";
}

// The chart forms of a run, in the order they were waited on.
std::vector<const Snapshot*> ChartForms(const E2eResult& r) {
  std::vector<const Snapshot*> forms;
  for (const Snapshot& s : r.log.snapshots)
    if (s.kind == "wait" && !s.graphics && !LettersShown(s, 1).empty()) forms.push_back(&s);
  return forms;
}

// From the chart form's first field to page 1's first letter of a chart of `curves` curves.
std::string ToLetters(int curves) {
  std::string keys;
  for (int k = 0; k < 2 * curves + 2; ++k) keys += "<DOWN>";
  return keys;
}

constexpr size_t LettersAt = 2 * tf::RecordBytes + 744;

TEST(E2eChart, LettersSavedWithF7ComeBackWhenTheFileIsOpenedAgain) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", tf::CurveDataFile({0, 1}, {LetteredChart(1, 10, "ABCDE", "FGHIJ")}));
  E2eResult save = run.Run("<ENTER>DADOS.CVD<ENTER>" + ToLetters(10) + "JIHGFAB   <F7><ESC><ESC>");
  ASSERT_EQ(save.exitCode, 0) << save.stderrText;
  ASSERT_EQ(run.ReadFile("DADOS.CVD").substr(LettersAt, 10), "JIHGFAB   ");

  // A new run shows them, and F7 without an edit keeps them in the file.
  E2eResult reopen = run.Run("<ENTER>DADOS.CVD<ENTER><F7><ESC><ESC>");
  ASSERT_EQ(reopen.exitCode, 0) << reopen.stderrText;
  std::vector<const Snapshot*> forms = ChartForms(reopen);
  ASSERT_FALSE(forms.empty());
  EXPECT_EQ(LettersShown(*forms.front(), 1), "JIHGF");
  EXPECT_EQ(LettersShown(*forms.front(), 2), "AB   ");
  EXPECT_EQ(run.ReadFile("DADOS.CVD").substr(LettersAt, 10), "JIHGFAB   ");
}

TEST(E2eChart, EachChartTakenUpBringsItsOwnSavedLetters) {
  // Chart 1 of ten curves saved with its own letters; chart 2 of three as the conversion wrote it.
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD",
                tf::CurveDataFile({0, 1}, {LetteredChart(1, 10, "ABCDE", "FGHIJ"), LetteredChart(2, 3, "ABC", "")}));
  // Chart 1's letters typed and saved; back to the options form, chart 2, back again, chart 1.
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER>" + ToLetters(10) +
                        "CA   J    <F7><ESC>2<ENTER><ESC>1<ENTER><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  std::vector<const Snapshot*> forms = ChartForms(r);
  ASSERT_GE(forms.size(), 3u);
  EXPECT_EQ(LettersShown(*forms[forms.size() - 2], 1), "ABC  ");
  EXPECT_EQ(LettersShown(*forms.back(), 1), "CA   ");
  EXPECT_EQ(LettersShown(*forms.back(), 2), "J    ");
}

TEST(E2eChart, StoredLettersThatNameNoCurveOfTheChartOrRepeatGiveTheDefaults) {
  struct Case {
    const char* what;
    std::string letters1, letters2;
    std::string shown1;
  };
  const Case cases[] = {
      {"saved", "DB", "C", "DB   "},
      {"a repeat", "ABA", "", "ABCD "},
      {"a repeat on page 2", "AB", "CC", "ABCD "},
      {"a curve the chart lacks", "ABE", "", "ABCD "},
      {"lower case", "abc", "", "ABCD "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    E2eRun run;
    ASSERT_TRUE(run.resources());
    run.WriteFile("DADOS.CVD", tf::CurveDataFile({0, 1}, {LetteredChart(1, 4, c.letters1, c.letters2)}));
    E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER><ESC><ESC>");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<const Snapshot*> forms = ChartForms(r);
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(LettersShown(*forms.front(), 1), c.shown1);
    EXPECT_EQ(LettersShown(*forms.front(), 2), c.shown1 == "DB   " ? "C    " : "     ");
  }
}

}  // namespace
}  // namespace cv
