// The virtual printer and plotter behind the real program's ports: --lpt1=out.pdf and
// --com1=plot.svg give pages whose ink lies where the raw streams of the same keys put it, each
// pen in its colour; a screen print is text on a page; nothing is overwritten; a raw target with
// a number field gives a file per plot; every printout and plot says on standard error where it
// went; a run that prints nothing leaves no printer file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "support/control_files.h"
#include "devices/plotter.h"
#include "devices/printer_sheet.h"
#include "support/e2e.h"
#include "support/raster.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;
namespace tf = testfiles;

// Seven curves: page 1 shows A to E, page 2 F and G, each curve in its own pen.
std::string TwoPageChartFile() {
  tf::ChartSpec c;
  c.title1 = "BOMBAS";
  for (int i = 0; i < 7; ++i) {
    // Apart everywhere, so that the middle of every stroke shows its own pen.
    c.curves.push_back({static_cast<float>(i), static_cast<float>(i) + 0.5f, static_cast<float>(i)});
    c.low.push_back(0);
    c.high.push_back(8);
  }
  c.letters1 = "ABCDE";
  c.letters2 = "FG   ";
  return tf::CurveDataFile({0, 1, 2}, {c});
}

// Chart form of DADOS.CVD, preview: F9 prints page 1, F10 plots it, PgDn, then page 2 the same,
// and out of the program.
const std::string PrintAndPlotBothPages = "<ENTER>DADOS.CVD<ENTER><ENTER><F9><F10><PGDN><F9><F10><ESC><ESC><ESC>";

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// ---- the printer stream by its rules: where each dot of a hardcopy lands -------------------
struct Dot {
  int sheet, column, row;  // column in 1/720 inch from the print line's left, row in 1/216 inch
  bool operator<(const Dot& o) const { return std::tie(sheet, column, row) < std::tie(o.sheet, o.column, o.row); }
};

// Reset, line spacing ESC A, LF, CR, FF and the bit images ESC K and ESC L: all a hardcopy uses.
std::set<Dot> DotsOf(const std::string& stream) {
  std::set<Dot> dots;
  int sheet = 0, row = PrinterTopOfForm, column = 0, spacing = PrinterUnitsDown / 6;
  bool inked = false;
  for (size_t i = 0; i < stream.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(stream[i]);
    if (b == '\n') {
      row += spacing;
      column = 0;
    } else if (b == '\r') {
      column = 0;
    } else if (b == '\f') {
      if (inked) ++sheet;
      inked = false;
      row = PrinterTopOfForm;
      column = 0;
    } else if (b == 27 && i + 1 < stream.size()) {
      char c = stream[++i];
      if (c == '@') {
        spacing = PrinterUnitsDown / 6;
      } else if (c == 'A') {
        spacing = static_cast<uint8_t>(stream[++i]) * PinPitch;
      } else if (c == 'K' || c == 'L') {
        int count = static_cast<uint8_t>(stream[i + 1]) | static_cast<uint8_t>(stream[i + 2]) << 8;
        i += 2;
        const int step = PrinterUnitsAcross / (c == 'K' ? 60 : 120);
        for (int k = 0; k < count; ++k, column += step) {
          uint8_t pins = static_cast<uint8_t>(stream[++i]);
          for (int pin = 0; pin < 8; ++pin)
            if (pins & (0x80 >> pin)) {
              dots.insert({sheet, column, row + pin * PinPitch});
              inked = true;
            }
        }
      } else {
        ADD_FAILURE() << "a hardcopy sends no ESC " << c;
      }
    } else {
      ADD_FAILURE() << "a hardcopy sends no byte " << int(b);
    }
  }
  return dots;
}

double DotX(int column) { return (PrinterLineLeft + column + DotWidth / 2.0) * PointsPerInch / PrinterUnitsAcross; }
double DotY(int row) { return (row + PinPitch / 2.0) * PointsPerInch / PrinterUnitsDown; }

// ---- the plotter stream by its rules: the pen strokes of PU, PD, PA and SP ------------------
struct Segment {
  int pen;
  double x1, y1, x2, y2;  // plotter units
};

std::vector<std::string> Commands(const std::string& stream) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < stream.size()) {
    if (stream.compare(at, 2, "LB") == 0) {  // a label runs to ETX
      size_t end = stream.find('\x03', at);
      at = end == std::string::npos ? stream.size() : end + 1;
      if (at < stream.size() && stream[at] == ';') ++at;
      continue;
    }
    size_t end = stream.find(';', at);
    if (end == std::string::npos) end = stream.size();
    out.push_back(stream.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// The straight pen-down strokes of the axes, curves and frame (labels and ticks left out).
std::vector<Segment> SegmentsOf(const std::string& stream) {
  std::vector<Segment> segments;
  int pen = 0;
  bool down = false;
  double x = 0, y = 0;
  for (std::string c : Commands(stream)) {
    std::string name = c.substr(0, 2), rest = c.substr(2);
    auto moveThrough = [&](const std::string& points) {
      std::vector<double> v;
      for (size_t p = 0; p < points.size();) {
        size_t comma = points.find(',', p);
        v.push_back(std::stod(points.substr(p, comma - p)));
        p = comma == std::string::npos ? points.size() : comma + 1;
      }
      for (size_t k = 0; k + 1 < v.size(); k += 2) {
        if (down && pen > 0 && (v[k] != x || v[k + 1] != y)) segments.push_back({pen, x, y, v[k], v[k + 1]});
        x = v[k];
        y = v[k + 1];
      }
    };
    if (name == "SP")
      pen = rest.empty() ? 0 : std::stoi(rest);
    else if (name == "IN")
      down = false;
    else if (name == "PU" || name == "PD") {
      down = name == "PD";
      // "PUPA0,0" and the like: the move follows in the same command.
      if (rest.rfind("PA", 0) == 0)
        moveThrough(rest.substr(2));
      else
        moveThrough(rest);
    } else if (name == "PA")
      moveThrough(rest);
  }
  return segments;
}

// Where plotter units lie on the A4 sheet, in points from the top left.
double PlotX(double x) {
  const double scale = PointsPerInch / MillimetresPerInch / PlotterUnitsPerMillimetre;
  return (PlotterA4.paperWidth / MillimetresPerInch * PointsPerInch - PlotterA4.limitX * scale) / 2 + x * scale;
}
double PlotY(double y) {
  const double scale = PointsPerInch / MillimetresPerInch / PlotterUnitsPerMillimetre;
  const double height = PlotterA4.paperHeight / MillimetresPerInch * PointsPerInch;
  return height - (height - PlotterA4.limitY * scale) / 2 - y * scale;
}

bool Near(const Rgb& c, const PenColour& pen) {
  return std::abs(c.r - pen.red * 255) < 60 && std::abs(c.g - pen.green * 255) < 60 &&
         std::abs(c.b - pen.blue * 255) < 60;
}

// The raw streams of a run with the default targets, and the documents of the same keys.
class E2eVirtualDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolPresent("pdftoppm") || !ToolPresent("rsvg-convert") || !ToolPresent("pdftotext"))
      GTEST_SKIP() << "pdftoppm, pdftotext and rsvg-convert are needed";
    raw_.WriteFile("DADOS.CVD", TwoPageChartFile());
    E2eResult r = raw_.Run(PrintAndPlotBothPages, {"--com1=plot-%03d.plt"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    rawFeedback_ = r.stderrText;
    run_.WriteFile("DADOS.CVD", TwoPageChartFile());
    r = run_.Run(PrintAndPlotBothPages, {"--lpt1=out.pdf", "--com1=plot.svg"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    feedback_ = r.stderrText;
  }

  E2eRun raw_, run_;
  std::string rawFeedback_, feedback_;
};

TEST_F(E2eVirtualDevices, PrinterPagesHoldTheDotsOfTheRawStream) {
  EXPECT_FALSE(run_.FileExists("LPT1.PRN"));
  ASSERT_EQ(PdfPageCount(run_.dir() / "out.pdf"), 2);
  const std::set<Dot> dots = DotsOf(raw_.ReadFile("LPT1.PRN"));
  ASSERT_FALSE(dots.empty());
  ASSERT_EQ(dots.rbegin()->sheet, 1) << "the raw stream holds two hardcopies";
  for (int sheet = 0; sheet < 2; ++sheet) {
    Raster page = Raster::OfPdfFile(run_.dir() / "out.pdf", sheet + 1, 144);
    int inked = 0, checked = 0, clearChecked = 0, clearInked = 0;
    for (const Dot& d : dots) {
      if (d.sheet != sheet) continue;
      ++checked;
      inked += page.InkAt(DotX(d.column), DotY(d.row));
    }
    // Places two dots away from every dot have no ink.
    for (int row = PrinterTopOfForm; row < 10 * PrinterUnitsDown; row += 4 * PinPitch)
      for (int column = 0; column < PrinterLineWidth; column += 60) {
        bool nearDot = false;
        for (int dc = -18; dc <= 18 && !nearDot; dc += 6)
          for (int dr = -2 * PinPitch; dr <= 2 * PinPitch && !nearDot; dr += PinPitch)
            nearDot = dots.count({sheet, column + dc, row + dr}) > 0;
        if (nearDot) continue;
        ++clearChecked;
        clearInked += page.InkAt(DotX(column), DotY(row));
      }
    ASSERT_GT(checked, 1000);
    EXPECT_EQ(inked, checked) << "page " << sheet + 1;
    ASSERT_GT(clearChecked, 1000);
    EXPECT_EQ(clearInked, 0) << "page " << sheet + 1;
  }
  EXPECT_EQ(Count(feedback_, "curvador: printed page 1 to out.pdf\n"), 1) << feedback_;
  EXPECT_EQ(Count(feedback_, "curvador: printed page 2 to out.pdf\n"), 1) << feedback_;
  EXPECT_EQ(Count(rawFeedback_, "curvador: printed to LPT1.PRN\n"), 2) << rawFeedback_;
}

TEST_F(E2eVirtualDevices, EachPlotIsAnSvgWithThePenStrokesOfTheRawStreamInTheirColours) {
  EXPECT_FALSE(run_.FileExists("COM1.PLT"));
  EXPECT_FALSE(raw_.FileExists("COM1.PLT"));
  const std::string plots[2] = {"plot.svg", "plot-001.svg"};
  const std::string rawPlots[2] = {"plot-001.plt", "plot-002.plt"};
  EXPECT_FALSE(raw_.FileExists("plot-003.plt"));
  EXPECT_FALSE(run_.FileExists("plot-002.svg"));
  std::set<int> pensSeen;
  for (int k = 0; k < 2; ++k) {
    const std::string stream = raw_.ReadFile(rawPlots[k]);
    ASSERT_EQ(stream.rfind("IN;", 0), 0u) << "one plot per file";
    EXPECT_EQ(Count(stream, "IN;"), 1);
    Raster sheet = Raster::OfSvgFile(run_.dir() / plots[k], 288);
    std::vector<Segment> segments = SegmentsOf(stream);
    ASSERT_GT(segments.size(), 10u);
    for (const Segment& s : segments) {
      // The middle of each stroke, in its pen's colour (curves cross only at their points).
      double mx = PlotX((s.x1 + s.x2) / 2), my = PlotY((s.y1 + s.y2) / 2);
      EXPECT_TRUE(sheet.InkAt(mx, my)) << plots[k] << " pen " << s.pen << " at " << s.x1 << "," << s.y1;
      if (s.pen > 1) {
        EXPECT_TRUE(Near(sheet.At(mx, my), PenColourOf(s.pen))) << plots[k] << " pen " << s.pen;
        pensSeen.insert(s.pen);
      }
    }
    // Far from every stroke (a band in the middle of the frame's empty upper left) no ink.
    EXPECT_FALSE(sheet.AnyInk(0, 0, PlotX(0) - 3, PlotY(PlotterA4.limitY) - 3));
    EXPECT_EQ(Count(feedback_, "curvador: plot written to " + plots[k] + "\n"), 1) << feedback_;
    EXPECT_EQ(Count(rawFeedback_, "curvador: plot written to " + rawPlots[k] + "\n"), 1) << rawFeedback_;
  }
  EXPECT_GE(pensSeen.size(), 4u);
}

TEST_F(E2eVirtualDevices, ASecondRunNeverOverwritesTheFirstRunsFiles) {
  const std::string first = run_.ReadFile("out.pdf"), firstPlot = run_.ReadFile("plot.svg");
  E2eResult r = run_.Run(PrintAndPlotBothPages, {"--lpt1=out.pdf", "--com1=plot.svg"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(run_.ReadFile("out.pdf"), first);
  EXPECT_EQ(run_.ReadFile("plot.svg"), firstPlot);
  EXPECT_EQ(PdfPageCount(run_.dir() / "out-001.pdf"), 2);
  EXPECT_TRUE(run_.FileExists("plot-002.svg"));
  EXPECT_TRUE(run_.FileExists("plot-003.svg"));
  EXPECT_NE(r.stderrText.find("curvador: printed page 1 to out-001.pdf\n"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("curvador: plot written to plot-003.svg\n"), std::string::npos) << r.stderrText;
}

TEST(E2eVirtualPrinter, AScreenPrintIsTextOnAPage) {
  if (!ToolPresent("pdftotext")) GTEST_SKIP() << "pdftotext is needed";
  E2eRun run;
  E2eResult r = run.Run("<ENTER><ALT-P><ESC>", {"--lpt1=screen.pdf"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_EQ(PdfPageCount(run.dir() / "screen.pdf"), 1);
  EXPECT_NE(r.stderrText.find("curvador: printed page 1 to screen.pdf\n"), std::string::npos) << r.stderrText;
  std::string text;
  ASSERT_EQ(RunProgram({"pdftotext", "-layout", "screen.pdf", "-"}, run.dir(), &text), 0);
  // The same keys on the raw printer: a form feed and 25 lines of text, each of whose words
  // the page shows.
  r = run.Run("<ENTER><ALT-P><ESC>", {"--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string raw = run.ReadFile("LPT1.PRN");
  int lines = 0;
  for (size_t at = 1; at < raw.size();) {
    size_t end = raw.find('\n', at);
    std::string line = raw.substr(at, end - at);
    at = end + 1;
    for (size_t word = line.find_first_not_of(" -|+="); word != std::string::npos;) {
      size_t stop = line.find("  ", word);
      std::string words = line.substr(word, stop == std::string::npos ? std::string::npos : stop - word);
      words.erase(words.find_last_not_of(" -|+=") + 1);
      if (!words.empty()) {
        EXPECT_NE(text.find(words), std::string::npos) << "[" << words << "]\n" << text;
        ++lines;
      }
      word = stop == std::string::npos ? stop : line.find_first_not_of(" -|+=", stop);
    }
  }
  EXPECT_GT(lines, 20);
}

TEST(E2eVirtualPrinter, ARunThatPrintsNothingLeavesNoPrinterFile) {
  E2eRun run;
  E2eResult r = run.Run("<ENTER><ESC>", {"--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_FALSE(run.FileExists("LPT1.PRN"));
  EXPECT_EQ(r.stderrText, "");
  // A printer file that cannot be created is still reported at start.
  r = run.Run("<ENTER><ESC>", {"--lpt1=no/such/folder/LPT1.PRN"});
  EXPECT_EQ(r.exitCode, 2) << r.stderrText;
  EXPECT_EQ(r.stderrText.rfind("Runtime error 2: LPT1 target 'no/such/folder/LPT1.PRN'", 0), 0u) << r.stderrText;
  EXPECT_FALSE(fs::exists(run.dir() / "no"));
}

TEST(E2eVirtualPrinter, QuietSilencesTheFeedbackLines) {
  E2eRun run;
  E2eResult r = run.Run("<ENTER><ALT-P><ESC>", {"--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(run.FileExists("LPT1.PRN"));
  EXPECT_EQ(r.stderrText, "");
  r = run.Run("<ENTER><ALT-P><ESC>");
  EXPECT_EQ(r.stderrText, "curvador: printed to LPT1.PRN\n");
}

}  // namespace
}  // namespace cv::test

namespace cv::test {
namespace {

TEST(E2eVirtualDevicesMore, ACommandTargetGetsEachFinishedDocument) {
  E2eRun run;
  run.WriteFile("DADOS.CVD", TwoPageChartFile());
  E2eResult r = run.Run(PrintAndPlotBothPages, {"--lpt1=pdf:|cat >> pages.bin", "--com1=svg:|cat >> plots.svg"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // A page of the printer is a document of its own, sent as it is fed out; a plot is one document.
  EXPECT_EQ(Count(run.ReadFile("pages.bin"), "%PDF-"), 2);
  EXPECT_EQ(Count(run.ReadFile("plots.svg"), "<svg"), 2);
  EXPECT_EQ(Count(r.stderrText, "curvador: printed page 1 to |cat >> pages.bin\n"), 1) << r.stderrText;
  EXPECT_EQ(Count(r.stderrText, "curvador: printed page 2 to |cat >> pages.bin\n"), 1) << r.stderrText;
  EXPECT_EQ(Count(r.stderrText, "curvador: plot written to |cat >> plots.svg\n"), 2) << r.stderrText;
  EXPECT_FALSE(run.FileExists("LPT1.PRN"));
  EXPECT_FALSE(run.FileExists("COM1.PLT"));
}

TEST(E2eVirtualDevicesMore, ASaveSaysWhereTheChartWent) {
  E2eRun run;
  run.WriteFile("DADOS.CVD", TwoPageChartFile());
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER><F7><ESC><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText, "curvador: chart 1 saved to DADOS.CVD\n");
  for (const Snapshot& s : r.log.snapshots)
    for (const std::string& row : s.rows) EXPECT_EQ(row.find("saved to"), std::string::npos);
}

}  // namespace
}  // namespace cv::test
