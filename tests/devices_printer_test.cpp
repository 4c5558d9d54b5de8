// The virtual printer: where the printer stream's dots and characters land on the paper, when a
// sheet is fed out, and that no stream breaks it. The expected places are worked out from the
// stream and the paper's geometry: column 0 of the line 1/3 inch from the left edge, the top of
// form 1/3 inch below the top edge, pins 1/72 inch apart, dots 1/72 inch round.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "devices/document.h"
#include "devices/printer.h"
#include "display/display.h"
#include "forms/forms.h"
#include "support/harness.h"
#include "support/raster.h"

namespace cv::test {
namespace {

constexpr double PtAcross = PointsPerInch / PrinterUnitsAcross;
constexpr double PtDown = PointsPerInch / PrinterUnitsDown;
constexpr double DotRadius = DotWidth * PtAcross / 2;

// A dot by the row of its pin (1/216 inch from the sheet's top edge) and its column on the line
// (1/720 inch from column 0).
struct Dot {
  int row, column;
};

double DotX(int column) { return (PrinterLineLeft + column + DotWidth / 2.0) * PtAcross; }
double DotY(int row) { return (row + PinPitch / 2.0) * PtDown; }

std::string Esc(char command, std::initializer_list<int> parameters = {}) {
  std::string s = "\x1B";
  s += command;
  for (int p : parameters) s += static_cast<char>(p);
  return s;
}

// ESC `command` with the column count, then the columns' bytes.
std::string Image(char command, const std::vector<int>& columns) {
  const int n = static_cast<int>(columns.size());
  std::string s = Esc(command, {n % 256, n / 256});
  for (int c : columns) s += static_cast<char>(c);
  return s;
}

std::vector<Page> Print(const std::string& stream, PrinterOptions options = {}) {
  return PagesOf<VirtualPrinter>(stream, options);
}

// Ink at every dot's centre, and none farther than 1.5 radii from every dot (dots that touch are
// joined into one mark, which fills the corners between them), around the dots and 3 points on.
void ExpectDotsExactly(const Page& page, const std::vector<Dot>& dots) {
  ASSERT_FALSE(dots.empty());
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (const Dot& d : dots) {
    left = std::min(left, DotX(d.column)), right = std::max(right, DotX(d.column));
    top = std::min(top, DotY(d.row)), bottom = std::max(bottom, DotY(d.row));
  }
  left -= 3, top -= 3, right += 3, bottom += 3;
  const Raster r = Raster::OfPageWindow(page, 1440, left, top, right - left, bottom - top);
  for (const Dot& d : dots) EXPECT_TRUE(r.InkAt(DotX(d.column), DotY(d.row))) << d.row << "," << d.column;
  int stray = 0;
  for (double y = top; y < bottom; y += 0.1)
    for (double x = left; x < right; x += 0.1) {
      double nearest = 1e9;
      for (const Dot& d : dots) nearest = std::min(nearest, std::hypot(x - DotX(d.column), y - DotY(d.row)));
      if (nearest > 1.5 * DotRadius + 0.1 && r.InkAt(x, y)) ++stray;
    }
  EXPECT_EQ(stray, 0);
}

struct DotCase {
  const char* what;
  std::string stream;
  std::vector<Dot> dots;
};

TEST(DevicesPrinter, BitImageDotsStandWhereTheStreamPutsThem) {
  const int tof = PrinterTopOfForm;
  const std::vector<DotCase> cases = {
      {"120 per inch: pin 1, pin 8, all pins",
       Image('L', {0x80, 0x01, 0xFF}),
       {{tof, 0},
        {tof + 21, 6},
        {tof, 12},
        {tof + 3, 12},
        {tof + 6, 12},
        {tof + 9, 12},
        {tof + 12, 12},
        {tof + 15, 12},
        {tof + 18, 12},
        {tof + 21, 12}}},
      {"line feed: 1/6 inch down, back to the left",
       Image('K', {0x80}) + "\n" + Image('K', {0x80, 0x80}),
       {{tof, 0}, {tof + 36, 0}, {tof + 36, 12}}},
      {"ESC A 8 and 240 per inch", Esc('A', {8}) + "\n" + Image('Z', {0x80, 0, 0x80}), {{tof + 24, 0}, {tof + 24, 6}}},
      {"carriage return without feed",
       Image('L', {0x80, 0x80}) + "\r" + Image('L', {0x40}),
       {{tof, 0}, {tof, 6}, {tof + 3, 0}}},
      {"characters move the head 1/10 inch", "  " + Image('L', {0x80}), {{tof, 144}}},
      {"ESC 3 n: n/216 inch", Esc('3', {10}) + "\n\n" + Image('L', {0x80}), {{tof + 20, 0}}},
      {"ESC J feeds without going back",
       Image('L', {0x80}) + Esc('J', {10}) + Image('L', {0x80}),
       {{tof, 0}, {tof + 10, 6}}},
      {"ESC * modes 0 and 3",
       Esc('*', {0, 2, 0}) + "\x80\x80" + Esc('*', {3, 1, 0}) + "\x80",
       {{tof, 0}, {tof, 12}, {tof, 24}}},
      {"ESC ^: the ninth pin", Esc('^', {1, 2, 0}) + std::string("\x80\x00\x00\x80", 4), {{tof, 0}, {tof + 24, 6}}},
      {"ESC @ brings back 1/6 inch", Esc('A', {8}) + Esc('@') + "\n" + Image('L', {0x80}), {{tof + 36, 0}}},
      {"tab lists: ESC D sets tabs, ESC B and ESC b (with its channel) are read to their 0",
       Esc('D', {3, 0}) + Esc('B', {1, 2, 0}) + Esc('b', {0, '\n', 0}) + "\t" + Image('L', {0x80}),
       {{tof, 216}}},
      {"ESC $ and ESC \\ place the head",
       Esc('$', {10, 0}) + Image('L', {0x80}) + Esc('\\', {4, 0}) + Image('L', {0x80}),
       {{tof, 120}, {tof, 150}}},
  };
  for (const DotCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Page> pages = Print(c.stream);
    ASSERT_EQ(pages.size(), 1u);
    ExpectDotsExactly(pages[0], c.dots);
  }
}

TEST(DevicesPrinter, DoubleDensityJoinsIntoASolidBarAndSingleDensityKeepsItsDots) {
  const std::vector<int> row(40, 0x80);
  const Page doubleDensity = Print(Image('L', row))[0];
  const Page singleDensity = Print(Image('K', row))[0];
  const double y = DotY(PrinterTopOfForm);
  const Raster d = Raster::OfPageWindow(doubleDensity, 2880, DotX(0) - 2, y - 2, 40, 4);
  const Raster s = Raster::OfPageWindow(singleDensity, 2880, DotX(0) - 2, y - 2, 60, 4);
  // Between neighbouring dots, near the bar's edges, where round dots alone would leave notches.
  for (int i = 0; i + 1 < 40; ++i) {
    const double mid = (DotX(6 * i) + DotX(6 * i + 6)) / 2;
    EXPECT_TRUE(d.InkAt(mid, y - 0.45) && d.InkAt(mid, y + 0.45)) << i;
    const double gap = (DotX(12 * i) + DotX(12 * i + 12)) / 2;
    EXPECT_FALSE(s.InkAt(gap, y)) << i;
    EXPECT_TRUE(s.InkAt(DotX(12 * i), y)) << i;
  }
}

TEST(DevicesPrinter, PinsOfOneColumnJoinDownwardsAcrossBands) {
  // Two bands of all eight pins, 8/72 inch apart: one unbroken line of 16 dots.
  const Page page = Print(Esc('A', {8}) + Image('L', {0xFF}) + "\n" + Image('L', {0xFF}))[0];
  const double x = DotX(0);
  const Raster r = Raster::OfPageWindow(page, 2880, x - 2, DotY(PrinterTopOfForm) - 2, 4, 20);
  for (int pin = 0; pin + 1 < 16; ++pin) {
    const double mid = (DotY(PrinterTopOfForm + 3 * pin) + DotY(PrinterTopOfForm + 3 * pin + 3)) / 2;
    EXPECT_TRUE(r.InkAt(x - 0.45, mid) && r.InkAt(x + 0.45, mid)) << pin;
  }
  EXPECT_FALSE(r.InkAt(x, DotY(PrinterTopOfForm + 48) + 0.5));
}

TEST(DevicesPrinter, FormFeedEndsASheetAndBlankSheetsAreNotHandedOn) {
  EXPECT_EQ(Print("A\fB\f").size(), 2u);
  EXPECT_EQ(Print("\f\f\fA\f\f\f").size(), 1u);
  EXPECT_EQ(Print("\x1B@\f\x1B@").size(), 0u);
  // No form feed at the end: what is on the sheet comes out all the same.
  EXPECT_EQ(Print("A\fB").size(), 2u);
  // A sheet is 10 by 11 inches.
  const Page page = Print("A")[0];
  EXPECT_DOUBLE_EQ(page.size.width, 720);
  EXPECT_DOUBLE_EQ(page.size.height, 792);
}

TEST(DevicesPrinter, SixtySixLinesMakeOneElevenInchPageLength) {
  // The sheet begins 1/3 inch above the top of form, so of 67 lines at 1/6 inch the first 64
  // stand on the first sheet; lines 65 and 66 cross the perforation to the top of the next
  // sheet, and line 67 is its top of form, 11 inches after the first one.
  std::string stream;
  for (int line = 1; line <= 67; ++line) stream += "X\n";
  std::vector<Page> pages = Print(stream);
  ASSERT_EQ(pages.size(), 2u);
  const double left = PrinterLineLeft * PtAcross;
  auto cellHasInk = [&](const Raster& r, int row) {
    return r.AnyInk(left, row * PtDown, left + 7.2, row * PtDown + 7);
  };
  const Raster first = Raster::OfPage(pages[0], 144), second = Raster::OfPage(pages[1], 144);
  EXPECT_TRUE(cellHasInk(first, PrinterTopOfForm));
  EXPECT_TRUE(cellHasInk(first, PrinterTopOfForm + 63 * 36));
  EXPECT_FALSE(first.AnyInk(0, 0, 720, PrinterTopOfForm * PtDown - 1));
  EXPECT_TRUE(cellHasInk(second, 0));
  EXPECT_TRUE(cellHasInk(second, 36));
  EXPECT_TRUE(cellHasInk(second, PrinterTopOfForm));
  EXPECT_FALSE(second.AnyInk(0, (PrinterTopOfForm + 36) * PtDown, 720, 792));
  // A form feed while the head is still above the sheet's top of form goes to that top of form.
  std::string crossed;
  for (int line = 1; line <= 65; ++line) crossed += "X\n";
  std::vector<Page> sameSheet = Print(crossed + "\fY");
  ASSERT_EQ(sameSheet.size(), 2u);
  EXPECT_TRUE(cellHasInk(Raster::OfPage(sameSheet[1], 144), PrinterTopOfForm));
  // ESC C 0 5: the sheets after this one are 5 inches long.
  std::vector<Page> shorter = Print(Esc('C', {0, 5}) + "A\fB");
  ASSERT_EQ(shorter.size(), 2u);
  EXPECT_DOUBLE_EQ(shorter[0].size.height, 792);
  EXPECT_DOUBLE_EQ(shorter[1].size.height, 5 * 72);
}

TEST(DevicesPrinter, ALinePrintedAcrossThePerforationIsSplitOverBothSheets) {
  // The head 12/216 inch above the bottom edge: pins 1 to 4 print on this sheet, 5 to 8 on the
  // next one, at its very top.
  const int length = 11 * PrinterUnitsDown;
  const int row = length - 12;
  std::string stream;
  for (int left = row - PrinterTopOfForm; left > 0; left -= 255) stream += Esc('J', {std::min(left, 255)});
  stream += Image('L', {0xFF}) + "\f";
  std::vector<Page> pages = Print(stream);
  ASSERT_EQ(pages.size(), 2u);
  ExpectDotsExactly(pages[0], {{row, 0}, {row + 3, 0}, {row + 6, 0}, {row + 9, 0}});
  ExpectDotsExactly(pages[1], {{0, 0}, {3, 0}, {6, 0}, {9, 0}});
}

// Random bands of dots over a few inches, the paper fed on past the page length now and then
// (so that bands run over the bottom edge), with random page lengths; then a reset and a form
// feed, so that the next sheet has the printer's own length.
std::string RandomSheets(unsigned seed) {
  std::mt19937 random(seed);
  std::string s;
  for (int band = 0; band < 80; ++band) {
    if (random() % 5 == 0) s += Esc('C', {0, 1 + static_cast<int>(random() % 3)});  // 1 to 3 inches
    std::vector<int> columns(1 + random() % 300);
    for (int& c : columns) c = static_cast<int>(random() & random() & 0xFF);
    s += Esc('$', {static_cast<int>(random() % 200), 0}) + Image("KLY"[random() % 3], columns) + "\r";
    s += Esc('J', {static_cast<int>(random() % 200)});
  }
  return s + Esc('@') + "\f";
}

// The sheets of a stream are the same whatever sheets the printer fed out before it: no dot of
// an earlier sheet stays behind in the rows that a sheet takes over.
TEST(DevicesPrinter, ASheetHoldsNoDotOfTheSheetsBeforeIt) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::string stream = RandomSheets(seed);
    const std::vector<Page> alone = Print(stream);
    const std::vector<Page> before = Print(RandomSheets(seed + 100));
    const std::vector<Page> after = Print(RandomSheets(seed + 100) + stream);
    ASSERT_GT(alone.size(), 1u);
    ASSERT_EQ(after.size(), before.size() + alone.size());
    for (size_t k = 0; k < alone.size(); ++k) {
      SCOPED_TRACE(k);
      const Raster expected = Raster::OfPage(alone[k], 100);
      EXPECT_GT(expected.InkedPixels(), 0);
      EXPECT_EQ(Raster::OfPage(after[before.size() + k], 100).PixelsApart(expected, 0), 0);
    }
  }
}

TEST(DevicesPrinter, TheScreenPrintOfTheProgramComesOutAsTextAtTenCharactersPerInch) {
  Harness h("", false);
  Program& p = h.program();
  const std::vector<std::string> rows = {"CURVADOR - Opcoes do Grafico", "", "  Arquivo de dados ..: BOMBAS.CVD"};
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) p.platform.video.at(row, col).ch = ' ';
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      p.platform.video.at(static_cast<int>(r) + 1, static_cast<int>(c) + 1).ch = rows[r][c];
  p.platform.video.at(25, 1).ch = 0xC4;   // a frame line prints as "-"
  p.platform.video.at(25, 80).ch = 0x87;  // ç prints as "c"
  TextScreen screen(p.platform.video);
  PrinterPort port(p.platform);
  PrintTextScreen(screen, port);
  p.platform.printer().Flush();
  const std::string stream = h.PrinterBytes();
  ASSERT_EQ(stream.front(), '\f');

  PageCapture pages;
  VirtualPrinter printer(pages);
  printer.Write(stream);
  printer.Finish();
  ASSERT_EQ(pages.pages.size(), 1u);
  const Raster r = Raster::OfPage(pages.pages[0], 200);
  // Row 1, character 1 ("C") in its cell at the top of form; nothing left of the line or above it.
  const double top = PrinterTopOfForm * PtDown, left = PrinterLineLeft * PtAcross;
  EXPECT_TRUE(r.AnyInk(left, top, left + 7.2, top + 7));
  EXPECT_FALSE(r.AnyInk(0, 0, 720, top - 1));
  EXPECT_FALSE(r.AnyInk(0, 0, left - 1, 792));
  // Row 3 is 2/6 inch lower; its text starts at character 3; "BOMBAS.CVD" ends at character 33.
  EXPECT_FALSE(r.AnyInk(left, top + 24, left + 2 * 7.2 - 0.5, top + 24 + 7));
  EXPECT_TRUE(r.AnyInk(left + 32 * 7.2, top + 24, left + 33 * 7.2, top + 24 + 7));
  EXPECT_FALSE(r.AnyInk(left + 33 * 7.2 + 0.5, top + 24, 720, top + 24 + 7));
  // Row 25 holds the two replaced characters, at characters 1 and 80.
  const double row25 = top + 24 * 12;
  EXPECT_TRUE(r.AnyInk(left, row25, left + 7.2, row25 + 7));
  EXPECT_TRUE(r.AnyInk(left + 79 * 7.2, row25, left + 80 * 7.2, row25 + 7));

  if (!ToolPresent("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  TempDir dir;
  WriteBytes(dir.path() / "print.pdf", RenderDocument(pages.pages, DocumentFormat::Pdf, 0));
  std::string text;
  ASSERT_EQ(RunProgram({"pdftotext", "-layout", "print.pdf", "-"}, dir.path(), &text), 0);
  EXPECT_NE(text.find("CURVADOR - Opcoes do Grafico"), std::string::npos) << text;
  EXPECT_NE(text.find("Arquivo de dados ..: BOMBAS.CVD"), std::string::npos) << text;
  EXPECT_NE(text.find("-"), std::string::npos);
}

TEST(DevicesPrinter, TheHardcopyOfTheProgramPutsEachInkPixelWhereItsBandAndRowSay) {
  Harness h("", false);
  Program& p = h.program();
  Graphics& g = p.platform.graphics;
  g.Start(VideoAdapter::Vga);
  p.display.Resolution = GraphicsResolution::High;
  // Ink colours (white, light blue) and a colour that prints nothing (yellow).
  struct Pixel {
    int x, y, colour;
  };
  const std::vector<Pixel> pixels = {{639, 0, 15}, {0, 479, 15}, {100, 200, 9}, {101, 200, 9}, {300, 40, 14}};
  for (const Pixel& px : pixels) g.PutPixel(px.x, px.y, px.colour);
  PrintPage(p.platform.graphics, p.platform.printer(), p.display);
  p.platform.printer().Flush();

  std::vector<Page> pages = Print(h.PrinterBytes());
  ASSERT_EQ(pages.size(), 1u);
  // Band b (columns 8b to 8b + 7) is printed after 80 - b line feeds of 8/72 inch; its top pin
  // prints column 8b + 7. Screen row y is image columns 20 + 2y and 21 + 2y at 120 per inch.
  auto dotsOf = [](const Pixel& px) {
    const int band = px.x / 8;
    const int row = PrinterTopOfForm + (80 - band) * 24 + 3 * (7 - px.x % 8);
    return std::vector<Dot>{{row, 6 * (20 + 2 * px.y)}, {row, 6 * (21 + 2 * px.y)}};
  };
  for (const Pixel& px : pixels) {
    if (px.colour == 14) continue;
    SCOPED_TRACE(px.x);
    std::vector<Dot> dots = dotsOf(px);
    if (px.x == 100) {
      std::vector<Dot> more = dotsOf({101, 200, 9});
      dots.insert(dots.end(), more.begin(), more.end());
    }
    if (px.x == 101) continue;
    ExpectDotsExactly(pages[0], dots);
  }
  const Dot yellow = dotsOf(pixels[4])[0];
  const Raster r = Raster::OfPage(pages[0], 300);
  EXPECT_FALSE(r.AnyInk(DotX(yellow.column) - 2, DotY(yellow.row) - 2, DotX(yellow.column) + 2, DotY(yellow.row) + 2));
}

TEST(DevicesPrinter, ADiagnosticLineStandsAboveTheHardcopyThatFollowsIt) {
  // The line of a chart with too many points (text, CR, LF) comes before the printout's reset;
  // the first band then follows one line of 1/6 inch and one band feed of 8/72 inch lower.
  Harness h("", false);
  Program& p = h.program();
  p.platform.graphics.Start(VideoAdapter::Vga);
  p.display.Resolution = GraphicsResolution::High;
  p.platform.graphics.PutPixel(639, 0, 15);
  p.platform.printer().Write("Npontos:1600\r\n");
  PrintPage(p.platform.graphics, p.platform.printer(), p.display);
  p.platform.printer().Flush();
  std::vector<Page> pages = Print(h.PrinterBytes());
  ASSERT_EQ(pages.size(), 1u);
  ExpectDotsExactly(pages[0], {{PrinterTopOfForm + 36 + 24, 120}, {PrinterTopOfForm + 36 + 24, 126}});
  const Raster r = Raster::OfPage(pages[0], 200);
  const double top = PrinterTopOfForm * PtDown, left = PrinterLineLeft * PtAcross;
  EXPECT_TRUE(r.AnyInk(left + 11 * 7.2, top, left + 12 * 7.2, top + 7));
  EXPECT_FALSE(r.AnyInk(left + 12 * 7.2 + 0.5, top, 720, top + 9));
}

TEST(DevicesPrinter, NoStreamBreaksThePrinter) {
  const std::vector<std::string> hostile = {
      Esc('L', {255, 255}) + "\xFF\xFF\xFF",            // a count far beyond the data
      Esc('A', {0}) + std::string(100000, '\n') + "X",  // line spacing 0: the paper never moves
      std::string(200000, 'W'),                         // one endless line, wrapped
      Esc('D') + std::string(1000, '\x05'),             // a tab list without its end
      Esc('&', {0, 0, 255}) + std::string(3000, 'x'),   // shapes for 256 characters
      Esc('C', {0, 0}) + Esc('C', {0, 255}) + "A\fB",   // page lengths out of range
      std::string(5000, '\x1B') + "\f\f",
      Esc('j', {255}) + Esc('j', {255}) + "A" + std::string(1000, '\b') + "\t\t\t",
      Esc('*', {9, 10, 0}) + std::string(10, '\xFF') + "after",
      Esc('3', {255}) + std::string(2000, '\n'),
  };
  for (const std::string& s : hostile) {
    std::vector<Page> pages = Print(s);
    EXPECT_LT(pages.size(), 2000u);
    for (const Page& page : pages) Raster::OfPage(page, 10);
  }
  std::mt19937 random(1234);
  for (int run = 0; run < 20; ++run) {
    std::string s(static_cast<size_t>(20000 + run * 1000), '\0');
    for (char& c : s) c = static_cast<char>(random() & 0xFF);
    std::vector<Page> pages = Print(s);
    for (const Page& page : pages) Raster::OfPage(page, 10);
  }
}

}  // namespace
}  // namespace cv::test
