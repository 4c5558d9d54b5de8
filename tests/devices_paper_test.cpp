// The virtual printer on office paper: with --paper=a4 or letter every sheet lies whole on the
// page, scaled down to fit inside margins of 1/4 inch, its aspect kept, centred; a command (a
// print queue) gets the system's paper, files the continuous paper; and a real CUPS queue of its
// own (where cupsd is installed) turns a printed chart into one A4 page that holds the sheet.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "devices/paper.h"
#include "devices/printer_sheet.h"
#include "support/background.h"
#include "support/control_files.h"
#include "support/e2e.h"
#include "support/raster.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;
namespace tf = testfiles;

constexpr double SheetWidth = PrinterSheetWidth * PointsPerInch / PrinterUnitsAcross;  // 720
constexpr double SheetHeight = 11 * PointsPerInch;                                     // 792

// Where a point of the 10 x 11 inch sheet lands on `paper`: the sheet scaled by the larger of
// the two factors that fit it inside 1/4 inch margins, and centred.
struct Placement {
  double scale, left, top;
  double X(double x) const { return left + x * scale; }
  double Y(double y) const { return top + y * scale; }
};
Placement PlacementOn(PageSize paper) {
  const double scale = std::min((paper.width - 36) / SheetWidth, (paper.height - 36) / SheetHeight);
  return {scale, (paper.width - SheetWidth * scale) / 2, (paper.height - SheetHeight * scale) / 2};
}

// "Page size: 595.276 x 841.89 pts (A4)" of pdfinfo, and the number of pages.
struct PdfShape {
  int pages = 0;
  double width = 0, height = 0;
};
PdfShape ShapeOf(const fs::path& file) {
  std::string text;
  PdfShape shape;
  if (RunProgram({"pdfinfo", fs::absolute(file).string()}, fs::current_path(), &text) != 0) return shape;
  const size_t pages = text.find("Pages:"), size = text.find("Page size:");
  if (pages != std::string::npos) shape.pages = std::atoi(text.c_str() + pages + 6);
  if (size != std::string::npos) std::sscanf(text.c_str() + size + 10, " %lf x %lf", &shape.width, &shape.height);
  return shape;
}

void ExpectBox(const Raster::Box& box, const Raster::Box& expected, double tolerance) {
  EXPECT_NEAR(box.left, expected.left, tolerance);
  EXPECT_NEAR(box.top, expected.top, tolerance);
  EXPECT_NEAR(box.right, expected.right, tolerance);
  EXPECT_NEAR(box.bottom, expected.bottom, tolerance);
}

struct PaperCase {
  const char* option;
  PageSize size;
};
const PaperCase OfficePapers[] = {{"--paper=a4", A4Paper}, {"--paper=letter", LetterPaper}};

// Dots in the four corners of what the printer can reach: the print line's first and last
// columns at 240 per inch (column 6717 of 1/720 inch), the sheet's top edge (the head moved
// back from the top of form) and its bottom edge (pin 8 of the last line, rows 2373 to 2376).
std::string CornerDots() {
  auto line = [](char pins) {
    std::string image = "\x1BZ";
    image += static_cast<char>(2240 % 256);
    image += static_cast<char>(2240 / 256);
    std::string columns(2240, '\0');
    columns.front() = columns.back() = pins;
    return image + columns;
  };
  std::string s = "\x1Bj" + std::string(1, static_cast<char>(PrinterTopOfForm)) + line('\x80');
  for (int row = 0, to = 11 * PrinterUnitsDown - 3 - 7 * PinPitch; row < to; row += std::min(255, to - row))
    s += "\x1BJ" + std::string(1, static_cast<char>(std::min(255, to - row)));
  return s + "\r" + line('\x01') + "\f";
}

TEST(DevicesPaper, EverySheetLiesWholeOnOfficePaperScaledCentredAndItsAspectKept) {
  if (!ToolPresent("pdfinfo") || !ToolPresent("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  TempDir dir;
  WriteBytes(dir.path() / "CORNERS.PRN", CornerDots());
  // On the sheet the dots' ink runs from the line's left end to the last dot's right edge, and
  // from the top edge to the bottom edge.
  const double inkLeft = PrinterLineLeft * 0.1, inkRight = (PrinterLineLeft + 6717 + DotWidth) * 0.1;
  std::string out;
  ASSERT_EQ(RunProgram({CURVADOR_PRINT_BINARY, "CORNERS.PRN", "sheet.pdf"}, dir.path(), &out), 0);
  const PdfShape continuous = ShapeOf(dir.path() / "sheet.pdf");
  EXPECT_EQ(continuous.pages, 1);
  EXPECT_NEAR(continuous.width, SheetWidth, 0.01);
  EXPECT_NEAR(continuous.height, SheetHeight, 0.01);
  auto sheetBox = Raster::OfPdfFile(dir.path() / "sheet.pdf", 1, 150).InkBox();
  ASSERT_TRUE(sheetBox);
  ExpectBox(*sheetBox, {inkLeft, 0, inkRight, SheetHeight}, 0.6);

  for (const PaperCase& paper : OfficePapers) {
    SCOPED_TRACE(paper.option);
    ASSERT_EQ(RunProgram({CURVADOR_PRINT_BINARY, paper.option, "CORNERS.PRN", "paper.pdf"}, dir.path(), &out), 0);
    const fs::path file = dir.path() / out.substr(0, out.find('\n'));
    const PdfShape shape = ShapeOf(file);
    EXPECT_EQ(shape.pages, 1);
    EXPECT_NEAR(shape.width, paper.size.width, 0.01);
    EXPECT_NEAR(shape.height, paper.size.height, 0.01);
    auto box = Raster::OfPdfFile(file, 1, 150).InkBox();
    ASSERT_TRUE(box);
    const Placement at = PlacementOn(paper.size);
    ExpectBox(*box, {at.X(inkLeft), at.Y(0), at.X(inkRight), at.Y(SheetHeight)}, 0.6);
    // Inside the margins, centred across, the sheet's aspect kept.
    EXPECT_GE(box->left, PaperMargin - 0.5);
    EXPECT_LE(box->right, paper.size.width - PaperMargin + 0.5);
    EXPECT_GE(box->top, PaperMargin - 0.5);
    EXPECT_LE(box->bottom, paper.size.height - PaperMargin + 0.5);
    EXPECT_NEAR(at.X(SheetWidth / 2), paper.size.width / 2, 1e-9);
    EXPECT_NEAR((box->right - box->left) / (box->bottom - box->top), (inkRight - inkLeft) / SheetHeight, 0.003);
  }
}

// One chart of two curves; its hardcopy frames the screen from edge to edge.
std::string OneChartFile() {
  tf::ChartSpec c;
  c.title1 = "PAPEL";
  c.curves = {{0, 1, 2}, {2, 1, 0}};
  c.low = {0, 0};
  c.high = {3, 3};
  c.letters1 = "AB   ";
  return tf::CurveDataFile({0, 1, 2}, {c});
}
const std::string PrintChart = "<ENTER>DADOS.CVD<ENTER><ENTER><F9><ESC><ESC><ESC>";

// The screen's border on the sheet (the hardcopy's geometry): its dots' centres and half a dot.
Raster::Box BorderOnSheet() {
  const double top = 24 + 8 + 0.5, bottom = 24 + 80 * 8 + 7 + 0.5;
  const double left = 24 + 20 * 0.6 + 0.5, right = 24 + (20 + 2 * 479 + 1) * 0.6 + 0.5;
  return {left - 0.5, top - 0.5, right + 0.5, bottom + 0.5};
}

TEST(DevicesPaper, AChartPrintedOnA4OrLetterHoldsTheWholeBorderOfTheScreen) {
  if (!ToolPresent("pdfinfo") || !ToolPresent("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  for (const PaperCase& paper : OfficePapers) {
    SCOPED_TRACE(paper.option);
    E2eRun run;
    run.WriteFile("DADOS.CVD", OneChartFile());
    E2eResult r = run.Run(PrintChart, {"--lpt1=out.pdf", paper.option});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const PdfShape shape = ShapeOf(run.dir() / "out.pdf");
    EXPECT_EQ(shape.pages, 1);
    EXPECT_NEAR(shape.width, paper.size.width, 0.01);
    EXPECT_NEAR(shape.height, paper.size.height, 0.01);
    auto box = Raster::OfPdfFile(run.dir() / "out.pdf", 1, 150).InkBox();
    ASSERT_TRUE(box);
    const Placement at = PlacementOn(paper.size);
    const Raster::Box border = BorderOnSheet();
    ExpectBox(*box, {at.X(border.left), at.Y(border.top), at.X(border.right), at.Y(border.bottom)}, 0.8);
  }
  E2eRun run;
  EXPECT_EQ(run.Run("<ESC>", {"--paper=a3"}).exitCode, 2);
}

struct DefaultCase {
  const char* what;
  std::map<std::string, std::string> environment;
  std::string target;
  std::vector<std::string> options;
  PageSize expected;
};

TEST(DevicesPaper, ACommandTakesTheSystemsOfficePaperAndAFileTheContinuousPaper) {
  if (!ToolPresent("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  const PageSize continuous{SheetWidth, SheetHeight};
  const std::vector<DefaultCase> cases = {
      {"PAPERSIZE letter", {{"PAPERSIZE", "letter"}}, "pdf:|cat > page.pdf", {}, LetterPaper},
      {"PAPERSIZE A4", {{"PAPERSIZE", "A4"}}, "pdf:|cat > page.pdf", {}, A4Paper},
      {"the file PAPERCONF names",
       {{"PAPERSIZE", ""}, {"PAPERCONF", "papersize"}},
       "pdf:|cat > page.pdf",
       {},
       LetterPaper},
      {"--paper over the system's paper", {{"PAPERSIZE", "letter"}}, "pdf:|cat > page.pdf", {"--paper=a4"}, A4Paper},
      {"continuous paper to a command",
       {{"PAPERSIZE", "letter"}},
       "pdf:|cat > page.pdf",
       {"--paper=continuous"},
       continuous},
      {"a file keeps the continuous paper", {{"PAPERSIZE", "letter"}}, "page.pdf", {}, continuous},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    E2eRun run;
    run.WriteFile("DADOS.CVD", OneChartFile());
    run.WriteFile("papersize", "# the office's paper\nletter\n");
    for (const auto& [name, value] : c.environment) run.SetEnvironment(name, value);
    std::vector<std::string> options = c.options;
    options.push_back("--lpt1=" + c.target);
    E2eResult r = run.Run(PrintChart, options);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const PdfShape shape = ShapeOf(run.dir() / "page.pdf");
    EXPECT_EQ(shape.pages, 1);
    EXPECT_NEAR(shape.width, c.expected.width, 0.01);
    EXPECT_NEAR(shape.height, c.expected.height, 0.01);
  }
}

// ---- a CUPS scheduler of the test's own --------------------------------------------------

// cupsd with its configuration, spool, state and socket in `root`, and a queue whose backend is
// cups-pdf. cups-pdf reads its settings only from /etc/cups, so the scheduler runs in a mount
// namespace of its own in which /etc/cups is the test's folder: the PDFs go into root/out.
class PrivateCups {
 public:
  explicit PrivateCups(const fs::path& root) : root_(root) {}

  // Why this machine cannot run it, or empty.
  static std::string Missing() {
    for (const char* file :
         {"/usr/sbin/cupsd", "/usr/lib/cups/backend/cups-pdf", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
      if (::access(file, F_OK) != 0) return std::string(file) + " is not installed (cups, printer-driver-cups-pdf)";
    for (const char* tool : {"lp", "lpadmin", "gs", "unshare"})
      if (!ToolPresent(tool)) return std::string(tool) + " is not installed";
    if (::geteuid() != 0) return "cups-pdf runs only for a scheduler started as root";
    return {};
  }

  // Starts the scheduler and makes the queue `name`; the reason when that failed.
  std::string Start(const std::string& name) {
    for (const char* sub : {"etc", "spool", "cache", "state", "log", "out", "cups-pdf"})
      fs::create_directories(root_ / sub);
    fs::create_directories(root_ / "tmp");
    ::chmod(root_.c_str(), 0755);
    ::chmod((root_ / "etc").c_str(), 0755);
    ::chmod((root_ / "out").c_str(), 0755);
    ::chmod((root_ / "tmp").c_str(), 01777);  // the filters run as lp
    const std::string r = root_.string();
    WriteBytes(root_ / "etc/cupsd.conf",
               "Listen " + Socket() +
                   "\nLogLevel info\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    WriteBytes(root_ / "etc/cups-files.conf",
               "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nCacheDir " + r +
                   "/cache\nStateDir " + r + "/state\nErrorLog " + r + "/log/error_log\nAccessLog " + r +
                   "/log/access_log\nPageLog " + r + "/log/page_log\nPrintcap " + r +
                   "/printcap\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice No\nUser lp\nGroup lp\n"
                   "SystemGroup root\n");
    WriteBytes(root_ / "etc/cups-pdf.conf",
               "Out " + r + "/out\nAnonDirName " + r + "/out\nSpool " + r + "/cups-pdf\nLog " + r + "/log\nGrp lp\n");
    const std::string start = "mount --bind '" + r + "/etc' /etc/cups && exec /usr/sbin/cupsd -f -c '" + r +
                              "/etc/cupsd.conf' -s '" + r + "/etc/cups-files.conf'";
    cupsd_ = std::make_unique<Background>(std::vector<std::string>{"unshare", "-m", "--propagation", "private", "sh",
                                                                   "-c", start},
                                          std::map<std::string, std::string>{});
    for (int wait = 0; wait < 100 && !fs::exists(Socket()); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!fs::exists(Socket()))
      return "cupsd did not start in a mount namespace of its own (unshare -m and mount --bind)";
    std::string out;
    if (RunProgram({"lpadmin", "-h", Socket(), "-p", name, "-E", "-v", "cups-pdf:/", "-P",
                    "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "-o", "PageSize=A4"},
                   root_, &out) != 0)
      return "lpadmin could not make the queue";
    return {};
  }

  std::string Socket() const { return (root_ / "cups.sock").string(); }

  // The first PDF that cups-pdf wrote, waited for up to a minute.
  std::optional<fs::path> Output() const {
    for (int wait = 0; wait < 600; ++wait) {
      for (const auto& e : fs::directory_iterator(root_ / "out"))
        if (e.path().extension() == ".pdf" && ShapeOf(e.path()).pages > 0) return e.path();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
  }

 private:
  fs::path root_;
  std::unique_ptr<Background> cupsd_;
};

TEST(DevicesPaper, AChartPrintedThroughACupsQueueArrivesAsOneA4PageHoldingTheWholeSheet) {
  if (!ToolPresent("pdfinfo") || !ToolPresent("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  const std::string missing = PrivateCups::Missing();
  if (!missing.empty()) GTEST_SKIP() << "no CUPS test: " << missing;
  TempDir dir;
  PrivateCups cups(dir.path());
  const std::string failed = cups.Start("curvador");
  if (!failed.empty()) GTEST_SKIP() << "no CUPS test: " << failed;

  E2eRun run;
  run.WriteFile("DADOS.CVD", OneChartFile());
  run.SetEnvironment("PAPERSIZE", "a4");
  E2eResult r = run.Run(PrintChart, {"--lpt1=pdf:|lp -h " + cups.Socket() + " -d curvador"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const auto arrived = cups.Output();
  ASSERT_TRUE(arrived) << "cups-pdf wrote nothing; see " << dir.path() / "log";
  const PdfShape shape = ShapeOf(*arrived);
  EXPECT_EQ(shape.pages, 1);
  EXPECT_NEAR(shape.width, A4Paper.width, 1);
  EXPECT_NEAR(shape.height, A4Paper.height, 1);
  auto box = Raster::OfPdfFile(*arrived, 1, 150).InkBox();
  ASSERT_TRUE(box);
  const Placement at = PlacementOn(A4Paper);
  const Raster::Box border = BorderOnSheet();
  ExpectBox(*box, {at.X(border.left), at.Y(border.top), at.X(border.right), at.Y(border.bottom)}, 1.0);
}

}  // namespace
}  // namespace cv::test

namespace cv::test {
namespace {

// ---- PNG pages: their resolution and their depth, read from the file's bytes --------------

struct PngFacts {
  uint32_t width = 0, height = 0;
  int bitDepth = 0, colourType = -1;
  uint32_t perMetreX = 0, perMetreY = 0;
  int unit = -1;  // of pHYs: 1 the metre
};

uint32_t BigEndian32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3]));
}

// The chunks from the signature on: IHDR's size, depth and colour type, and pHYs.
PngFacts FactsOf(const std::string& png) {
  PngFacts facts;
  if (png.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return facts;
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint32_t length = BigEndian32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const size_t data = at + 8;
    if (data + length + 4 > png.size()) break;
    if (type == "IHDR" && length >= 10) {
      facts.width = BigEndian32(png, data);
      facts.height = BigEndian32(png, data + 4);
      facts.bitDepth = static_cast<uint8_t>(png[data + 8]);
      facts.colourType = static_cast<uint8_t>(png[data + 9]);
    } else if (type == "pHYs" && length == 9) {
      facts.perMetreX = BigEndian32(png, data);
      facts.perMetreY = BigEndian32(png, data + 4);
      facts.unit = static_cast<uint8_t>(png[data + 8]);
    }
    at = data + length + 4;
  }
  return facts;
}

TEST(DevicesPngPages, APrintedPageSaysItsTwoHundredDotsPerInchAndHasNoColour) {
  E2eRun run;
  run.WriteFile("DADOS.CVD", OneChartFile());
  // A hardcopy (dots only) and a screen print (characters, drawn with grey edges).
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER><ENTER><F9><ESC><ALT-P><ESC><ESC>", {"--lpt1=page.png"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const PngFacts hardcopy = FactsOf(run.ReadFile("page.png"));
  const PngFacts screen = FactsOf(run.ReadFile("page-001.png"));
  for (const PngFacts& page : {hardcopy, screen}) {
    EXPECT_EQ(page.width, 2000u);   // 10 inches
    EXPECT_EQ(page.height, 2200u);  // 11 inches
    // 200 dots an inch are 7874 a metre.
    EXPECT_EQ(page.perMetreX, 7874u);
    EXPECT_EQ(page.perMetreY, 7874u);
    EXPECT_EQ(page.unit, 1);
    EXPECT_EQ(page.colourType, 0);  // grey
  }
  EXPECT_EQ(hardcopy.bitDepth, 1);
  EXPECT_EQ(screen.bitDepth, 8);
  // The pictures are the pages: the hardcopy's border where the PDF has it.
  const Raster picture = Raster::OfPngFile(run.dir() / "page.png", 200);
  auto box = picture.InkBox();
  ASSERT_TRUE(box);
  ExpectBox(*box, BorderOnSheet(), 0.8);
}

}  // namespace
}  // namespace cv::test
