// The conversion reads the text file once, at the first chart: a bad number or a short row
// anywhere in the file (the last column, a row beyond the chart, a column no chart lists) stops
// it there with the code, detail and line of the number, before any column is written, and the
// curve data file it was to replace stays as it was.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "control/conversion_form.h"
#include "support/curvedata_bytes.h"
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

// A header line, `columns` name lines and `rows` rows: row r holds r and then r + k / 100 in
// column k, except that number `column` of row `badRow` is `bad` (empty: left out).
std::string TableFile(int columns, int rows, int badRow, int badColumn, const std::string& bad) {
  std::string text = std::to_string(columns) + " 0\n";
  for (int k = 1; k <= columns; ++k) text += "C" + std::to_string(k) + "\n";
  for (int r = 1; r <= rows; ++r) {
    for (int k = 0; k <= columns; ++k) {
      std::string number = std::to_string(r) + (k ? "." + std::to_string(k) : "");
      if (r == badRow && k == badColumn) number = bad;
      if (!number.empty()) text += (k ? " " : "") + number;
    }
    text += "\n";
  }
  return text;
}

// 30000 columns declared and named, and one row of three numbers.
std::string ManyColumnsFewNumbers() {
  std::string text = "30000 0\n";
  for (int k = 1; k <= 30000; ++k) text += "C" + std::to_string(k) + "\n";
  return text + "1 1.1 1.2\n";
}

struct LateError {
  const char* what;
  std::string text;
  std::string keys;  // the conversion form, up to its first ENTER
  bool manual;       // column 1 listed for chart 1
  int code;
  std::string detail;
};

TEST(CurveDataConvertOnce, AnErrorAnywhereInTheFileIsReportedBeforeAColumnIsWritten) {
  const std::string automatic = "DADOS.TXT<DOWN>SAIDA.CVD<ENTER>";
  const std::string manualColumn1 = "DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<DOWN>1<ENTER>";
  // Lines: 1 the column count, 2..N + 1 the names, then row r on line N + 1 + r.
  const LateError cases[] = {
      {"the last column of the last row", TableFile(25, 30, 30, 25, "1.5x"), automatic, false, 106,
       "DADOS.TXT line 56: '1.5x' is not a number"},
      {"beyond the single range in the last column", TableFile(25, 30, 30, 25, "-4e38"), automatic, false, 106,
       "DADOS.TXT line 56: '-4e38' is not a number"},
      {"a row beyond those a chart holds", TableFile(1, 1600, 1590, 1, "1..5"), automatic, false, 106,
       "DADOS.TXT line 1592: '1..5' is not a number"},
      {"a column that the chart does not list", TableFile(25, 30, 12, 25, "x"), manualColumn1, true, 106,
       "DADOS.TXT line 38: 'x' is not a number"},
      {"the last number of the last row left out", TableFile(25, 30, 30, 25, ""), automatic, false, 100,
       "DADOS.TXT line 56: row 30 has 25 of its 26 numbers"},
      {"a file that declares far more columns than it holds", ManyColumnsFewNumbers(), automatic, false, 100,
       "DADOS.TXT line 30002: row 1 has 3 of its 30001 numbers"},
      // Rows one to a line: the row short of a number is named where it stands, not at the end.
      {"a row in the middle short of a number", TableFile(2, 50, 20, 2, ""), automatic, false, 100,
       "DADOS.TXT line 23: row 20 has 2 of its 3 numbers"},
      {"the first row short of a number", "2 0\nA\nB\n1 2\n3 4 5\n6 7 8\n", automatic, false, 100,
       "DADOS.TXT line 4: row 1 has 2 of its 3 numbers"},
      {"a row with a number too many", "2 0\nA\nB\n1 2 3\n4 5 6 7\n8 9 10\n", automatic, false, 100,
       "DADOS.TXT line 5: row 3 has 1 of its 3 numbers"},
      // Two rows on a line and a row over two lines are rows like any other.
      {"a line of two rows before the short one", "2 0\nA\nB\n1 2 3 4 5 6\n\n7 8 9\n10 11\n12 13 14\n", automatic,
       false, 100, "DADOS.TXT line 7: row 4 has 2 of its 3 numbers"},
      {"rows over two lines", "2 0\nA\nB\n1 2\n3\n4 5\n6\n7\n8\n", automatic, false, 100,
       "DADOS.TXT line 9: row 3 has 2 of its 3 numbers"},
  };
  for (const LateError& c : cases) {
    Harness h;
    std::string old(3 * RecordBytes, '\0');
    for (size_t k = 0; k < old.size(); ++k) old[k] = static_cast<char>(k % 253);
    h.WriteFile("SAIDA.CVD", old);
    h.WriteFile("LPT1.PRN", "");  // the printer file the program opens at start
    h.WriteFile("DADOS.TXT", c.text);
    std::set<std::string> before = FolderEntries(h.dir());
    h.Type(c.keys);
    std::optional<StopInfo> stop;
    int code = h.Run([&](Program& p) {
      OpenFormFiles(p);
      stop = RunErrorOf([&] { ConvertTextFile(p); });
    });
    EXPECT_EQ(code, 0) << c.what;
    ASSERT_TRUE(stop) << c.what;
    EXPECT_EQ(stop->code, c.code) << c.what;
    EXPECT_EQ(stop->detail, c.detail) << c.what;
    // The column items show what was typed, no column as written; nothing was put in place.
    for (int a = 1; a <= CurvesPerChart; ++a)
      EXPECT_EQ(h.program().forms.IntValue[1 + a], c.manual && a == 1 ? 1 : EmptyInteger) << c.what << ", curve " << a;
    EXPECT_EQ(Diff(h.ReadFile("SAIDA.CVD"), old), "") << c.what;
    EXPECT_EQ(FolderEntries(h.dir()), before) << c.what;
  }
}

}  // namespace
}  // namespace cv::test
