// curvador-print on the raw files of a real run: a batch printout becomes a PDF of both pages of
// the chart, a plotter file of two plots an SVG for each, and a second conversion writes new
// files beside the first ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/control_files.h"
#include "support/e2e.h"
#include "support/raster.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;
namespace tf = testfiles;

// One chart of seven curves: page 1 holds A to E, page 2 F and G.
std::string SevenCurveChart() {
  tf::ChartSpec c;
  c.title1 = "SETE CURVAS";
  for (int i = 0; i < 7; ++i) {
    c.curves.push_back({static_cast<float>(i), static_cast<float>(i + 2), static_cast<float>(i + 1)});
    c.low.push_back(0);
    c.high.push_back(10);
  }
  c.letters1 = "ABCDE";
  c.letters2 = "FG   ";
  return tf::CurveDataFile({0, 1, 2}, {c});
}

TEST(DevicesPrintTool, ABatchPrintoutBecomesAPdfOfBothPagesAndNothingIsOverwritten) {
  if (!ToolPresent("pdfinfo") || !ToolPresent("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("SETE.CVD", SevenCurveChart());
  std::string toBatch;
  for (int k = 0; k < 8; ++k) toBatch += "<DOWN>";
  E2eResult r = run.Run("<ENTER>SETE.CVD" + toBatch + "S<ENTER>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;

  std::string out;
  ASSERT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "LPT1.PRN", "chart.pdf"}, run.dir(), &out), 0);
  EXPECT_EQ(out, "chart.pdf\n");
  ASSERT_EQ(PdfPageCount(run.dir() / "chart.pdf"), 2);
  // The screen's border, 0,0 to 639,479, from the bands: screen column 0 is the bottom pin of the
  // last band (80 line feeds of 8/72 inch below the top of form, 7 pins down), column 639 the
  // top pin of the first band (1 line feed); screen rows 0 and 479 are image columns 20 and
  // 20 + 2 x 479 + 1 at 120 per inch. The paper's line begins 1/3 inch from the left and the
  // top of form 1/3 inch from the top; a dot's centre is half a dot in.
  const double top = 24 + 8 + 0.5, bottom = 24 + 80 * 8 + 7 + 0.5;
  const double left = 24 + 20 * 0.6 + 0.5, right = 24 + (20 + 2 * 479 + 1) * 0.6 + 0.5;
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    const Raster pdf = Raster::OfPdfFile(run.dir() / "chart.pdf", page, 144);
    EXPECT_DOUBLE_EQ(pdf.width(), 1440);
    EXPECT_GT(pdf.InkShare(left, top, right, top, 300), 0.99);
    EXPECT_GT(pdf.InkShare(left, bottom, right, bottom, 300), 0.99);
    EXPECT_GT(pdf.InkShare(left, top, left, bottom, 300), 0.99);
    EXPECT_GT(pdf.InkShare(right, top, right, bottom, 300), 0.99);
    EXPECT_FALSE(pdf.AnyInk(0, 0, 720, top - 2));
    EXPECT_FALSE(pdf.AnyInk(0, bottom + 2, 720, 792));
    EXPECT_FALSE(pdf.AnyInk(right + 2, 0, 720, 792));
  }
  // Converted again: the first PDF stays, the new one takes the next name.
  const std::string first = run.ReadFile("chart.pdf");
  ASSERT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "LPT1.PRN", "chart.pdf"}, run.dir(), &out), 0);
  EXPECT_EQ(out, "chart-001.pdf\n");
  EXPECT_EQ(run.ReadFile("chart.pdf"), first);
  // One PNG per page.
  ASSERT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "LPT1.PRN", "page-%02d.png"}, run.dir(), &out), 0);
  EXPECT_EQ(out, "page-01.png\npage-02.png\n");
}

// Plots page 1 and page 2 of a seven-curve chart into COM1.PLT of `run`'s folder.
void PlotTwoPages(E2eRun& run) {
  ASSERT_TRUE(run.resources());
  run.WriteFile("SETE.CVD", SevenCurveChart());
  // F10 plots page 1, PgDn shows page 2 and F10 plots it.
  E2eResult r = run.Run("<ENTER>SETE.CVD<ENTER><ENTER><F10><PGDN><F10><ESC><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
}

TEST(DevicesPrintTool, EachPlotOfAPlotterFileIsASvgOfItsOwn) {
  E2eRun run;
  ASSERT_NO_FATAL_FAILURE(PlotTwoPages(run));
  std::string out;
  ASSERT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "COM1.PLT", "plot.svg"}, run.dir(), &out), 0);
  EXPECT_EQ(out, "plot.svg\nplot-001.svg\n");
  ASSERT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "--plotter", "COM1.PLT", "plot.svg"}, run.dir(), &out), 0);
  EXPECT_EQ(out, "plot-002.svg\nplot-003.svg\n");
}

TEST(DevicesPrintTool, EachPlotsSvgDrawsItsPagesAxes) {
  if (!ToolPresent("rsvg-convert")) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  E2eRun run;
  ASSERT_NO_FATAL_FAILURE(PlotTwoPages(run));
  ASSERT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "COM1.PLT", "plot.svg"}, run.dir()), 0);
  // Page 1 has curves A to E and so five vertical axes at x 2400, 1970, 1540, 1110 and 680;
  // page 2 only two, at 2400 and 1970. An axis runs from y 6350 to 1370.
  const double unit = 72 / 25.4 / 40;
  const double left = (297 / 25.4 * 72 - 11040 * unit) / 2,
               base = 210 / 25.4 * 72 - (210 / 25.4 * 72 - 7721 * unit) / 2;
  auto axisAt = [&](const Raster& picture, double x) {
    return picture.InkShare(left + x * unit, base - 6000 * unit, left + x * unit, base - 1500 * unit, 100) > 0.99;
  };
  const Raster one = Raster::OfSvgFile(run.dir() / "plot.svg", 150),
               two = Raster::OfSvgFile(run.dir() / "plot-001.svg", 150);
  for (double x : {2400, 1970, 1540, 1110, 680}) EXPECT_TRUE(axisAt(one, x)) << x;
  for (double x : {2400, 1970}) EXPECT_TRUE(axisAt(two, x)) << x;
  for (double x : {1540, 1110, 680}) EXPECT_FALSE(axisAt(two, x)) << x;
}

TEST(DevicesPrintTool, BadArgumentsAreRefused) {
  TempDir dir;
  WriteBytes(dir.path() / "LPT1.PRN", "X\f");
  WriteBytes(dir.path() / "odd.bin", "X\f");
  EXPECT_EQ(RunProgram({CURVADOR_PRINT_BINARY}, dir.path()), 2);
  EXPECT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "LPT1.PRN", "out.txt"}, dir.path()), 2);
  EXPECT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "LPT1.PRN", "out%s.pdf"}, dir.path()), 2);
  EXPECT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "odd.bin", "out.pdf"}, dir.path()), 2);
  EXPECT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "--paper=a3", "LPT1.PRN", "out.pdf"}, dir.path()), 2);
  EXPECT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "NADA.PRN", "out.pdf"}, dir.path()), 1);
  EXPECT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "--printer", "odd.bin", "out.pdf"}, dir.path()), 0);
  EXPECT_TRUE(fs::exists(dir.path() / "out.pdf"));
}

}  // namespace
}  // namespace cv::test
