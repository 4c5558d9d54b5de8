// The virtual plotter: where the pen goes for each HP-GL command, in which colour, labels in
// their cells, ticks, dash patterns and sheets, and that no stream breaks it. Positions are
// worked out from the stream: plotter units of 1/40 mm from the lower left corner of the
// plotting area, which stands in the middle of the landscape sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/control_files.h"
#include "devices/document.h"
#include "devices/document_files.h"
#include "devices/plotter.h"
#include "support/e2e.h"
#include "support/raster.h"

namespace cv::test {
namespace {

constexpr double PtPerUnit = PointsPerInch / MillimetresPerInch / PlotterUnitsPerMillimetre;
const std::string ETX = "\x03";

// Where plotter position (x, y) lies on the page of `sheet`, in points from the top left.
struct Where {
  double x, y;
};
Where OnPage(double x, double y, const PlotterSheetSize& sheet = PlotterA4) {
  const double width = sheet.paperWidth / MillimetresPerInch * PointsPerInch;
  const double height = sheet.paperHeight / MillimetresPerInch * PointsPerInch;
  const double left = (width - sheet.limitX * PtPerUnit) / 2, bottom = (height - sheet.limitY * PtPerUnit) / 2;
  return {left + x * PtPerUnit, height - bottom - y * PtPerUnit};
}

std::vector<Page> Plot(const std::string& stream, PlotterOptions options = {}) {
  return PagesOf<VirtualPlotter>(stream, options);
}

Raster PlotRaster(const std::string& stream, double dpi = 300) {
  std::vector<Page> pages = Plot(stream);
  if (pages.size() != 1) throw std::runtime_error("expected one sheet, got " + std::to_string(pages.size()));
  return Raster::OfPage(pages[0], dpi);
}

bool Ink(const Raster& r, double x, double y) {
  const Where w = OnPage(x, y);
  return r.InkAt(w.x, w.y);
}

// Ink anywhere in the plotter rectangle x1..x2, y1..y2.
bool InkIn(const Raster& r, double x1, double y1, double x2, double y2) {
  const Where a = OnPage(x1, y2), b = OnPage(x2, y1);
  return r.AnyInk(a.x, a.y, b.x, b.y);
}

double Share(const Raster& r, double x1, double y1, double x2, double y2, int samples = 200) {
  const Where a = OnPage(x1, y1), b = OnPage(x2, y2);
  return r.InkShare(a.x, a.y, b.x, b.y, samples);
}

int Distance(const Rgb& c, const PenColour& pen) {
  return std::abs(c.r - static_cast<int>(std::lround(pen.red * 255))) +
         std::abs(c.g - static_cast<int>(std::lround(pen.green * 255))) +
         std::abs(c.b - static_cast<int>(std::lround(pen.blue * 255)));
}

Rgb ColourAt(const Raster& r, double x, double y) {
  const Where w = OnPage(x, y);
  return r.At(w.x, w.y);
}

TEST(DevicesPlotter, EachPenDrawsInItsOwnColour) {
  std::string stream = "IN;DF;";
  for (int pen = 1; pen <= 8; ++pen) {
    const int y = 500 + 800 * pen;
    stream += "SP" + std::to_string(pen) + ";PUPA1000," + std::to_string(y) + ";PDPA9000," + std::to_string(y) + ";PU;";
  }
  stream += "SP0;PA1000,100;PD;PA9000,100;";  // pen put away: nothing
  const Raster r = PlotRaster(stream);
  for (int pen = 1; pen <= 8; ++pen) {
    SCOPED_TRACE(pen);
    const int y = 500 + 800 * pen;
    EXPECT_EQ(Share(r, 1000, y, 9000, y), 1.0);
    EXPECT_LT(Distance(ColourAt(r, 5000, y), PenColours[pen - 1]), 45);
    EXPECT_FALSE(Ink(r, 980, y));
    EXPECT_FALSE(Ink(r, 9020, y));
    EXPECT_FALSE(InkIn(r, 1000, y + 30, 9000, y + 770));
    for (int other = 1; other <= 8; ++other) {
      if (other == pen) continue;
      EXPECT_GT(Distance(ColourAt(r, 5000, y), PenColours[other - 1]), 90) << other;
    }
  }
  EXPECT_FALSE(InkIn(r, 0, 0, 11040, 1250));
  // Pen 9 is the first stall again.
  EXPECT_LT(Distance(ColourAt(PlotRaster("SP9;PA100,100;PD;PA900,100;"), 500, 100), PenColours[0]), 45);
}

TEST(DevicesPlotter, PenUpMovesAndPenDownDraws) {
  // Up to 5000,1000; down to 5000,3000; up to 9000,3000; relative down 0,2000 and -2000,0.
  const Raster r =
      PlotRaster("IN;SP1;PA1000,1000;PA5000,1000;PD;PA5000,3000;PU;PA9000,3000;PD;PR0,2000,-2000,0;PU;PA0,0;");
  EXPECT_EQ(Share(r, 5000, 1000, 5000, 3000), 1.0);
  EXPECT_EQ(Share(r, 9000, 3000, 9000, 5000), 1.0);
  EXPECT_EQ(Share(r, 9000, 5000, 7000, 5000), 1.0);
  EXPECT_FALSE(InkIn(r, 900, 900, 4960, 1100));
  EXPECT_FALSE(InkIn(r, 5040, 2900, 8960, 3100));
  EXPECT_FALSE(InkIn(r, 0, 0, 6960, 900));
  // A pen lowered and raised on the spot leaves a dot.
  const Raster dot = PlotRaster("SP1;PA3000,3000;PD;PU;");
  EXPECT_TRUE(Ink(dot, 3000, 3000));
  EXPECT_FALSE(Ink(dot, 3000, 3020));
}

TEST(DevicesPlotter, TicksHaveTheLengthsThatTLGives) {
  // P1 to P2 on A4 is 10000 by 7200 units: 1 % is 72 units up or down, 100 across.
  const Raster r = PlotRaster("IN;SP1;TL0,1;PA5000,3000;XT;PA7000,3000;YT;TL2,0;PA3000,5000;XT;PA8000,5000;YT;");
  EXPECT_EQ(Share(r, 5000, 3000, 5000, 3000 - 72, 20), 1.0);
  EXPECT_FALSE(Ink(r, 5000, 3000 - 72 - 20));
  EXPECT_FALSE(Ink(r, 5000, 3000 + 20));
  EXPECT_EQ(Share(r, 7000, 3000, 7000 - 100, 3000, 20), 1.0);
  EXPECT_FALSE(Ink(r, 7000 - 100 - 20, 3000));
  EXPECT_FALSE(Ink(r, 7000 + 20, 3000));
  EXPECT_EQ(Share(r, 3000, 5000, 3000, 5000 + 144, 20), 1.0);
  EXPECT_FALSE(Ink(r, 3000, 5000 - 20));
  EXPECT_FALSE(Ink(r, 3000, 5000 + 144 + 20));
  EXPECT_EQ(Share(r, 8000, 5000, 8000 + 200, 5000, 20), 1.0);
  EXPECT_FALSE(Ink(r, 8000 - 20, 5000));
}

struct LabelCase {
  std::string size;      // "SI w,h;" in cm
  double width, height;  // the same in plotter units
  bool vertical;         // DI0,1 instead of DI1,0
};

TEST(DevicesPlotter, LabelsStandInTheirCellsAtTheSizeAndDirectionGiven) {
  const std::vector<LabelCase> cases = {{"SI.2,.4;", 80, 160, false},
                                        {"SI.15,.40;", 60, 160, false},
                                        {"SI.3,.2;", 120, 80, false},
                                        {"SI.11,.28;", 44, 112, true},
                                        {"SI.23,.38;", 92, 152, true}};
  const double x0 = 4000, y0 = 3000, margin = 12;
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.size + (c.vertical ? " vertical" : ""));
    // Three capitals, then the pen goes on from where the label left it.
    const std::string direction = c.vertical ? "DI0,1;" : "DI1,0;";
    const std::string after = c.vertical ? "PD;PR500,0;" : "PD;PR0,-500;";
    const Raster r = PlotRaster("IN;SP1;" + c.size + direction + "PA4000,3000;LBHEH" + ETX + ";" + after);
    const double cell = 1.5 * c.width, length = 3 * cell;
    // Along the text: u from the start, v up from the baseline; in plotter coordinates.
    auto at = [&](double u, double v) { return c.vertical ? Where{x0 - v, y0 + u} : Where{x0 + u, y0 + v}; };
    auto inkIn = [&](double u1, double v1, double u2, double v2) {
      const Where a = at(u1, v1), b = at(u2, v2);
      return InkIn(r, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    };
    for (int i = 0; i < 3; ++i) {
      const double u = i * cell;
      EXPECT_TRUE(inkIn(u, 0.9 * c.height, u + c.width, c.height)) << i;       // reaches the cap height
      EXPECT_TRUE(inkIn(u, 0, u + c.width, 0.1 * c.height)) << i;              // stands on the baseline
      EXPECT_FALSE(inkIn(u + c.width + 10, 0, u + cell - 10, c.height)) << i;  // the gap
    }
    // Nothing beyond the label's box but the line drawn after it, from its end.
    EXPECT_FALSE(inkIn(-200, -margin - 30, -margin, c.height + 200));
    EXPECT_FALSE(inkIn(0, c.height + margin, length, c.height + 200));
    EXPECT_FALSE(inkIn(0, -200, length - margin - 30, -margin));
    const Where end = at(length, 0);
    const Where below = c.vertical ? Where{end.x + 500, end.y} : Where{end.x, end.y - 500};
    EXPECT_EQ(Share(r, end.x, end.y, below.x, below.y, 50), 1.0);
  }
}

TEST(DevicesPlotter, TheLabelEndsAtTheTerminatorThatDTSets) {
  // "#" ends the label and is not drawn; the line after it starts two cells on.
  const Raster r = PlotRaster("IN;SP1;SI.2,.4;DT#;PA2000,2000;LBHH#PD;PR0,-400;PU;DT;PA2000,5000;LBH" + ETX +
                              "PD;PR0,-400;");
  EXPECT_FALSE(InkIn(r, 2000 + 2 * 120 + 12, 2000 + 12, 2000 + 3 * 120, 2160));
  EXPECT_EQ(Share(r, 2240, 2000, 2240, 1600, 40), 1.0);
  EXPECT_EQ(Share(r, 2120, 5000, 2120, 4600, 40), 1.0);
  // An accented letter of code page 437 (0x87, c cedilla) is drawn, with a part below the baseline.
  const Raster cedilla = PlotRaster("IN;SP1;SI.2,.4;PA2000,2000;LB\x87" + ETX);
  EXPECT_TRUE(InkIn(cedilla, 2000, 2000, 2080, 2100));
  EXPECT_TRUE(InkIn(cedilla, 2000, 1900, 2080, 1990));
}

TEST(DevicesPlotter, LineTypesDashTheLineAndLTAloneMakesItSolid) {
  // The pattern is 4 % of the diagonal from P1 to P2 unless given (10000 by 7200 units).
  const double diagonal = std::hypot(10000, 7200);
  const Raster dashed = PlotRaster("IN;SP1;LT2,4;PA1000,3000;PD;PA9000,3000;PU;LT;PA1000,5000;PD;PA9000,5000;");
  const double share = Share(dashed, 1000, 3000, 9000, 3000, 2000);
  EXPECT_GT(share, 0.45);
  EXPECT_LT(share, 0.6);
  EXPECT_EQ(Share(dashed, 1000, 5000, 9000, 5000), 1.0);
  // Type 2 draws the first half of every pattern and leaves the second half.
  const double pattern = 0.04 * diagonal;
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(Ink(dashed, 1000 + k * pattern + 0.25 * pattern, 3000)) << k;
    EXPECT_FALSE(Ink(dashed, 1000 + k * pattern + 0.75 * pattern, 3000)) << k;
  }
  // Type 0 puts a dot on every point of the line and draws nothing between.
  const Raster dots = PlotRaster("IN;SP1;LT0;PA1000,3000;PD;PA5000,3000,9000,3000;");
  for (int x : {1000, 5000, 9000}) EXPECT_TRUE(Ink(dots, x, 3000)) << x;
  for (int x : {3000, 7000}) EXPECT_FALSE(Ink(dots, x, 3000)) << x;
}

TEST(DevicesPlotter, PS4IsTheA4SheetAndPS0TheA3Sheet) {
  std::vector<Page> a4 = Plot("IN;PS4;SP1;PA0,0;PD;PA11040,7721;");
  ASSERT_EQ(a4.size(), 1u);
  EXPECT_NEAR(a4[0].size.width, 297 / 25.4 * 72, 0.01);
  EXPECT_NEAR(a4[0].size.height, 210 / 25.4 * 72, 0.01);
  std::vector<Page> a3 = Plot("IN;PS0;SP1;PA100,100;PD;PA16000,100;");
  ASSERT_EQ(a3.size(), 1u);
  EXPECT_NEAR(a3[0].size.width, 420 / 25.4 * 72, 0.01);
  const Raster r = Raster::OfPage(a3[0], 150);
  const Where mid = OnPage(8000, 100, PlotterA3);
  EXPECT_TRUE(r.InkAt(mid.x, mid.y));
  // Beyond the plotting area the pen cannot go: a line off the sheet leaves no ink outside it.
  const Raster off = PlotRaster("IN;SP1;PA5000,3000;PD;PA50000,3000;");
  EXPECT_TRUE(Ink(off, 11000, 3000));
  const Where outside = OnPage(11040 + 40, 3000);
  EXPECT_FALSE(off.InkAt(outside.x, outside.y));
}

TEST(DevicesPlotter, UnknownCommandsAndDeviceControlAreSkipped) {
  const Raster r = PlotRaster("IN;ZZ12,34;CI100;AA1,2,3;WDNOT DRAWN" + ETX + ";\x1B.I81;;17:\x1B.@;VS10;XX;SP1;" +
                              "PA1000,1000;PD;PA2000,1000;PU;");
  EXPECT_EQ(Share(r, 1000, 1000, 2000, 1000), 1.0);
  EXPECT_FALSE(InkIn(r, 0, 1020, 11040, 7721));
  EXPECT_FALSE(InkIn(r, 0, 0, 11040, 980));
  EXPECT_FALSE(InkIn(r, 2020, 0, 11040, 7721));
}

TEST(DevicesPlotter, EachInitialiseBeginsASheetWhenAskedTo) {
  const std::string twoPlots = "IN;SP1;PA0,0;PD;PA100,100;PU;IN;SP2;PA0,0;PD;PA200,200;PU;";
  EXPECT_EQ(Plot(twoPlots).size(), 1u);
  PlotterOptions options;
  options.sheetPerInitialise = true;
  EXPECT_EQ(Plot(twoPlots, options).size(), 2u);
  EXPECT_EQ(Plot("IN;DF;PS4;SP1;PU;").size(), 0u);  // nothing drawn: no sheet
}

// A chart of two diagonals: x 0 and 10; curve A rises from 0 to 4 and B falls from 4 to 0, both
// on 0..4, with pens 1 and 2.
std::string TwoDiagonals() {
  testfiles::ChartSpec c;
  c.title1 = "DIAGONAIS";
  c.curves = {{0, 4}, {4, 0}};
  c.low = {0, 0};
  c.high = {4, 4};
  c.letters1 = "AB";
  c.letters2 = "";
  return testfiles::CurveDataFile({0, 10}, {c});
}

// The stream places, from the plot stream's own rules: sheet border 0,0 to 11040,7200 and plot
// frame 2665,1370 to 10265,6350 in pen 1; curve A from 2665,1370 to 10265,6350 in pen 1, curve
// B from 2665,6350 to 10265,1370 in pen 2; the first title at 2672,6800 with SI.23,.38 (cells of
// 138 units); curve B's end letter at 10315,1290 with SI.15,.40 in pen 2.
void ExpectTheChartOfTheStream(const Raster& r) {
  auto penAt = [&](double x, double y) {
    const Rgb c = ColourAt(r, x, y);
    int best = 0, bestDistance = 120;
    for (int pen = 1; pen <= 8; ++pen)
      if (Distance(c, PenColours[pen - 1]) < bestDistance) best = pen, bestDistance = Distance(c, PenColours[pen - 1]);
    return best;
  };
  EXPECT_EQ(penAt(5520, 7200), 1);
  EXPECT_EQ(penAt(11040, 3600), 1);
  EXPECT_EQ(penAt(500, 0), 1);
  EXPECT_EQ(penAt(6000, 1370), 1);
  EXPECT_EQ(penAt(10265, 4000), 1);
  EXPECT_EQ(penAt(4565, 2615), 1);
  EXPECT_EQ(penAt(8365, 5105), 1);
  EXPECT_EQ(penAt(4565, 5105), 2);
  EXPECT_EQ(penAt(8365, 2615), 2);
  EXPECT_FALSE(InkIn(r, 5965, 5000, 6965, 6200));  // inside the frame, between the curves
  EXPECT_TRUE(InkIn(r, 2672 + 8 * 138, 6800, 2672 + 9 * 138, 6800 + 152));
  EXPECT_FALSE(InkIn(r, 2672 + 9 * 138 + 20, 6800, 2672 + 9 * 138 + 400, 6800 + 152));
  bool redLetter = false;
  for (double x = 10315; x < 10375 && !redLetter; x += 2)
    for (double y = 1290; y < 1450 && !redLetter; y += 2) redLetter = penAt(x, y) == 2;
  EXPECT_TRUE(redLetter);
}

// The program's plot of two diagonals (F10 on the preview), as it sent it to COM1.PLT.
void PlotTheProgramSends(E2eRun& run, std::string* stream) {
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", TwoDiagonals());
  E2eResult result = run.Run("<ENTER>DADOS.CVD<ENTER><ENTER><F10><ESC><ESC><ESC>");
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  *stream = run.ReadFile("COM1.PLT");
  ASSERT_EQ(stream->substr(0, 8), "IN;DF;DT");
}

// The plot of `stream` written by the virtual plotter into the file `name` of `run`'s folder.
std::filesystem::path PlotFile(E2eRun& run, const std::string& stream, const char* name) {
  std::unique_ptr<DocumentWriter> writer = OpenDocumentFiles((run.dir() / name).string(), 300);
  VirtualPlotter plotter(*writer);
  plotter.Write(stream);
  plotter.Finish();
  return run.dir() / name;
}

TEST(DevicesPlotter, ThePlotOfTheProgramComesOutInEveryFormat) {
  E2eRun run;
  std::string stream;
  ASSERT_NO_FATAL_FAILURE(PlotTheProgramSends(run, &stream));

  std::vector<Page> pages = Plot(stream);
  ASSERT_EQ(pages.size(), 1u);
  ExpectTheChartOfTheStream(Raster::OfPage(pages[0], 300));

  for (const char* name : {"plot.png", "plot.pdf", "plot.svg"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = PlotFile(run, stream, name);
    ASSERT_TRUE(std::filesystem::exists(file));
    if (file.extension() == ".png") ExpectTheChartOfTheStream(Raster::OfPngFile(file, 300));
  }
}

TEST(DevicesPlotter, ThePlotOfTheProgramAsPdfAndSvgDrawsTheChart) {
  if (!ToolPresent("pdftoppm") || !ToolPresent("rsvg-convert"))
    GTEST_SKIP() << "pdftoppm (poppler-utils) and rsvg-convert (librsvg2-bin) are needed";
  E2eRun run;
  std::string stream;
  ASSERT_NO_FATAL_FAILURE(PlotTheProgramSends(run, &stream));
  {
    SCOPED_TRACE("plot.pdf");
    ExpectTheChartOfTheStream(Raster::OfPdfFile(PlotFile(run, stream, "plot.pdf"), 1, 300));
  }
  {
    SCOPED_TRACE("plot.svg");
    ExpectTheChartOfTheStream(Raster::OfSvgFile(PlotFile(run, stream, "plot.svg"), 300));
  }
}

// The stream's numbers are read as strtod reads them, to the bit (the sign of a zero too): short
// ones, long ones, several points, leading zeros, and texts of random signs, digits and points.
TEST(DevicesPlotter, ANumberHasTheValueThatStrtodGivesItsText) {
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "+0",
                                    "1",
                                    "-1",
                                    "5.",
                                    ".5",
                                    "-.5",
                                    "+.25",
                                    "0.1",
                                    "1.2.3",
                                    "1..5",
                                    "007",
                                    "-000.000",
                                    "999999999999999",
                                    "9999999999999999",
                                    "123456789012345.",
                                    ".000000000000001",
                                    "0.3000000000000000444",
                                    "9007199254740993",
                                    "1" + std::string(31, '0'),
                                    "." + std::string(30, '0') + "1"};
  std::mt19937 random(24);
  const std::string alphabet = "0123456789.";
  for (int n = 0; n < 200000; ++n) {
    std::string t;
    const unsigned sign = random() % 3;
    if (sign > 0) t += sign == 1 ? '-' : '+';
    const unsigned length = random() % 4 == 0 ? 1 + random() % 32 : 1 + random() % 8;
    for (unsigned i = 0; i < length; ++i)
      t += random() % 6 == 0 ? '.' : random() % 3 == 0 ? '0' : alphabet[random() % 10];
    if (t.find_first_of("0123456789") != std::string::npos) texts.push_back(t);
  }
  for (const std::string& t : texts) {
    const double fast = PlotterNumber(t), slow = std::strtod(t.c_str(), nullptr);
    ASSERT_EQ(std::memcmp(&fast, &slow, sizeof fast), 0) << t << ": " << fast << " against " << slow;
  }
}

// A point goes to the plotter step that lround gives: halves, values a hair either side of
// them, negative ones, whole ones, tiny and huge ones, the reach's edges and beyond.
TEST(DevicesPlotter, APointTakesTheStepThatLroundGivesIt) {
  auto slow = [](double v) { return static_cast<int32_t>(std::lround(std::clamp(v, -1e9, 1e9))); };
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                1.5,
                                -1.5,
                                2.5,
                                -2.5,
                                0.49999999999999994,
                                -0.49999999999999994,
                                1e9,
                                -1e9,
                                1e9 + 0.5,
                                1e12,
                                -1e12,
                                999999999.5,
                                -999999999.5,
                                4503599627370495.5,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> anywhere(-2e9, 2e9), near(-20000, 20000);
  for (int n = 0; n < 200000; ++n) {
    const double half = std::floor(near(random)) + 0.5;
    values.push_back(near(random));
    values.push_back(anywhere(random));
    values.push_back(half);
    values.push_back(std::nextafter(half, 1e300));
    values.push_back(std::nextafter(half, -1e300));
    values.push_back(std::floor(near(random)) / 40 * 40);
  }
  for (double v : values) ASSERT_EQ(PlotterStep(v), slow(v)) << v;
}

TEST(DevicesPlotter, NoStreamBreaksThePlotter) {
  const std::vector<std::string> hostile = {
      "SP1;PD;PA" + std::string(1000, '9') + ",-" + std::string(1000, '9') + ";",  // huge numbers
      "SP1;LB" + std::string(100000, 'W'),                                         // no terminator
      "SP1;SI9999999,9999999;LBX" + ETX + "DI0,0;DR0,0;LBY" + ETX,
      "SP1;TL1e9;XT;YT;LT-99,-5;PD;PA1,1;LT6,1000;PA2,2;",
      "DT" + std::string(1, '\0') + "LB" + std::string(1000, '\n') + std::string(1000, '\b') + ETX,
      std::string(100000, ';') + std::string(100000, ','),
      "\x1B." + std::string(10000, '1'),
      "SP1;PD;" + std::string(300000, ','),
      "SP1;PD;PR" +
          [] {
            std::string s;
            for (int i = 0; i < 200000; ++i) s += "1,1,";
            return s;
          }(),
  };
  // Every sheet is drawn, and written as the SVG and PDF that it writes itself. It is an A4 or
  // A3 sheet, and its ink, drawn by cairo and in the PNG the sheet writes itself, lies inside its
  // plotting area (with half a pen's width round it and two pixels for the edges' shading).
  auto drawAndWrite = [](const Page& page) {
    const bool a3 = std::fabs(page.size.width - PlotterA3.paperWidth / MillimetresPerInch * PointsPerInch) < 0.01;
    const PlotterSheetSize& sheet = a3 ? PlotterA3 : PlotterA4;
    EXPECT_NEAR(page.size.width, sheet.paperWidth / MillimetresPerInch * PointsPerInch, 0.01);
    EXPECT_NEAR(page.size.height, sheet.paperHeight / MillimetresPerInch * PointsPerInch, 0.01);
    constexpr double Dpi = 100,
                     Edge = 2 * PointsPerInch / Dpi + PenWidthMillimetres / MillimetresPerInch * PointsPerInch;
    const Where low = OnPage(0, 0, sheet), high = OnPage(sheet.limitX, sheet.limitY, sheet);
    auto inkOffTheArea = [&](const Raster& r) {
      const double w = page.size.width, h = page.size.height;
      return r.AnyInk(0, 0, w, high.y - Edge) || r.AnyInk(0, low.y + Edge, w, h) || r.AnyInk(0, 0, low.x - Edge, h) ||
             r.AnyInk(high.x + Edge, 0, w, h);
    };
    EXPECT_FALSE(inkOffTheArea(Raster::OfPage(page, Dpi)));
    EXPECT_FALSE(inkOffTheArea(Raster::OfPngBytes(page.write(DocumentFormat::Png, Dpi), Dpi)));
    EXPECT_NE(page.write(DocumentFormat::Svg, 0).find("</svg>"), std::string::npos);
    EXPECT_NE(page.write(DocumentFormat::Pdf, 0).find("%%EOF"), std::string::npos);
  };
  // None of these streams initialises or chooses a sheet: those that take a pen (SP1) draw with
  // it and give one A4 sheet; the others take no pen, draw nothing and give none.
  for (size_t i = 0; i < hostile.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<Page> pages = Plot(hostile[i]);
    ASSERT_EQ(pages.size(), hostile[i].rfind("SP1;", 0) == 0 ? 1u : 0u);
    for (const Page& page : pages) {
      EXPECT_NEAR(page.size.width, PlotterA4.paperWidth / MillimetresPerInch * PointsPerInch, 0.01);
      drawAndWrite(page);
    }
  }
  std::mt19937 random(99);
  const char* words[] = {"PA", "PU", "PD", "PR", "SP", "LT", "SI", "SR", "DI", "DR", "LB",   "DT",   "TL",
                         "XT", "YT", "IN", "DF", "PS", ";",  ",",  "-",  ".",  "3",  "1000", "\x03", "\x1B."};
  for (int run = 0; run < 30; ++run) {
    std::string s;
    for (int i = 0; i < 5000; ++i) {
      if (random() % 4 == 0)
        s += static_cast<char>(random() & 0xFF);
      else
        s += words[random() % std::size(words)];
    }
    PlotterOptions options;
    options.sheetPerInitialise = run % 2 == 0;
    std::vector<Page> pages = Plot(s, options);
    if (!options.sheetPerInitialise) {
      EXPECT_LE(pages.size(), 1u);  // without a sheet per IN, one plot is one sheet
    }
    for (const Page& page : pages) drawAndWrite(page);
  }
}

}  // namespace
}  // namespace cv::test
