// The demo text files convert as the conversion reads them: line 1 "N 0", N curve names of at
// most 55 characters, then rows of N + 1 numbers, the last row ended by a line break. The demo's
// curve data files, made as the build makes them (the conversion, then the demo's key script on
// the chart form, saved with F7), carry shared scales and titles, so that the first preview shows
// the pump's five head curves apart on one scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "curvedata/record.h"
#include "platform/machine/png.h"
#include "render/sheet_layout.h"
#include "support/case_name.h"
#include "support/e2e.h"
#include "support/raster.h"

namespace cv {
namespace {

using testfiles::PrintTo;

namespace fs = std::filesystem;

struct DemoFile {
  const char* name;
  int columns;
  int charts;  // in automatic mode, ten columns a chart
};

class ResourcesDemo : public testing::TestWithParam<DemoFile> {};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST_P(ResourcesDemo, HasTheConversionsFormat) {
  std::ifstream in(std::string(CURVADOR_SOURCE_DIR) + "/demo/" + GetParam().name, std::ios::binary);
  ASSERT_TRUE(in) << GetParam().name;
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last row needs its line break";
  auto lines = Lines(text);
  const int n = GetParam().columns;
  ASSERT_GT(lines.size(), static_cast<size_t>(n) + 1);
  EXPECT_EQ(lines[0], std::to_string(n) + " 0");
  EXPECT_EQ((n + 9) / 10, GetParam().charts);
  for (int k = 1; k <= n; ++k) {
    EXPECT_FALSE(lines[static_cast<size_t>(k)].empty());
    // The chart form shows 33 characters of a curve's name.
    EXPECT_LE(lines[static_cast<size_t>(k)].size(), 33u) << "name of column " << k;
  }
  double lastX = -1e30;
  size_t rows = 0;
  for (size_t r = static_cast<size_t>(n) + 1; r < lines.size(); ++r, ++rows) {
    std::istringstream row(lines[r]);
    std::vector<double> values;
    std::string word;
    while (row >> word) {
      char* end = nullptr;
      values.push_back(std::strtod(word.c_str(), &end));
      EXPECT_EQ(*end, '\0') << "not a number: " << word;
    }
    ASSERT_EQ(values.size(), static_cast<size_t>(n) + 1) << "row " << r + 1;
    EXPECT_GT(values[0], lastX) << "x values rise, row " << r + 1;
    lastX = values[0];
  }
  EXPECT_GE(rows, 24u);
  EXPECT_LE(rows, 1535u);
}

INSTANTIATE_TEST_SUITE_P(Files, ResourcesDemo,
                         testing::Values(DemoFile{"BOMBAS.TXT", 12, 2}, DemoFile{"TROCADOR.TXT", 4, 1}),
                         testfiles::CaseName<DemoFile>);

std::string SourceFile(const std::string& name) {
  return test::ReadBytes(fs::path(CURVADOR_SOURCE_DIR) / "demo" / name);
}

// The rows of numbers of a demo text file: x and the N values of each row.
std::vector<std::vector<double>> Rows(const std::string& text, int columns) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  std::string line;
  for (int k = 0; k <= columns && std::getline(in, line); ++k) {
  }
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::vector<double> values;
    double v;
    while (row >> v) values.push_back(v);
    rows.push_back(values);
  }
  return rows;
}

// The demo folder as the build made it (scripts/make-demo.sh: NAME.TXT converted by F5, then the
// charts set up by demo/NAME.keys), which is installed as share/curvador/demo: its NAME.CVD
// copied into the run's folder.
void MakeDemoFile(test::E2eRun& run, const std::string& name) {
  const fs::path built = fs::path(CURVADOR_SHARE_DIR) / "demo";
  ASSERT_EQ(test::ReadBytes(built / (name + ".TXT")), SourceFile(name + ".TXT"));
  run.WriteFile(name + ".CVD", test::ReadBytes(built / (name + ".CVD")));
}

struct SavedChart {
  std::string title1, title2;
  std::string letters;  // of page 1 and page 2; behind a page's own letters the save keeps old ones
  std::vector<float> low, high;
};

// The header of chart `chart` as the file holds it.
SavedChart ReadChart(const std::string& file, int chart) {
  auto record = [&](int n) {
    CurveRecord r;
    std::copy_n(file.begin() + static_cast<long>(n) * CurveRecordSize, CurveRecordSize, r.bytes.begin());
    return r;
  };
  CurveRecord directoryRecord = record(DirectoryRecord);
  const int first = ChartDirectory{directoryRecord}.firstRecord(chart);
  EXPECT_GE(first, FirstChartRecord);
  CurveRecord headerRecord = record(first);
  ChartHeader header{headerRecord};
  SavedChart c{header.title1().str(),
               header.title2().str(),
               header.curveLetters1().str() + header.curveLetters2().str(),
               {},
               {}};
  for (int i = 1; i <= header.curveCount(); ++i) {
    c.low.push_back(header.scaleLow(i));
    c.high.push_back(header.scaleHigh(i));
  }
  return c;
}

std::string Padded(const std::string& s) { return s + std::string(TitleLength - s.size(), ' '); }

// Curves first..last of a chart share one scale that holds all their values; curve `first` is
// column `firstColumn` of the text file (from 1).
void ExpectSharedScaleHolding(const SavedChart& c, const std::vector<std::vector<double>>& rows, int firstColumn,
                              int first, int last) {
  ASSERT_GE(static_cast<int>(c.low.size()), last);
  const float low = c.low[static_cast<size_t>(first - 1)], high = c.high[static_cast<size_t>(first - 1)];
  EXPECT_LT(low, high);
  for (int i = first; i <= last; ++i) {
    EXPECT_EQ(c.low[static_cast<size_t>(i - 1)], low) << "curve " << i;
    EXPECT_EQ(c.high[static_cast<size_t>(i - 1)], high) << "curve " << i;
    for (const auto& row : rows) {
      const double v = row[static_cast<size_t>(firstColumn + i - first)];
      EXPECT_TRUE(v >= low && v <= high) << "curve " << i << " value " << v << " outside " << low << ".." << high;
    }
  }
}

class ResourcesDemoCharts : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::ResourcesBuilt()) GTEST_SKIP() << "resource files not built";
  }
};

TEST_F(ResourcesDemoCharts, PumpChartsCarryTheirTitlesSharedScalesAndLetters) {
  test::E2eRun run;
  ASSERT_NO_FATAL_FAILURE(MakeDemoFile(run, "BOMBAS"));
  const std::string file = run.ReadFile("BOMBAS.CVD");
  const auto rows = Rows(SourceFile("BOMBAS.TXT"), 12);
  // Chart 1: the five heads and the five efficiencies, "=" on curve B: one scale for all ten.
  SavedChart heads = ReadChart(file, 1);
  EXPECT_EQ(heads.title1, Padded("BOMBA CENTRIFUGA - CURVAS CARACTERISTICAS"));
  EXPECT_EQ(heads.title2, Padded("ALTURA MANOMETRICA E RENDIMENTO X VAZAO (M3/H)"));
  EXPECT_EQ(heads.letters, "ABCDEFGHIJ");
  ExpectSharedScaleHolding(heads, rows, 1, 1, 10);
  // Chart 2: NPSH and shaft power, columns 11 and 12.
  SavedChart npsh = ReadChart(file, 2);
  EXPECT_EQ(npsh.title1, Padded("BOMBA CENTRIFUGA D=260 MM - NPSH E POTENCIA"));
  EXPECT_EQ(npsh.letters.substr(0, 2), "AB");
  ExpectSharedScaleHolding(npsh, rows, 11, 1, 2);
}

TEST_F(ResourcesDemoCharts, HeatExchangerTemperaturesShareOneScaleAndTheFluxHasItsOwn) {
  test::E2eRun run;
  ASSERT_NO_FATAL_FAILURE(MakeDemoFile(run, "TROCADOR"));
  SavedChart c = ReadChart(run.ReadFile("TROCADOR.CVD"), 1);
  const auto rows = Rows(SourceFile("TROCADOR.TXT"), 4);
  EXPECT_EQ(c.title1, Padded("TROCADOR DE CALOR - ESCOAMENTO EM CONTRACORRENTE"));
  EXPECT_EQ(c.letters.substr(0, 4), "ABCD");
  ExpectSharedScaleHolding(c, rows, 1, 1, 3);
  ExpectSharedScaleHolding(c, rows, 4, 4, 4);
}

// The settings file's five curve colours as the picture shows them.
std::vector<test::Rgb> CurveColours() {
  std::istringstream settings(test::ReadBytes(fs::path(CURVADOR_SHARE_DIR) / "CURVADOR.CFG"));
  std::string comment;
  std::getline(settings, comment);
  std::vector<test::Rgb> colours;
  for (int i = 0; i < 5; ++i) {
    int n = 0;
    settings >> n;
    const Rgb c = PcPalette()[static_cast<size_t>(n & 15)];
    colours.push_back({c.r, c.g, c.b});
  }
  return colours;
}

// The first preview of the demo: chart 1, page 1, the heads of impellers of 180 to 260 mm. On
// one scale a larger impeller's curve lies higher at every flow, so inside the plot frame each
// curve's colour shows, and the mean row of each lies well above the one before.
TEST_F(ResourcesDemoCharts, FirstPreviewShowsTheFiveHeadCurvesApart) {
  test::E2eRun run;
  ASSERT_NO_FATAL_FAILURE(MakeDemoFile(run, "BOMBAS"));
  test::E2eResult r = run.Run("<ENTER>BOMBAS.CVD<ENTER><ENTER><ESC><ESC><ESC>", {"--lpt1=/dev/null"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  std::string image;
  for (const auto& s : r.log.snapshots)
    if (s.kind == "wait" && s.graphics && image.empty()) image = s.image;
  ASSERT_FALSE(image.empty()) << "no preview";
  test::Raster picture = test::Raster::OfPngFile(run.imageDir() / image, 72);
  ASSERT_EQ(picture.height(), 480);
  namespace ss = screen_sheet;
  const int rowFactor = 2, top = ss::FrameTopRows * rowFactor,
            bottom = ss::FrameBottomRows * rowFactor + ss::HighResFrameExtra;
  const auto colours = CurveColours();
  std::vector<double> rowSum(5, 0), count(5, 0);
  for (int y = top + 1; y < bottom; ++y)
    for (int x = ss::FrameLeft + 1; x < ss::FrameRight; ++x) {
      const test::Rgb c = picture.At(x + 0.5, y + 0.5);
      for (size_t i = 0; i < 5; ++i)
        if (c.r == colours[i].r && c.g == colours[i].g && c.b == colours[i].b) {
          rowSum[i] += y;
          count[i] += 1;
        }
    }
  for (size_t i = 0; i < 5; ++i) {
    ASSERT_GE(count[i], 100) << "curve " << static_cast<char>('A' + i) << " hardly shows";
    if (i > 0) {
      EXPECT_GT(rowSum[i - 1] / count[i - 1] - rowSum[i] / count[i], 10)
          << "curve " << static_cast<char>('A' + i) << " does not lie above curve " << static_cast<char>('A' + i - 1);
    }
  }
}

}  // namespace
}  // namespace cv
