// A conversion of a text file many times larger than what the text file reader holds at once:
// numbers of every form, separators of every kind, rows beyond those a chart holds. Every cell,
// scale and header of the curve data file is the value strtof gives for the number's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "control/conversion_form.h"
#include "support/curvedata_bytes.h"
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

constexpr int Columns = 23;  // charts of 10, 10 and 3 curves
constexpr int Rows = 1600;   // 1535 of them points
constexpr int Points = 1535;

// A number's text in one of the forms a data file has: plain decimals, integers, exponents,
// signs, more digits than the quick reading takes, a point without a fraction.
std::string NumberText(std::mt19937_64& random) {
  const double v = static_cast<double>(random() % 2000001) / 1000.0 - 1000.0;
  char text[96];
  switch (random() % 8) {
    case 0: std::snprintf(text, sizeof text, "%.0f", v); break;
    case 1: std::snprintf(text, sizeof text, "%.6e", v); break;
    case 2: std::snprintf(text, sizeof text, "%+.2f", v); break;
    case 3: std::snprintf(text, sizeof text, "%.22f", v); break;
    case 4: std::snprintf(text, sizeof text, "%.0f.", v); break;
    default: std::snprintf(text, sizeof text, "%.3f", v); break;
  }
  return text;
}

std::string Separator(std::mt19937_64& random) {
  static const char* const separators[] = {" ", " ", " ", "  ", "\t", " \t "};
  return separators[random() % std::size(separators)];
}

std::string LineEnd(std::mt19937_64& random) {
  static const char* const ends[] = {"\n", "\r\n", "\r", " \n", "\r\n\r\n"};
  return ends[random() % std::size(ends)];
}

// The file, and number k of row r (0 is x) as strtof reads its text.
struct LargeFile {
  std::string text;
  std::vector<std::vector<float>> values;
};

LargeFile MakeLargeFile() {
  std::mt19937_64 random(5);
  LargeFile file;
  file.text = std::to_string(Columns) + " 0\n";
  for (int k = 1; k <= Columns; ++k) file.text += "COLUNA " + std::to_string(k) + "\n";
  for (int r = 0; r < Rows; ++r) {
    std::vector<float> row;
    for (int k = 0; k <= Columns; ++k) {
      const std::string number = NumberText(random);
      row.push_back(std::strtof(number.c_str(), nullptr));
      file.text += (k ? Separator(random) : "") + number;
    }
    file.values.push_back(row);
    file.text += LineEnd(random);
  }
  return file;
}

std::string ColumnBytes(const LargeFile& file, int column) {
  std::string r = ZeroRecord();
  for (int j = 0; j < Points; ++j)
    PutSingle(r, 4 * static_cast<size_t>(j), file.values[static_cast<size_t>(j)][static_cast<size_t>(column)]);
  return r;
}

CurveSpec Curve(const LargeFile& file, int column) {
  CurveSpec c{"COLUNA " + std::to_string(column), file.values[0][static_cast<size_t>(column)],
              file.values[0][static_cast<size_t>(column)]};
  for (int j = 0; j < Points; ++j) {
    c.low = std::min(c.low, file.values[static_cast<size_t>(j)][static_cast<size_t>(column)]);
    c.high = std::max(c.high, file.values[static_cast<size_t>(j)][static_cast<size_t>(column)]);
  }
  return c;
}

TEST(CurveDataConvertLarge, AFileOfManyWindowsGivesEveryNumberAsStrtofReadsIt) {
  const LargeFile file = MakeLargeFile();
  ASSERT_GT(file.text.size(), 400'000u);
  Harness h;
  h.WriteFile("LPT1.PRN", "");  // the printer file the program opens at start
  h.WriteFile("DADOS.TXT", file.text);
  // The notice of the rows left out waits for a key.
  h.Type("DADOS.TXT<DOWN>SAIDA.CVD<ENTER><ENTER>");
  std::optional<StopInfo> stop;
  int code = h.Run([&](Program& p) {
    OpenFormFiles(p);
    stop = RunErrorOf([&] { ConvertTextFile(p); });
  });
  ASSERT_EQ(code, 0);
  ASSERT_FALSE(stop) << stop->detail;
  const std::string out = h.ReadFile("SAIDA.CVD");
  ASSERT_EQ(out.size(), 28 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 11, 1}, {2, 13, 11, 1}, {3, 24, 4, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 1), ColumnBytes(file, 0)), "") << "x";
  const int firstColumns[] = {1, 11, 21};
  const int headers[] = {2, 13, 24};
  for (int chart = 0; chart < 3; ++chart) {
    const int curves = chart < 2 ? 10 : 3;
    const int first = firstColumns[chart];
    std::vector<CurveSpec> specs;
    for (int a = 0; a < curves; ++a) {
      specs.push_back(Curve(file, first + a));
      EXPECT_EQ(Diff(RecordOf(out, static_cast<size_t>(headers[chart] + 1 + a)), ColumnBytes(file, first + a)), "")
          << "column " << first + a;
    }
    std::string header = ZeroRecord();
    if (curves == 10) {
      header = HeaderBytes("", "", Points, 10,
                           {specs[0], specs[1], specs[2], specs[3], specs[4], specs[5], specs[6], specs[7], specs[8],
                            specs[9]},
                           "ABCDE", "FGHIJ");
    } else {
      header = HeaderBytes("", "", Points, 3, {specs[0], specs[1], specs[2]}, "ABC", "");
    }
    EXPECT_EQ(Diff(RecordOf(out, static_cast<size_t>(headers[chart])), header), "") << "chart " << chart + 1;
  }
}

}  // namespace
}  // namespace cv::test
