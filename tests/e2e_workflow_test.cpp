// Whole sessions with the real program, as a user works: a text file converted, a chart edited and
// saved, and a batch run that prints every page of every listed chart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/control_files.h"
#include "support/e2e.h"

namespace cv {
namespace {

using test::E2eResult;
using test::E2eRun;
namespace tf = testfiles;

std::string FloatBytes(float v) {
  std::string b(4, '\0');
  std::memcpy(b.data(), &v, 4);  // little-endian machine
  return b;
}

std::string Padded(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

// Three columns of values that the 8-character scale texts hold exactly (1.000000, 10.00000 ...).
const char* const PumpText =
    "3 0\r\n"
    "PRESSAO\r\n"
    "VAZAO\r\n"
    "POTENCIA\r\n"
    "0 1 10 100\r\n"
    "1 2 20 200\r\n"
    "2 3 30 300\r\n";

// F5, both file names, automatic mode; back on the title screen ENTER leads to the options form,
// which offers the file just written and chart 1.
const std::string ConvertThenChart =
    "<F5>CURVAS.TXT<DOWN>CURVAS.CVD<DOWN>S<ENTER>"
    "<ENTER><ENTER>";
// On the chart form: a first title, then curve A's low value replaced by 0.5, saved with F7.
const std::string EditAndSave = "ENSAIO DE BOMBA<DOWN><DOWN><CTRL-END>0.5<DOWN><F7>";

TEST(E2eWorkflow, ConvertedChartEditedAndSavedHoldsExactlyTheNewTitleAndScale) {
  E2eRun run;
  run.WriteFile("CURVAS.TXT", PumpText);
  E2eResult r = run.Run(ConvertThenChart + EditAndSave + "<ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;

  const std::string file = run.ReadFile("CURVAS.CVD");
  // Directory, x values, one header and three curves.
  ASSERT_EQ(file.size(), 6 * tf::RecordBytes);
  const std::string header = file.substr(2 * tf::RecordBytes, tf::RecordBytes);
  EXPECT_EQ(header.substr(0, 55), Padded("ENSAIO DE BOMBA", 55));
  EXPECT_EQ(header.substr(55, 55), std::string(55, ' '));
  EXPECT_EQ(header.substr(110, 4), std::string("\x03\x00\x03\x00", 4));  // 3 points, 3 curves
  const float low[] = {0.5f, 10, 100};
  const float high[] = {3, 30, 300};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(header.substr(114 + 4 * i, 4), FloatBytes(low[i])) << "low of curve " << i + 1;
    EXPECT_EQ(header.substr(154 + 4 * i, 4), FloatBytes(high[i])) << "high of curve " << i + 1;
  }
  EXPECT_EQ(header.substr(194, 55), Padded("PRESSAO", 55));
  EXPECT_EQ(header.substr(744, 10), "ABC       ");
  // The curve values themselves are the conversion's.
  EXPECT_EQ(file.substr(3 * tf::RecordBytes, 12), FloatBytes(1) + FloatBytes(2) + FloatBytes(3));
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
}

TEST(E2eWorkflow, WorkFileHoldsOneRecordPerCurveWhileTheChartIsOpen) {
  E2eRun run;
  run.WriteFile("CURVAS.TXT", PumpText);
  // The script ends on the chart form, so the program stops there without its exit path.
  E2eResult r = run.Run(ConvertThenChart);
  ASSERT_EQ(r.exitCode, 254) << r.stderrText;
  EXPECT_EQ(run.ReadFile("CURVADOR.WRK").size(), (3 + 1) * tf::RecordBytes);
  EXPECT_EQ(run.ReadFile("CURVADOR.WRK").substr(2 * tf::RecordBytes, 12),
            FloatBytes(10) + FloatBytes(20) + FloatBytes(30));
}

// Counts the pages of a printer stream made of hardcopies of a 480-line screen: each page is the
// reset 27 64, line spacing 27 65 8, 80 bands of line feed, ESC "L", the count 980 (D4 03) and
// 980 bytes, then a form feed. Resets between pages come from the main cycle. Returns -1 when the
// stream does not have that shape.
int CountHardcopyPages(const std::string& s) {
  size_t at = 0;
  int pages = 0;
  while (at < s.size()) {
    if (s.compare(at, 2, "\x1b@") == 0 && s.compare(at + 2, 3,
                                                    "\x1b"
                                                    "A\x08") != 0) {
      at += 2;  // a reset after a pass
      continue;
    }
    if (s.compare(at, 5,
                  "\x1b@\x1b"
                  "A\x08") != 0)
      return -1;
    at += 5;
    for (int band = 0; band < 80; ++band) {
      if (s.compare(at, 5, std::string("\n\x1bL\xd4\x03", 5)) != 0) return -1;
      at += 5 + 980;
    }
    if (at >= s.size() || s[at] != '\x0c') return -1;
    ++at;
    ++pages;
  }
  return pages;
}

TEST(E2eWorkflow, BatchRunOverThreeChartsPrintsEveryPage) {
  // Chart 1 has seven curves (pages of five and two), charts 2 and 3 fit on one page each.
  auto chart = [](int number, int curves) {
    tf::ChartSpec c;
    c.number = number;
    c.title1 = "GRAFICO " + std::to_string(number);
    for (int i = 0; i < curves; ++i) {
      c.curves.push_back({static_cast<float>(i), static_cast<float>(i + 2), static_cast<float>(i + 1)});
      c.low.push_back(0);
      c.high.push_back(10);
    }
    c.letters1 = "ABCDE";
    c.letters2 = "FG   ";
    return c;
  };
  E2eRun run;
  run.WriteFile("TRES.CVD", tf::CurveDataFile({0, 1, 2}, {chart(1, 7), chart(2, 3), chart(3, 1)}));
  std::string toBatchItem;
  for (int k = 0; k < 8; ++k) toBatchItem += "<DOWN>";
  E2eResult r = run.Run("<ENTER>TRES.CVD" + toBatchItem + "S<ENTER>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(CountHardcopyPages(run.ReadFile("LPT1.PRN")), 4);
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
}

}  // namespace
}  // namespace cv
