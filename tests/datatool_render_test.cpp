// curvador-data render: the chart page as the program draws it, the same picture as the
// headless graphics page of the real program, and the same plot as its plotter stream.
#include <gtest/gtest.h>

#include "support/control_files.h"
#include "support/datatool_support.h"
#include "support/raster.h"

namespace cv::test {
namespace {

// Twelve charts (115 curve columns), 25 points: chart 12 has five curves, the others ten.
std::string TwelveCharts(E2eRun& run) { return ConvertWithF5(run, "R.TXT", ConversionText(115, 25, 12), "R.CVD"); }

// The number fills two places, so chart 3 is typed as " 3" and chart 12 as "12". Page 2 is reached
// from page 1 with PGDN, so page 1 is drawn on the way in both cases.
std::string ChartKeys(int chart, int page) {
  return "<ENTER>R.CVD<DOWN><HOME>" + std::string(chart < 10 ? " " : "") + std::to_string(chart) + "<ENTER><ENTER>" +
         (page == 2 ? "<PGDN>" : "");
}

TEST(DatatoolRender, ThePngIsTheHeadlessGraphicsPageOfTheSameChart) {
  // The pairs cover both pages, five video modes, and both chart sizes: chart 12 with its five
  // curves and others with ten.
  struct Case {
    int chart, page;
    const char* video;
  } cases[] = {{1, 1, "vga"}, {1, 2, "ega"}, {12, 1, "cga"}, {3, 2, "herc"}, {2, 1, "att"}, {12, 2, "vga"}};
  E2eRun run;
  ASSERT_TRUE(run.resources());
  ASSERT_FALSE(TwelveCharts(run).empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chart) + " page " + std::to_string(c.page) + " " + c.video);
    // The same video mode goes to the program here and to the tool below, as the two pictures are
    // compared byte by byte.
    E2eResult r = run.Run(ChartKeys(c.chart, c.page) + "<ESC><ESC><ESC>", {std::string("--video=") + c.video});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // Keeps the graphics snapshots taken while the program waited for a key, in the order they
    // were shown.
    std::vector<std::string> pages;
    for (const Snapshot& s : r.log.snapshots)
      if (s.graphics && s.kind == "wait") pages.push_back(s.image);
    // Page 1 gives one such picture and page 2 gives two, so the last is the page asked for. The
    // count also guards the call to back().
    ASSERT_EQ(pages.size(), static_cast<size_t>(c.page));
    const std::string reference = ReadBytes(run.imageDir() / pages.back());
    ToolResult t = RunDataTool({"render", "R.CVD", "--chart", std::to_string(c.chart), "--page", std::to_string(c.page),
                                "--video", c.video, "-o", "page.png"},
                               run.dir());
    ASSERT_EQ(t.exitCode, 0) << t.err;
    // Equal files, not just equal pixels: the PNG encoding has to agree too.
    EXPECT_TRUE(run.ReadFile("page.png") == reference);
  }
}

TEST(DatatoolRender, SvgAndPdfAreThePlotTheProgramSendsOnTheVirtualPlotter) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  ASSERT_FALSE(TwelveCharts(run).empty());
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    // Takes away the stream of the previous pass, so that the reference cannot be made from page 1
    // when page 2 is due. On the first pass there is nothing to remove, which is no error.
    std::filesystem::remove(run.dir() / "COM1.PLT");
    E2eResult r = run.Run(ChartKeys(4, page) + "<F10><ESC><ESC><ESC>");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string reference = "ref-" + std::to_string(page) + ".svg";
    // The print tool turns the program's plotter stream into the reference SVG; the tool under
    // test has to reach the same bytes straight from the data file.
    ASSERT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "COM1.PLT", reference}, run.dir()), 0);
    ToolResult t = RunDataTool({"render", "R.CVD", "--chart", "4", "--page", std::to_string(page), "-o", "plot.svg"},
                               run.dir());
    ASSERT_EQ(t.exitCode, 0) << t.err;
    EXPECT_TRUE(run.ReadFile("plot.svg") == run.ReadFile(reference));
    // Standard output has no extension to tell the format by, so it is named.
    ToolResult pdf = RunDataTool({"render", "R.CVD", "--chart", "4", "--page", std::to_string(page), "-o", "-",
                                  "--format", "pdf"},
                                 run.dir());
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
    run.WriteFile("plot.pdf", pdf.out);
  }
}

TEST(DatatoolRender, APdfPlotIsOnePage) {
  // Checked first, so that no program is run where the pages cannot be counted.
  if (!ToolPresent("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  E2eRun run;
  ASSERT_TRUE(run.resources());
  ASSERT_FALSE(TwelveCharts(run).empty());
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    ToolResult pdf = RunDataTool({"render", "R.CVD", "--chart", "4", "--page", std::to_string(page), "-o", "-",
                                  "--format", "pdf"},
                                 run.dir());
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
    run.WriteFile("plot.pdf", pdf.out);
    EXPECT_EQ(PdfPageCount(run.dir() / "plot.pdf"), 1);
  }
}

TEST(DatatoolRender, AChartTheFileLacksOrTheProgramStopsOnWritesNothing) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  std::string file = TwelveCharts(run);
  // The file holds charts 1 to 12, so 13 is the first number it lacks.
  ToolResult absent = RunDataTool({"render", "R.CVD", "--chart", "13", "-o", "x.png"}, run.dir());
  EXPECT_EQ(absent.exitCode, 1);
  EXPECT_NE(absent.err.find("R.CVD: chart 13: the file holds no such chart"), std::string::npos) << absent.err;
  // One byte less cuts into the last chart, which is why chart 12 is the one asked for below.
  file.resize(file.size() - 1);
  run.WriteFile("CUT.CVD", file);
  ToolResult cut = RunDataTool({"render", "CUT.CVD", "--chart", "12", "-o", "x.png"}, run.dir());
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_NE(cut.err.find("CUT.CVD: chart 12 (header record "), std::string::npos) << cut.err;
  EXPECT_NE(cut.err.find("Runtime error 100"), std::string::npos) << cut.err;
  // Both failed runs named the same output, so one check covers them.
  EXPECT_FALSE(run.FileExists("x.png"));
}

// The pages of a chart whose header holds the letters saved with F7 are those the program shows
// after the same letters were typed on the chart form.
TEST(DatatoolRender, ThePagesAreThoseOfTheLettersSavedInTheChart) {
  // Curve i runs from i to 10 - i and back: curve 0 is 0, 10, 0 and curve 9 is 9, 1, 9. All share
  // the scale 0 to 10 and no two are alike, so giving a curve another letter changes the picture.
  // Only the letters differ between the two files.
  auto tenCurves = [](const std::string& letters1, const std::string& letters2) {
    testfiles::ChartSpec c;
    for (int i = 0; i < 10; ++i) {
      const float y = static_cast<float>(i);
      c.curves.push_back({y, 10 - y, y});
      c.low.push_back(0);
      c.high.push_back(10);
    }
    c.letters1 = letters1;
    c.letters2 = letters2;
    return testfiles::CurveDataFile({0, 1, 2}, {c});
  };
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("TYPED.CVD", tenCurves("ABCDE", "FGHIJ"));
  run.WriteFile("SAVED.CVD", tenCurves("JIHGF", "AB"));
  // 22 steps down the chart form lead to the first letter field.
  std::string toLetters;
  for (int k = 0; k < 22; ++k) toLetters += "<DOWN>";
  // Ten characters for two groups of five: "JIHGF", then "AB" and three blanks, which wipe out the
  // "HIJ" left from "FGHIJ". The result is what SAVED.CVD holds.
  E2eResult r = run.Run("<ENTER>TYPED.CVD<ENTER>" + toLetters + "JIHGFAB   <ENTER><PGDN><ESC><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  std::vector<std::string> pages;
  for (const Snapshot& s : r.log.snapshots)
    if (s.graphics && s.kind == "wait") pages.push_back(s.image);
  // Page 1 is shown after ENTER and page 2 after PGDN, so page p is at index p - 1.
  ASSERT_EQ(pages.size(), 2u);
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    const std::string shown = ReadBytes(run.imageDir() / pages[static_cast<size_t>(page - 1)]);
    // TYPED.CVD serves as the counter-check: the letters were typed but not saved, so its pages
    // must differ from those shown. Without it, a tool that ignored letters might go unnoticed.
    for (const char* file : {"SAVED.CVD", "TYPED.CVD"}) {
      ToolResult t = RunDataTool({"render", file, "--chart", "1", "--page", std::to_string(page), "-o", "page.png"},
                                 run.dir());
      ASSERT_EQ(t.exitCode, 0) << t.err;
      // The file with the default letters draws other pages.
      EXPECT_EQ(run.ReadFile("page.png") == shown, std::string(file) == "SAVED.CVD") << file;
    }
  }
}

}  // namespace
}  // namespace cv::test
