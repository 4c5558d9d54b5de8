// Documents of the virtual devices: the naming rule that never overwrites, PDF pages that are on
// disk complete as soon as the device finished them, and PNG and SVG pages as files of their own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devices/document.h"
#include "devices/document_files.h"
#include "devices/pdf_join.h"
#include "devices/printer.h"
#include "support/raster.h"
#include "support/small_fs.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

// A small page: a black half-inch square `left` points from the left edge, 1 inch from the top.
Page Square(double width = 300, double height = 200, double left = 72) {
  // The drawing runs after this function has returned, so `left` is captured by value; a reference
  // would dangle. The square spans left to left + 36 across and 72 to 108 down, which puts its
  // centre at (left + 18, 90), the point the raster checks below probe.
  return Page{{width, height}, [left](cairo_t* cr) {
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_rectangle(cr, left, 72, 36, 36);
                cairo_fill(cr);
              }};
}

// Comparing the whole set of names, not just looking for one file, also catches a stray or
// temporary file.
std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// `i` is the number of the attempt, counted from 0.
struct NameCase {
  std::string name;
  int i;
  std::string expected;
};

// A plain name is tried as it stands first, then with -001, -002 and so on before its last
// extension; a dot in a folder's name does not count as one. A name with a %d pattern has a number
// from the start, i + 1, so attempt 9 gives plot-010. A doubled %% becomes one % and does not make
// the name numbered.
TEST(DevicesDocuments, NamesAreTriedInTheOrderOfTheRule) {
  const std::vector<NameCase> cases = {
      {"out.pdf", 0, "out.pdf"},
      {"out.pdf", 1, "out-001.pdf"},
      {"out.pdf", 2, "out-002.pdf"},
      {"out.pdf", 1000, "out-1000.pdf"},
      {"a.b/out", 1, "a.b/out-001"},
      {"x.tar.gz", 1, "x.tar-001.gz"},
      {"plot-%03d.svg", 0, "plot-001.svg"},
      {"plot-%03d.svg", 9, "plot-010.svg"},
      {"p%d.png", 11, "p12.png"},
      {"100%%-%02d.pdf", 0, "100%-01.pdf"},
      {"a%%b.pdf", 0, "a%b.pdf"},
      {"a%%b.pdf", 1, "a%b-001.pdf"},
      {"dir/%d/x.pdf", 1, "dir/2/x.pdf"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(DocumentNames(c.name).Candidate(c.i), c.expected) << c.name << " " << c.i;
  EXPECT_TRUE(DocumentNames("p-%03d.png").numbered());
  EXPECT_FALSE(DocumentNames("p-%%03d.png").numbered());
  EXPECT_EQ(DocumentNames("a/b/c.pdf").Folder(), "a/b");
  EXPECT_EQ(DocumentNames("c.pdf").Folder(), ".");

  // Refused are an empty name, a conversion other than %d, two numbers, a lone %, a width of zero,
  // a width without its leading zero, and a name that ends in a folder.
  for (const char* bad : {"", "a%s.pdf", "%d%d.pdf", "a%", "%00d.pdf", "%5d.pdf", "%05x.pdf", "dir/"})
    EXPECT_TRUE(DocumentNames::Problem(bad).has_value()) << bad;
  for (const char* good : {"a%%.pdf", "%d", "x%09d.png", "plain.svg"})
    EXPECT_FALSE(DocumentNames::Problem(good).has_value()) << good;
  EXPECT_THROW(DocumentNames("a%s"), std::invalid_argument);
  // The name itself is well formed; it is the ending, which selects the document format, that is
  // refused.
  EXPECT_THROW(OpenDocumentFiles("out.txt"), std::invalid_argument);
}

TEST(DevicesDocuments, AnExistingFileIsNeverOverwritten) {
  TempDir dir;
  WriteBytes(dir.path() / "out.pdf", "first run");
  WriteBytes(dir.path() / "out-001.pdf", "second run");
  WriteBytes(dir.path() / "p-01.png", "old page");
  // Each round opens a new writer on the same name. The first finds out.pdf and out-001.pdf taken
  // and gets 002; the second finds that one taken too and gets 003.
  for (const char* expected : {"out-002.pdf", "out-003.pdf"}) {
    std::unique_ptr<DocumentWriter> writer = OpenDocumentFiles((dir.path() / "out.pdf").string());
    writer->AddPage(Square());
    writer->Finish();
    // The cast is unchecked: it relies on OpenDocumentFiles having given the writer a
    // FileDocumentSink. The list belongs to the sink, so the reference must not outlive `writer`.
    auto& files = static_cast<FileDocumentSink&>(writer->sink()).files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0]).filename(), expected);
  }
  // With PNG each page is a file, so the two pages look for a free number separately: 01 is taken,
  // and they get 02 and 03.
  std::unique_ptr<DocumentWriter> pages = OpenDocumentFiles((dir.path() / "p-%02d.png").string());
  pages->AddPage(Square());
  pages->AddPage(Square());
  pages->Finish();
  EXPECT_EQ(ReadBytes(dir.path() / "out.pdf"), "first run");
  EXPECT_EQ(ReadBytes(dir.path() / "out-001.pdf"), "second run");
  EXPECT_EQ(ReadBytes(dir.path() / "p-01.png"), "old page");
  EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"out.pdf", "out-001.pdf", "out-002.pdf", "out-003.pdf",
                                                        "p-01.png", "p-02.png", "p-03.png"}));
  // A raw file is taken the same way, by creating it.
  NewFile raw = CreateFreeFile(DocumentNames((dir.path() / "out.pdf").string()));
  // Names up to 003 are in use by now. The file comes back as an open descriptor, which the caller
  // has to close.
  EXPECT_EQ(fs::path(raw.name).filename(), "out-004.pdf");
  ::close(raw.fd);
}

TEST(DevicesDocuments, TwoWritersOnOneNameTakeTwoFiles) {
  TempDir dir;
  const std::string name = (dir.path() / "x.pdf").string();
  // Both sinks exist before either one updates, and their updates are interleaved. Each must keep
  // the file it took: a sink that chose its name anew on every update would leave more than two
  // files, and one that merely checked for the name beforehand could share x.pdf with the other.
  FileDocumentSink a{DocumentNames(name)}, b{DocumentNames(name)};
  a.Update("a1");
  b.Update("b1");
  a.Update("a2");
  b.Update("b2");
  EXPECT_EQ(ReadBytes(dir.path() / "x.pdf"), "a2");
  EXPECT_EQ(ReadBytes(dir.path() / "x-001.pdf"), "b2");
  EXPECT_EQ(FilesIn(dir.path()).size(), 2u);
}

TEST(DevicesDocuments, AMultiPagePdfIsCompleteOnDiskAfterEveryPage) {
  if (!ToolPresent("pdfinfo") || !ToolPresent("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  TempDir dir;
  std::unique_ptr<DocumentWriter> writer = OpenDocumentFiles((dir.path() / "out.pdf").string());
  // Page k is 300 + 100k points wide with its square 72k points from the left.
  for (int page = 1; page <= 4; ++page) {
    // The file is inspected right after AddPage, before Finish, so completeness cannot depend on
    // the closing step.
    writer->AddPage(Square(300 + 100 * page, 200, 72 * page));
    EXPECT_EQ(PdfPageCount(dir.path() / "out.pdf"), page);
    EXPECT_EQ(FilesIn(dir.path()), std::set<std::string>{"out.pdf"});  // no temporary left behind
  }
  writer->Finish();
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    const Raster r = Raster::OfPdfFile(dir.path() / "out.pdf", page, 72);
    EXPECT_EQ(r.width(), 300 + 100 * page);
    // At 72 dots per inch a pixel is a point, so the squares' centres lie at x = 90, 162, 234 and
    // 306, all within even the narrowest page of 400. Ink at exactly the page's own position shows
    // that pages were neither swapped nor drawn over each other.
    for (int square = 1; square <= 4; ++square) EXPECT_EQ(r.InkAt(72 * square + 18, 90), square == page) << square;
  }
  // After the end of the document the next page begins another one.
  writer->AddPage(Square());
  // The same writer is used again after Finish. Since out.pdf now exists, the naming rule leads it
  // to out-001.pdf, and the four pages stay untouched.
  writer->Finish();
  EXPECT_EQ(PdfPageCount(dir.path() / "out.pdf"), 4);
  EXPECT_EQ(PdfPageCount(dir.path() / "out-001.pdf"), 1);
}

TEST(DevicesDocuments, TheJoinerTakesOnlyOnePagePdfsOfCairosShape) {
  PdfJoiner joiner;
  EXPECT_TRUE(joiner.AddPage(RenderDocument({Square()}, DocumentFormat::Pdf, 0)));
  EXPECT_FALSE(joiner.TakeAppended().empty());  // the first page is the document
  // The four refusals are plain text, a startxref that points far beyond the end, a document of
  // two pages, and a page cut off after 400 bytes, which loses the cross-reference data at its
  // end.
  for (const std::string& other : {std::string("not a PDF"), std::string("%PDF-1.4\nstartxref\n999999\n%%EOF"),
                                   RenderDocument({Square(), Square()}, DocumentFormat::Pdf, 0),
                                   RenderDocument({Square()}, DocumentFormat::Pdf, 0).substr(0, 400)})
    EXPECT_FALSE(joiner.AddPage(other));
  EXPECT_EQ(joiner.pages(), 1);
  // TakeAppended hands over the bytes added since the previous call. The first page's were taken
  // above, so an empty result means that none of the refused inputs left a partial addition.
  EXPECT_EQ(joiner.TakeAppended(), "");  // the document is as it was
  EXPECT_TRUE(joiner.AddPage(RenderDocument({Square(500, 200)}, DocumentFormat::Pdf, 0)));
  EXPECT_EQ(joiner.pages(), 2);
}

TEST(DevicesDocuments, TheJoinedDocumentHasEveryPage) {
  if (!ToolPresent("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  PdfJoiner joiner;
  ASSERT_TRUE(joiner.AddPage(RenderDocument({Square()}, DocumentFormat::Pdf, 0)));
  std::string document = joiner.TakeAppended();
  ASSERT_TRUE(joiner.AddPage(RenderDocument({Square(500, 200)}, DocumentFormat::Pdf, 0)));
  // The pieces make a valid file only when joined in the order they were taken, with none left
  // out, because the later piece refers to objects in the earlier one.
  document += joiner.TakeAppended();
  TempDir dir;
  WriteBytes(dir.path() / "joined.pdf", document);
  EXPECT_EQ(PdfPageCount(dir.path() / "joined.pdf"), 2);
}

TEST(DevicesDocuments, APdfGrowsByAppendingEachPageAndIsCompleteAfterEveryPage) {
  if (!ToolPresent("pdfinfo") || !ToolPresent("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  TempDir dir;
  const fs::path file = dir.path() / "out.pdf";
  std::unique_ptr<DocumentWriter> writer = OpenDocumentFiles(file.string());
  // Past the 64 pages of the page tree's first node. Page k is 300 + k points wide.
  constexpr int Pages = 70;
  std::string before;
  std::vector<size_t> growth;
  for (int page = 1; page <= Pages; ++page) {
    writer->AddPage(Square(300 + page, 200, 72));
    const std::string now = ReadBytes(file);
    // The new content must begin with the entire previous content, so any change to bytes already
    // on disk fails here, even one that keeps the length.
    ASSERT_EQ(now.compare(0, before.size(), before), 0) << "page " << page << " rewrote earlier bytes";
    // growth[k] belongs to page k + 1. growth[0] holds the whole first document, so growth[1], the
    // first pure addition, is the yardstick used below.
    growth.push_back(now.size() - before.size());
    before = now;
    if (page <= 3 || (page >= 63 && page <= 66) || page == Pages) {
      EXPECT_EQ(PdfPageCount(file), page);
      EXPECT_EQ(FilesIn(dir.path()), std::set<std::string>{"out.pdf"});
    }
  }
  writer->Finish();
  // Every page adds about as much as the second did, however many came before it (and the node
  // of the page tree that lists it, of at most 64 pages): the whole file is the pages' own
  // bytes, written once.
  for (int page = 3; page <= Pages; ++page)
    EXPECT_LT(growth[static_cast<size_t>(page - 1)], growth[1] + 64 * 8) << page;
  // The slack is 100 bytes here instead of 64 * 8 = 512: a list that still carried the 64 earlier
  // pages would not fit in it.
  EXPECT_LT(growth[65], growth[1] + 100) << "page 66 opens a node of its own";
  // This bounds the total linearly in the number of pages; repeating earlier pages in every update
  // would make it grow with the square.
  EXPECT_LT(before.size(), growth[0] + static_cast<size_t>(Pages) * (growth[1] + 64 * 8));
  for (int page : {1, 64, 65, Pages}) {
    SCOPED_TRACE(page);
    const Raster r = Raster::OfPdfFile(file, page, 72);
    EXPECT_EQ(r.width(), 300 + page);
    EXPECT_TRUE(r.InkAt(90, 90));
  }
}

// A printed sheet of bit-image bands whose columns are the bytes `seed` gives.
std::string DottedSheet(unsigned seed) {
  std::string s;
  for (int band = 0; band < 8; ++band) {
    // ESC L takes the column count low byte first: 400 is 144 + 1 * 256. The 400 column bytes must
    // follow at once, or the printer would take later commands for picture data.
    s += "\x1BL";
    s += static_cast<char>(400 % 256);
    s += static_cast<char>(400 / 256);
    // Columns whose number divides by 3 + seed are left blank, so the seed changes the spacing as
    // well as the bytes. With seed 1 and band 0, column 1 gives (7 + 101) % 251 = 108, while
    // column 4 is masked to 0.
    for (int c = 0; c < 400; ++c)
      s += static_cast<char>((c * 7 + band * 13 + seed * 101) % 251 & (c % (3 + seed) ? 0xFF : 0));
    // The carriage return brings the head back to the left, and ESC J feeds 24/216 inch, the
    // height of the 8 pins at 1/72 inch, so that bands meet without a gap or an overlap.
    s += "\r\x1BJ\x18";
  }
  return s + "\f";
}

// The object numbers of the pages' pictures, as pdfimages lists them (page by page).
std::vector<std::string> PictureObjects(const fs::path& pdf) {
  std::string text;
  // A failed run gives an empty list, which the caller's check of the size turns into a test
  // failure.
  if (RunProgram({"pdfimages", "-list", fs::absolute(pdf).string()}, pdf.parent_path(), &text) != 0) return {};
  std::vector<std::string> objects;
  std::istringstream in(text);
  std::string line;
  for (int n = 0; std::getline(in, line); ++n) {
    std::istringstream fields(line);
    std::string field;
    // Each turn overwrites `field`, so what remains after eleven turns is the eleventh column. The
    // first two lines of the listing are the headings and a rule, hence n >= 2.
    for (int k = 0; k < 11 && fields >> field; ++k) {
    }
    if (n >= 2) objects.push_back(field);  // the 11th field: the object
  }
  return objects;
}

TEST(DevicesDocuments, ASheetThatRepeatsTheSheetOfAnEarlierPageSharesItsPicture) {
  if (!ToolPresent("pdfimages") || !ToolPresent("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  PageCapture sheets;
  VirtualPrinter printer(sheets);
  // Sheets 3 and 4 repeat sheet 1, one with a different sheet in between and one directly after
  // its twin, so remembering just the previous picture would not be enough.
  for (unsigned seed : {1u, 2u, 1u, 1u, 3u}) printer.Write(DottedSheet(seed));
  printer.Finish();
  ASSERT_EQ(sheets.pages.size(), 5u);

  TempDir dir;
  const fs::path file = dir.path() / "out.pdf";
  std::unique_ptr<DocumentWriter> writer = OpenDocumentFiles(file.string());
  std::vector<size_t> growth;
  size_t before = 0;
  for (size_t page = 0; page < sheets.pages.size(); ++page) {
    writer->AddPage(sheets.pages[page]);
    const size_t now = ReadBytes(file).size();
    growth.push_back(now - before);
    before = now;
    EXPECT_EQ(PdfPageCount(file), static_cast<int>(page + 1));
  }
  writer->Finish();

  // Pages 3 and 4 show the picture of page 1, which their updates do not hold again.
  const std::vector<std::string> objects = PictureObjects(file);
  // One picture per page is what lets the index stand for the page number minus one below.
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(objects[2], objects[0]);
  EXPECT_EQ(objects[3], objects[0]);
  EXPECT_NE(objects[1], objects[0]);
  EXPECT_NE(objects[4], objects[0]);
  EXPECT_NE(objects[4], objects[1]);
  // Page 2 brought a picture of its own; a page that merely refers to an earlier one must add less
  // than half as much.
  EXPECT_LT(growth[2] * 2, growth[1]);
  EXPECT_LT(growth[3] * 2, growth[1]);
  // Each page looks as its sheet does in a PDF of its own.
  for (int page = 1; page <= 5; ++page) {
    SCOPED_TRACE(page);
    const fs::path alone = dir.path() / ("alone" + std::to_string(page) + ".pdf");
    WriteBytes(alone, RenderDocument({sheets.pages[static_cast<size_t>(page - 1)]}, DocumentFormat::Pdf, 0));
    const Raster expected = Raster::OfPdfFile(alone, 1, 72);
    // Without a minimum of ink, two blank pages would count as equal.
    EXPECT_GT(expected.InkedPixels(), 500);
    EXPECT_EQ(Raster::OfPdfFile(file, page, 72).PixelsApart(expected, 0), 0);
  }
}

TEST(DevicesDocuments, APageThatDoesNotFitOnTheDiskLeavesTheDocumentAsItWas) {
  if (!ToolPresent("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  TempDir dir;
  // Declared after `dir`, so it is destroyed first, while the folder it is mounted on still
  // exists.
  SmallFilesystem small(dir.path(), 256 * 1024);
  if (!small.mounted()) GTEST_SKIP() << small.why();
  const fs::path file = dir.path() / "out.pdf";
  std::unique_ptr<DocumentWriter> writer = OpenDocumentFiles(file.string());
  writer->AddPage(Square());
  writer->AddPage(Square());
  const std::string two = ReadBytes(file);
  small.Fill();
  // A page too large for what is left: many squares.
  Page large{{300, 200}, [](cairo_t* cr) {
               // The corners step through a grid 290 wide: square 291 starts at (1, 1). They form
               // a single path, filled once, whose coordinates make the page's data large.
               for (int i = 0; i < 20000; ++i) cairo_rectangle(cr, i % 290, (i / 290) % 190, 1.5, 1.5);
               cairo_fill(cr);
             }};
  EXPECT_THROW(writer->AddPage(large), DeviceError);
  // The bytes are compared, not just the page count, so a half-written addition left at the end of
  // the file would show.
  EXPECT_EQ(ReadBytes(file), two);
  EXPECT_EQ(PdfPageCount(file), 2);
  // With room again, the next page begins a document of its own and the first one stays whole.
  fs::remove(dir.path() / "CHEIO.BIN");
  // The writer stays usable after the exception but does not go back to out.pdf; it starts a new
  // document under the next free name.
  writer->AddPage(Square());
  writer->Finish();
  EXPECT_EQ(ReadBytes(file), two);
  EXPECT_EQ(PdfPageCount(dir.path() / "out-001.pdf"), 1);
}

TEST(DevicesDocuments, PagesThePrinterFedOutAreOnDiskWhenTheProcessIsKilled) {
  if (!ToolPresent("pdfinfo") || !ToolPresent("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  TempDir dir;
  const std::string name = (dir.path() / "print.pdf").string();
  // The child must not return into the test runner, where it would run the remaining tests a
  // second time. SIGKILL also skips destructors and the flushing of buffers, so the parent finds
  // just what had already been handed to the system.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Two sheets fed out and a third one begun, then the process dies without any ending.
    std::unique_ptr<DocumentWriter> writer = OpenDocumentFiles(name);
    VirtualPrinter printer(*writer);
    // The third sheet has no form feed, so it is still inside the printer when the process dies
    // and must not appear in the file.
    printer.Write("PAGE ONE\fPAGE TWO\fPAGE THR");
    ::raise(SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  // A signal may interrupt the wait, which is then repeated; any other error leaves the loop, and
  // the check of the status follows.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(PdfPageCount(dir.path() / "print.pdf"), 2);
  std::string text;
  ASSERT_EQ(RunProgram({"pdftotext", "print.pdf", "-"}, dir.path(), &text), 0);
  EXPECT_NE(text.find("PAGE ONE"), std::string::npos) << text;
  EXPECT_NE(text.find("PAGE TWO"), std::string::npos) << text;
  EXPECT_EQ(text.find("PAGE THR"), std::string::npos) << text;
}

TEST(DevicesDocuments, PngAndSvgPagesAreAFileEach) {
  TempDir dir;
  std::unique_ptr<DocumentWriter> png = OpenDocumentFiles((dir.path() / "page.png").string(), 144);
  png->AddPage(Square());
  png->AddPage(Square(400, 300));
  png->Finish();
  const Raster first = Raster::OfPngFile(dir.path() / "page.png", 144);
  const Raster second = Raster::OfPngFile(dir.path() / "page-001.png", 144);
  // At 144 dots per inch a point is two pixels: 300 x 200 points become 600 x 400, and the second
  // page's 400 become 800. InkAt still takes points, so (90, 90) is the centre of the square and
  // (60, 60) lies outside it.
  EXPECT_EQ(first.width(), 600);
  EXPECT_EQ(first.height(), 400);
  EXPECT_EQ(second.width(), 800);
  EXPECT_TRUE(first.InkAt(90, 90));
  EXPECT_FALSE(first.InkAt(60, 60));

  std::unique_ptr<DocumentWriter> svg = OpenDocumentFiles((dir.path() / "page.svg").string());
  svg->AddPage(Square());
  svg->AddPage(Square());
  svg->Finish();
  EXPECT_TRUE(fs::exists(dir.path() / "page-001.svg"));
}

TEST(DevicesDocuments, ASvgPageDrawsItsPicture) {
  if (!ToolPresent("rsvg-convert")) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  TempDir dir;
  std::unique_ptr<DocumentWriter> svg = OpenDocumentFiles((dir.path() / "page.svg").string());
  svg->AddPage(Square());
  svg->Finish();
  const Raster drawn = Raster::OfSvgFile(dir.path() / "page.svg", 72);
  EXPECT_EQ(drawn.width(), 300);
  EXPECT_EQ(drawn.height(), 200);
  EXPECT_TRUE(drawn.InkAt(90, 90));
  // The square's right edge is at 108, so x = 120 on the same row must be blank; a page filled all
  // over would fail here.
  EXPECT_FALSE(drawn.InkAt(120, 90));
}

TEST(DevicesDocuments, AFolderThatIsNotThereIsAWriteFailure) {
  TempDir dir;
  // Opening succeeds although the folder is missing, and stands outside the try block: the failure
  // is expected from the first page, when the file has to be created.
  std::unique_ptr<DocumentWriter> writer = OpenDocumentFiles((dir.path() / "nada" / "out.pdf").string());
  try {
    writer->AddPage(Square());
    ADD_FAILURE() << "no failure";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.err, ENOENT);
    // The message must name the path, since the error number alone does not tell the user which
    // folder is missing.
    EXPECT_NE(std::string(e.what()).find("nada"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace cv::test
