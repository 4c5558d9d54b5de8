// The documents of a plot: the SVG and PDF that the plot's page writes itself ink what cairo
// draws of the same pen strokes, in whole plotter units under one transform, one path for each
// run of a pen on the paper; the PNG is a palette of the pens' colours that says its dots per
// inch.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/document.h"
#include "devices/document_files.h"
#include "devices/plotter.h"
#include "support/e2e.h"
#include "support/raster.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;
const std::string ETX = "\x03";

Page OnePlot(const std::string& stream) {
  PlotterOptions options;
  std::vector<Page> pages = PagesOf<VirtualPlotter>(stream, options);
  if (pages.size() != 1) throw std::runtime_error("expected one sheet, got " + std::to_string(pages.size()));
  return pages[0];
}

// The same page drawn by cairo alone: its PDF and SVG are cairo's.
Page DrawnOnly(const Page& page) { return Page{page.size, page.draw}; }

std::string Lines(int pens) {
  std::string s = "IN;";
  for (int pen = 1; pen <= pens; ++pen) {
    const std::string p = std::to_string(pen);
    s += "SP" + p + ";PU" + std::to_string(500 + 1000 * pen) + ",300;PD" + std::to_string(9000 - 700 * pen) + ",7000," +
         std::to_string(10000 - 300 * pen) + ",2000;PU;";
  }
  return s;
}

std::string Dashes() {
  std::string s = "IN;SP1;";
  for (int type = 1; type <= 6; ++type) {
    const std::string y = std::to_string(800 + 1000 * type);
    s += "SP" + std::to_string(type) + ";LT" + std::to_string(type) + (type % 2 ? ",2;" : ";") + "PA500," + y +
         ";PD;PR4000,0,2000,700,3000,-700;PU;";
  }
  return s + "LT;SP7;PA600,400;PD;PA10000,400;PU;";
}

struct PlotCase {
  const char* what;
  std::string stream;
  // cairo's own PDF draws every stroke of it: it leaves out dashes of no length (the dots of line
  // types 1 and 4), and poppler draws its dots, filled circles, fainter than round caps.
  bool cairoPdfDrawsItAll = true;
};

std::vector<PlotCase> PlotCases() {
  return {
      {"eight pens crossing", Lines(8)},
      {"dots: a pen lowered on the spot, line type 0",
       "IN;SP1;PA3000,3000;PD;PU;SP2;LT0;PA1000,2000;PD;PA2000,2000,3000,2500,4000,2000;PU;SP3;PA5000,5000;PD;PA5000,"
       "5000;PU;",
       false},
      {"dash types 1 to 6", Dashes(), false},
      {"labels in four directions and sizes, with ticks",
       "IN;SP1;SI.2,.4;PA1000,5000;LBCURVA 1: PRESS\x80O (kPa)" + ETX + "SP2;DI0,1;SI.11,.28;PA9000,1000;LB129.21" +
           ETX + "SP4;DI1,1;SR1.5,3;PA2000,1000;LBABC\r\nDEF" + ETX + "SP6;DI-1,0;PA8000,6000;LBxyz" + ETX +
           "SP1;TL1,2;PA5000,3000;XT;YT;PR500,0;XT;YT;"},
      {"a line off the sheet", "IN;SP1;PA5000,3000;PD;PA50000,3000,50000,-9000,-400,-400,5000,3000;PU;"},
      {"the A3 sheet", "IN;PS0;SP3;PA0,0;PD;PA16158,11040;PU;SP5;PA100,10000;PD;PA15000,200;PU;"},
  };
}

// The program's own plot of a chart: frame, scales, ten curves in their pens, legends.
std::string ProgramPlot(E2eRun& run) {
  std::string text = "10 0\n";
  for (int k = 1; k <= 10; ++k) text += "CURVA " + std::to_string(k) + "\n";
  for (int i = 0; i < 200; ++i) {
    text += std::to_string(i);
    for (int k = 1; k <= 10; ++k) text += " " + std::to_string(std::lround(1000 * std::sin(i * 0.03 * k + k)) + 50 * k);
    text += "\n";
  }
  run.WriteFile("C.TXT", text);
  for (const char* keys :
       {"<F5>C.TXT<DOWN>C.CVD<DOWN>S<ENTER><ESC>", "<ENTER>C.CVD<ENTER><ENTER><F10><ESC><ESC><ESC>"}) {
    E2eResult r = run.Run(keys);
    if (r.exitCode != 0)
      throw std::runtime_error(std::string(keys) + ": exit " + std::to_string(r.exitCode) + ": " + r.stderrText);
  }
  return run.ReadFile("COM1.PLT");
}

Raster Picture(const Page& page, DocumentFormat format, const fs::path& dir, double dpi) {
  const std::string bytes = RenderDocument({page}, format, dpi);
  if (format == DocumentFormat::Png) return Raster::OfPngBytes(bytes, dpi);
  const fs::path file = dir / (format == DocumentFormat::Pdf ? "page.pdf" : "page.svg");
  WriteBytes(file, bytes);
  return format == DocumentFormat::Pdf ? Raster::OfPdfFile(file, 1, dpi) : Raster::OfSvgFile(file, dpi);
}

// ---- the strokes read back from the documents ----

struct PenRun {
  std::string colour;  // "#rrggbb"
  std::string dashes;  // the lengths, "" solid
  std::vector<std::pair<long, long>> points;
  bool operator==(const PenRun&) const = default;
};

std::string Hex(double r, double g, double b) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(r * 255)),
                static_cast<int>(std::lround(g * 255)), static_cast<int>(std::lround(b * 255)));
  return text;
}
std::string Hex(int pen) {
  const PenColour& c = PenColourOf(pen);
  return Hex(c.red, c.green, c.blue);
}

// A whole number at `at` (a sign allowed); a decimal point fails the test.
long WholeNumber(const std::string& s, size_t& at) {
  size_t end = at;
  if (end < s.size() && (s[end] == '-' || s[end] == '+')) ++end;
  while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
  if (end < s.size() && s[end] == '.') ADD_FAILURE() << "a fraction in " << s.substr(at, 20);
  if (end == at) throw std::runtime_error("no number at " + s.substr(at, 20));
  const long v = std::stol(s.substr(at, end - at));
  at = end;
  return v;
}

void SkipBlanks(const std::string& s, size_t& at) {
  while (at < s.size() && (s[at] == ' ' || s[at] == '\n')) ++at;
}

// The SVG's paths as runs: "M x y" begins a run at x, y; "l dx dy ..." and "h dx" move on from it.
std::vector<PenRun> SvgRuns(const std::string& svg) {
  std::vector<PenRun> runs;
  std::string colour;
  for (size_t at = 0; (at = svg.find('<', at)) != std::string::npos; ++at) {
    if (svg.compare(at, 11, "<g stroke=\"") == 0) colour = svg.substr(at + 11, 7);
    if (svg.compare(at, 6, "<path ") != 0) continue;
    std::string dashes;
    if (svg.compare(at + 6, 18, "stroke-dasharray=\"") == 0)
      dashes = svg.substr(at + 24, svg.find('"', at + 24) - at - 24);
    const size_t d = svg.find(" d=\"", at) + 4, end = svg.find('"', d);
    const std::string data = svg.substr(d, end - d);
    char command = 0;
    long x = 0, y = 0;
    for (size_t p = 0; p < data.size();) {
      SkipBlanks(data, p);
      if (p >= data.size()) break;
      if (std::isalpha(static_cast<unsigned char>(data[p]))) command = data[p++];
      SkipBlanks(data, p);
      if (command == 'M') {
        x = WholeNumber(data, p);
        SkipBlanks(data, p);
        y = WholeNumber(data, p);
        runs.push_back({colour, dashes, {{x, y}}});
      } else if (command == 'l') {
        x += WholeNumber(data, p);
        SkipBlanks(data, p);
        y += WholeNumber(data, p);
        runs.back().points.push_back({x, y});
      } else if (command == 'h') {
        x += WholeNumber(data, p);
        runs.back().points.push_back({x, y});
      } else {
        throw std::runtime_error(std::string("path command ") + command);
      }
    }
  }
  return runs;
}

std::string Inflated(const std::string& data) {
  std::string out(1 << 24, '\0');
  uLongf size = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK)
    throw std::runtime_error("the content stream does not inflate");
  out.resize(size);
  return out;
}

// The page's content stream as runs: "r g b RG" sets the colour, "[a b ...] 0 d" the dashes,
// "x y m" begins a run, "x y l" goes on.
std::vector<PenRun> PdfRuns(const std::string& pdf, std::string* content = nullptr) {
  const size_t begin = pdf.find("stream\n") + 7, end = pdf.find("\nendstream");
  const std::string text = Inflated(pdf.substr(begin, end - begin));
  if (content) *content = text;
  std::vector<PenRun> runs;
  std::vector<std::string> operands;
  std::string colour, dashes;
  for (size_t at = 0; at < text.size();) {
    SkipBlanks(text, at);
    const size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\n') ++at;
    const std::string word = text.substr(start, at - start);
    if (word.empty()) continue;
    if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '.' || word[0] == '[') {
      operands.push_back(word);
      continue;
    }
    auto whole = [&](size_t i) {
      size_t p = 0;
      return WholeNumber(operands[i], p);
    };
    if (word == "RG") colour = Hex(std::stod(operands[0]), std::stod(operands[1]), std::stod(operands[2]));
    if (word == "d") {
      dashes.clear();
      for (size_t i = 0; i + 1 < operands.size(); ++i) dashes += (i > 0 ? " " : "") + operands[i];
      dashes.erase(std::remove_if(dashes.begin(), dashes.end(), [](char c) { return c == '[' || c == ']'; }),
                   dashes.end());
      if (!dashes.empty() && dashes.front() == ' ') dashes.erase(0, 1);
    }
    if (word == "m") runs.push_back({colour, dashes, {{whole(0), whole(1)}}});
    if (word == "l") runs.back().points.push_back({whole(0), whole(1)});
    operands.clear();
  }
  return runs;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The page's own PNG against cairo's drawing of it on a surface; the SVG and the PDF hold the
// same runs.
void ExpectTheSameInk(const Page& page, const fs::path& dir) {
  constexpr double Dpi = 100;
  const Raster cairo = Raster::OfPage(page, Dpi);
  ASSERT_GT(cairo.InkedPixels(), 0);
  // The palette holds each pen's ink over white in 16 steps and the colours where pens cross
  // as far as it goes; a pixel it lacks takes the nearest.
  const Raster png = Picture(page, DocumentFormat::Png, dir, Dpi);
  EXPECT_EQ(png.PixelsApart(cairo, 64), 0);
  EXPECT_LE(png.PixelsApart(cairo, 24), cairo.InkedPixels() / 50);
  const std::vector<PenRun> runs = SvgRuns(page.write(DocumentFormat::Svg, 0));
  EXPECT_FALSE(runs.empty());
  EXPECT_EQ(PdfRuns(page.write(DocumentFormat::Pdf, 0)), runs);
}

// The page's own SVG and PDF, drawn by rsvg-convert and pdftoppm, against cairo's drawing of it
// on a surface and, through the same reader, against cairo's own SVG and PDF of it.
void ExpectTheToolsToDrawTheSameInk(const Page& page, bool cairoPdfDrawsItAll, const fs::path& dir) {
  constexpr double Dpi = 100;
  const Raster cairo = Raster::OfPage(page, Dpi);
  ASSERT_GT(cairo.InkedPixels(), 0);
  {
    const Raster own = Picture(page, DocumentFormat::Svg, dir, Dpi);
    EXPECT_EQ(own.PixelsApart(cairo, 64), 0);
    EXPECT_EQ(own.PixelsApart(Picture(DrawnOnly(page), DocumentFormat::Svg, dir, Dpi), 64), 0);
  }
  if (cairoPdfDrawsItAll) {
    const Raster own = Picture(page, DocumentFormat::Pdf, dir, Dpi);
    const Raster theirs = Picture(DrawnOnly(page), DocumentFormat::Pdf, dir, Dpi);
    EXPECT_EQ(own.PixelsApart(theirs, 64), 0);
    EXPECT_NEAR(own.InkedPixels(), theirs.InkedPixels(), 0.01 * theirs.InkedPixels() + 4);
  }
}

TEST(DevicesPlotDocuments, SvgPdfAndPngInkWhatCairoDrawsOfTheSameStrokes) {
  TempDir dir;
  for (const PlotCase& c : PlotCases()) {
    SCOPED_TRACE(c.what);
    ExpectTheSameInk(OnePlot(c.stream), dir.path());
  }
  E2eRun run;
  ASSERT_TRUE(run.resources());
  SCOPED_TRACE("the program's plot");
  ExpectTheSameInk(OnePlot(ProgramPlot(run)), dir.path());
}

TEST(DevicesPlotDocuments, SvgAndPdfDrawnByRsvgAndPopplerInkWhatCairoDraws) {
  if (!ToolPresent("rsvg-convert") || !ToolPresent("pdftoppm"))
    GTEST_SKIP() << "rsvg-convert (librsvg2-bin) and pdftoppm (poppler-utils) are needed";
  TempDir dir;
  for (const PlotCase& c : PlotCases()) {
    SCOPED_TRACE(c.what);
    ExpectTheToolsToDrawTheSameInk(OnePlot(c.stream), c.cairoPdfDrawsItAll, dir.path());
  }
  E2eRun run;
  ASSERT_TRUE(run.resources());
  SCOPED_TRACE("the program's plot");
  ExpectTheToolsToDrawTheSameInk(OnePlot(ProgramPlot(run)), true, dir.path());
}

TEST(DevicesPlotDocuments, EachRunOfAPenIsOnePathInWholePlotterUnitsUnderOneTransform) {
  // Pen 1 down through three points, up, down again for one relative move; pen 2 taken with the
  // pen up goes on from there; a pen lowered on the spot leaves a dot; a label's strokes come
  // out in whole units.
  const Page page = OnePlot(
      "IN;SP1;PA100,100;PD;PA200,100,200,300;PU;PA400,400;PD;PR50,-50;PU;SP2;PD;PA600,600;PU;"
      "PA700,700;PD;PU;SP3;SI.13,.27;PA1000,1000;LBW" +
      ETX);
  const std::vector<PenRun> expected = {{Hex(1), "", {{100, 100}, {200, 100}, {200, 300}}},
                                        {Hex(1), "", {{400, 400}, {450, 350}}},
                                        {Hex(2), "", {{450, 350}, {600, 600}}},
                                        {Hex(2), "", {{700, 700}, {700, 700}}}};
  const std::string svg = page.write(DocumentFormat::Svg, 0);
  std::string content;
  const std::vector<PenRun> svgRuns = SvgRuns(svg), pdfRuns = PdfRuns(page.write(DocumentFormat::Pdf, 0), &content);
  ASSERT_GT(svgRuns.size(), expected.size());
  EXPECT_EQ(std::vector<PenRun>(svgRuns.begin(), svgRuns.begin() + 4), expected);
  // The dot is one point in the PDF's "m" and the same again in its "l".
  EXPECT_EQ(pdfRuns, svgRuns);
  // W: the label's runs are pen 3's, each a polyline of whole units near the label's cell.
  for (size_t i = 4; i < svgRuns.size(); ++i) {
    EXPECT_EQ(svgRuns[i].colour, Hex(3));
    for (const auto& [x, y] : svgRuns[i].points) {
      EXPECT_GE(x, 1000 - 12);
      EXPECT_LE(x, 1000 + 52 + 12);
      EXPECT_GE(y, 1000 - 12);
      EXPECT_LE(y, 1000 + 108 + 12);
    }
  }
  // One transform from plotter units to the page in each, and one path per run.
  EXPECT_EQ(Count(svg, "transform="), 1u);
  EXPECT_NE(svg.find("viewBox=\"0 0 11880 8400\""), std::string::npos);
  EXPECT_NE(svg.find("matrix(1 0 0 -1 420 8060.5)"), std::string::npos);
  EXPECT_EQ(Count(svg, "<path "), svgRuns.size());
  EXPECT_EQ(Count(content, " cm\n"), 1u);
  EXPECT_EQ(Count(content, "S\n"), pdfRuns.size());
}

TEST(DevicesPlotDocuments, ThePdfOfAPlotJoinsWithOthersIntoOneDocument) {
  TempDir dir;
  const fs::path file = dir.path() / "plots.pdf";
  std::unique_ptr<DocumentWriter> writer = OpenDocumentFiles(file.string());
  PlotterOptions options;
  options.sheetPerInitialise = true;
  VirtualPlotter plotter(*writer, options);
  const std::string third = "IN;PS4;" + Lines(5).substr(3);
  plotter.Write(Lines(2) + "IN;PS0;SP3;PA0,0;PD;PA16158,11040;PU;" + third);
  plotter.Finish();
  if (!ToolPresent("pdfinfo") || !ToolPresent("pdftoppm")) GTEST_SKIP() << "pdfinfo and pdftoppm are needed";
  EXPECT_EQ(PdfPageCount(file), 3);
  // Page 2 is the A3 sheet; the last page is the plot that cairo's PDF of it shows.
  EXPECT_NEAR(Raster::OfPdfFile(file, 2, 30).width(), 420 / 25.4 * 30, 1);
  WriteBytes(dir.path() / "alone.pdf", RenderDocument({DrawnOnly(OnePlot(third))}, DocumentFormat::Pdf, 0));
  EXPECT_EQ(Raster::OfPdfFile(file, 3, 72).PixelsApart(Raster::OfPdfFile(dir.path() / "alone.pdf", 1, 72), 64), 0);
}

// ---- PNG ----

struct PngFacts {
  uint32_t width = 0, height = 0;
  int bitDepth = 0, colourType = -1;
  size_t paletteEntries = 0;
  std::string palette;  // red, green, blue of each entry
  bool physical = false;
  uint32_t perMetreX = 0, perMetreY = 0;
  int unit = -1;
};

uint32_t BigEndian32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 | static_cast<uint8_t>(s[at + 3]);
}

// The chunks of a PNG file, read from its bytes.
PngFacts ReadPng(const std::string& png) {
  PngFacts f;
  if (png.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) throw std::runtime_error("no PNG signature");
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = BigEndian32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const size_t data = at + 8;
    if (type == "IHDR") {
      f.width = BigEndian32(png, data);
      f.height = BigEndian32(png, data + 4);
      f.bitDepth = static_cast<uint8_t>(png[data + 8]);
      f.colourType = static_cast<uint8_t>(png[data + 9]);
    } else if (type == "pHYs") {
      f.physical = true;
      f.perMetreX = BigEndian32(png, data);
      f.perMetreY = BigEndian32(png, data + 4);
      f.unit = static_cast<uint8_t>(png[data + 8]);
    } else if (type == "PLTE") {
      f.paletteEntries = length / 3;
      f.palette = png.substr(data, length);
    }
    at = data + length + 4;
  }
  return f;
}

// The dots per metre that the picture's size in pixels gives on the paper's size: a pixel count
// is whole, so the figure from it is within one pixel.
void ExpectTheTrueSize(const PngFacts& f, double paperWidth, double paperHeight) {
  ASSERT_TRUE(f.physical);
  EXPECT_EQ(f.unit, 1);  // the metre
  EXPECT_EQ(f.perMetreX, f.perMetreY);
  EXPECT_NEAR(f.perMetreX * paperWidth / 1000, f.width, 1.0);
  EXPECT_NEAR(f.perMetreY * paperHeight / 1000, f.height, 1.0);
}

TEST(DevicesPlotDocuments, APlotPngIsAPaletteOfThePensThatSaysItsDotsPerInch) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  const std::string stream = ProgramPlot(run);
  for (double dpi : {72.0, 150.0, 300.0}) {
    SCOPED_TRACE(dpi);
    const PngFacts f = ReadPng(OnePlot(stream).write(DocumentFormat::Png, dpi));
    EXPECT_EQ(f.colourType, 3);
    EXPECT_EQ(f.bitDepth, 8);
    EXPECT_GT(f.paletteEntries, 1u);
    EXPECT_LE(f.paletteEntries, 256u);
    ExpectTheTrueSize(f, 297, 210);
  }
  // A sheet of a few colours takes the fewest bits a pixel that number them, and shows as drawn.
  for (const std::string few : {"IN;SP1;PA3000,3000;PD;PU;", "IN;SP1;PA3000,3000;PD;PU;SP4;PA6000,3000;PD;PU;",
                                "IN;SP2;PA1000,1000;PD;PA2000,1000;PU;"}) {
    SCOPED_TRACE(few);
    const Page page = OnePlot(few);
    const std::string png = page.write(DocumentFormat::Png, 100);
    const PngFacts f = ReadPng(png);
    int bits = 1;
    while ((size_t{1} << bits) < f.paletteEntries) bits *= 2;
    EXPECT_EQ(f.bitDepth, bits);
    EXPECT_LT(f.bitDepth, 8) << f.paletteEntries << " colours";
    EXPECT_EQ(Raster::OfPngBytes(png, 100).PixelsApart(Raster::OfPage(page, 100), 24), 0);
  }
  // Through curvador-print, at its 200 dots per inch, on A4 and on A3.
  run.WriteFile("TWO.PLT", stream + "IN;PS0;SP2;PA0,0;PD;PA16158,11040;PU;");
  ASSERT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "--plotter", "TWO.PLT", "plot.png"}, run.dir()), 0);
  const PngFacts a4 = ReadPng(run.ReadFile("plot.png")), a3 = ReadPng(run.ReadFile("plot-001.png"));
  EXPECT_EQ(a4.width, std::lround(297 / 25.4 * 200));
  ExpectTheTrueSize(a4, 297, 210);
  ExpectTheTrueSize(a3, 420, 297);
  // A sheet of pen 2 alone: its palette is white and pen 2's ink over white, to rounding.
  const PenColour& red = PenColourOf(2);
  for (size_t i = 0; i < a3.paletteEntries; ++i) {
    const int r = static_cast<uint8_t>(a3.palette[3 * i]), g = static_cast<uint8_t>(a3.palette[3 * i + 1]),
              b = static_cast<uint8_t>(a3.palette[3 * i + 2]);
    const double share = (255 - g) / 255.0;  // green is all ink
    EXPECT_NEAR(r, 255 - share * (255 - red.red * 255), 2) << i;
    EXPECT_NEAR(b, 255 - share * (255 - red.blue * 255), 2) << i;
  }
}

}  // namespace
}  // namespace cv::test
