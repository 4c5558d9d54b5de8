// A printed sheet in a PDF is one 1-bit image of the whole sheet, coded in CCITT group 4: the
// image a PDF reader decodes (poppler's pdfimages) holds, pixel for pixel, the dots that the page
// draws on any other surface; a screen print's characters stay text beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "devices/document.h"
#include "devices/printer.h"
#include "support/raster.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

// The picture's pixels: 1/360 inch across, 1/216 inch down, from the sheet's top left corner.
constexpr double PixelWidth = PointsPerInch / 360, PixelHeight = PointsPerInch / 216;

// The lines of `pdfimages -list` after its two heading lines.
std::vector<std::string> ImagesOf(const fs::path& pdf) {
  std::string text;
  if (RunProgram({"pdfimages", "-list", fs::absolute(pdf).string()}, pdf.parent_path(), &text) != 0) return {};
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  for (int n = 0; std::getline(in, line); ++n)
    if (n >= 2) lines.push_back(line);
  return lines;
}

// Random bit images at every density the hardcopy and the tests use, over an inch and a half.
std::string RandomDots(unsigned seed) {
  std::mt19937 random(seed);
  std::string s;
  for (int band = 0; band < 6; ++band) {
    const char command = "KLZ^"[band % 4];
    const int columns = 90 + band * 7;
    s += "\x1B" + std::string(1, command);
    if (command == '^') s += '\x01';
    s += static_cast<char>(columns % 256);
    s += static_cast<char>(columns / 256);
    for (int c = 0; c < columns * (command == '^' ? 2 : 1); ++c) s += static_cast<char>(random() & random() & 0xFF);
    s += "\r\x1BJ" + std::string(1, static_cast<char>(13 + band));
  }
  return s + "\f";
}

TEST(DevicesSheetImage, APrintedSheetIsOneGroup4ImageThatDecodesToTheDotsTheSheetDraws) {
  if (!ToolPresent("pdfimages")) GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
  for (unsigned seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    PageCapture pages;
    VirtualPrinter printer(pages);
    printer.Write(RandomDots(seed));
    printer.Finish();
    ASSERT_EQ(pages.pages.size(), 1u);
    TempDir dir;
    WriteBytes(dir.path() / "sheet.pdf", RenderDocument(pages.pages, DocumentFormat::Pdf, 0));

    // page num type width height color comp bpc enc ...
    const std::vector<std::string> images = ImagesOf(dir.path() / "sheet.pdf");
    ASSERT_EQ(images.size(), 1u);
    std::istringstream fields(images[0]);
    std::string page, num, type, width, height, colour, components, bits, coding;
    fields >> page >> num >> type >> width >> height >> colour >> components >> bits >> coding;
    EXPECT_EQ(type, "stencil");
    EXPECT_EQ(width, "3600");   // 10 inches
    EXPECT_EQ(height, "2376");  // 11 inches
    EXPECT_EQ(bits, "1");
    EXPECT_EQ(coding, "ccitt");

    // Decoded by poppler, the image is what cairo draws of the page, sampled at every pixel's
    // centre over the printed inch and a half.
    ASSERT_EQ(RunProgram({"pdfimages", "-png", "sheet.pdf", "image"}, dir.path()), 0);
    const Raster decoded = Raster::OfPngFile(dir.path() / "image-000.png", PointsPerInch);
    ASSERT_EQ(decoded.width(), 3600);
    const double left = 24, top = 24, right = 24 + 1.5 * 72, bottom = 24 + 1.1 * 72;
    const Raster drawn = Raster::OfPageWindow(pages.pages[0], 720, left, top, right - left, bottom - top);
    int inked = 0, differ = 0;
    for (int y = static_cast<int>(top / PixelHeight); (y + 1) * PixelHeight <= bottom; ++y)
      for (int x = static_cast<int>(left / PixelWidth); (x + 1) * PixelWidth <= right; ++x) {
        const bool ink = drawn.InkAt((x + 0.5) * PixelWidth, (y + 0.5) * PixelHeight);
        inked += ink;
        differ += ink != decoded.InkAt(x + 0.5, y + 0.5);
      }
    EXPECT_GT(inked, 2000);
    EXPECT_EQ(differ, 0);
  }
}

// A sheet of dots alone writes its own PDF; it shows what cairo's PDF of the same drawing shows,
// pixel for pixel, on sheets of 11 inches and of some lines.
TEST(DevicesSheetImage, ASheetOfDotsWritesThePdfPageThatCairoWouldDraw) {
  if (!ToolPresent("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  const std::string lengths[] = {"",
                                 "\x1B"
                                 "C\x07",
                                 "\x1B"
                                 "C\x0C"};  // 11 inches; 7 and 12 lines
  for (unsigned seed : {3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    PageCapture pages;
    VirtualPrinter printer(pages);
    printer.Write(lengths[seed % 3] + "\f" + RandomDots(seed));
    printer.Finish();
    ASSERT_FALSE(pages.pages.empty());
    const Page& own = pages.pages[0];
    ASSERT_TRUE(own.write);
    TempDir dir;
    WriteBytes(dir.path() / "own.pdf", RenderDocument({own}, DocumentFormat::Pdf, 0));
    WriteBytes(dir.path() / "cairo.pdf", RenderDocument({Page{own.size, own.draw}}, DocumentFormat::Pdf, 0));
    for (double dpi : {72.0, 200.0}) {
      const Raster expected = Raster::OfPdfFile(dir.path() / "cairo.pdf", 1, dpi);
      EXPECT_GT(expected.InkedPixels(), 100);
      EXPECT_EQ(Raster::OfPdfFile(dir.path() / "own.pdf", 1, dpi).PixelsApart(expected, 0), 0) << dpi;
    }
  }
}

TEST(DevicesSheetImage, AScreenPrintIsTextWithoutAnImage) {
  if (!ToolPresent("pdfimages")) GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
  PageCapture pages;
  VirtualPrinter printer(pages);
  printer.Write("CURVADOR - Opcoes do Grafico\r\n\f");
  printer.Finish();
  ASSERT_EQ(pages.pages.size(), 1u);
  TempDir dir;
  WriteBytes(dir.path() / "screen.pdf", RenderDocument(pages.pages, DocumentFormat::Pdf, 0));
  EXPECT_TRUE(ImagesOf(dir.path() / "screen.pdf").empty());
}

}  // namespace
}  // namespace cv::test

#ifdef CURVADOR_HAVE_LIBTIFF
#include <tiffio.h>

#include <cstring>

#include "devices/bilevel.h"

namespace cv::test {
namespace {

// libtiff's group 4 coder on the same picture: the strip of a TIFF written in memory.
struct TiffInMemory {
  std::string bytes;
  size_t at = 0;
};
tmsize_t ReadNothing(thandle_t, void*, tmsize_t) { return 0; }
tmsize_t WriteTiff(thandle_t h, void* data, tmsize_t size) {
  auto* f = static_cast<TiffInMemory*>(h);
  if (f->at + static_cast<size_t>(size) > f->bytes.size()) f->bytes.resize(f->at + static_cast<size_t>(size));
  std::memcpy(f->bytes.data() + f->at, data, static_cast<size_t>(size));
  f->at += static_cast<size_t>(size);
  return size;
}
toff_t SeekTiff(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<TiffInMemory*>(h);
  f->at = (whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->bytes.size() : 0) + static_cast<size_t>(offset);
  return f->at;
}
int CloseTiff(thandle_t) { return 0; }
toff_t SizeOfTiff(thandle_t h) { return static_cast<TiffInMemory*>(h)->bytes.size(); }
int MapNothing(thandle_t, void**, toff_t*) { return 0; }
void UnmapNothing(thandle_t, void*, toff_t) {}

std::string LibtiffGroup4(const Bilevel& picture) {
  TiffInMemory file;
  TIFF* tiff = TIFFClientOpen("picture", "wm", &file, ReadNothing, WriteTiff, SeekTiff, CloseTiff, SizeOfTiff,
                              MapNothing, UnmapNothing);
  if (tiff == nullptr) return {};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(picture.width()));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(picture.height()));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(picture.height()));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  std::string code;
  uint64_t* offsets = nullptr;
  uint64_t* counts = nullptr;
  if (TIFFWriteEncodedStrip(tiff, 0, const_cast<uint8_t*>(picture.row(0)),
                            static_cast<tmsize_t>(picture.rowBytes() * static_cast<size_t>(picture.height()))) >= 0 &&
      TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) && TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts))
    code = file.bytes.substr(offsets[0], counts[0]);
  TIFFClose(tiff);
  return code;
}

TEST(DevicesGroup4, TheCoderWritesTheBytesOfLibtiffsCoder) {
  // Runs of every length up to a whole row, black and white, at every start; then rows of
  // random dots, lines and blocks, one under the other so that every mode is used.
  for (int width : {1, 7, 64, 65, 3600}) {
    SCOPED_TRACE(width);
    Bilevel runs(width, 2 * width + 2);
    for (int y = 0; y < width; ++y) runs.Span(2 * y, y % 5, y);              // black from y % 5 to y
    for (int y = 0; y < width; ++y) runs.Span(2 * y + 1, 0, width - 2 - y);  // black up to a white run
    EXPECT_EQ(EncodeGroup4(runs), LibtiffGroup4(runs));
  }
  std::mt19937 random(7);
  for (int picture = 0; picture < 20; ++picture) {
    SCOPED_TRACE(picture);
    const int width = 1 + static_cast<int>(random() % 3600), height = 1 + static_cast<int>(random() % 300);
    Bilevel bits(width, height);
    for (int n = 0, spans = static_cast<int>(random() % 5000); n < spans; ++n) {
      const int y = static_cast<int>(random() % static_cast<unsigned>(height));
      const int x = static_cast<int>(random() % static_cast<unsigned>(width));
      const int length = random() % 4 == 0 ? static_cast<int>(random() % 3000) : static_cast<int>(random() % 8);
      for (int row = y; row < std::min(height, y + static_cast<int>(random() % 6)); ++row)
        bits.Span(row, x + static_cast<int>(random() % 3), x + length);
    }
    EXPECT_EQ(EncodeGroup4(bits), LibtiffGroup4(bits));
  }
}

// Rows that repeat the row above, as a sheet's dots do (blank paper, pins' rows, solid bands),
// black to the edges or not.
TEST(DevicesGroup4, RowsLikeTheRowAboveAreCodedAsLibtiffCodesThem) {
  std::mt19937 random(11);
  for (int picture = 0; picture < 20; ++picture) {
    SCOPED_TRACE(picture);
    const int width = 1 + static_cast<int>(random() % 3600), height = 1 + static_cast<int>(random() % 200);
    Bilevel bits(width, height);
    for (int y = 0; y < height;) {
      const int repeats = 1 + static_cast<int>(random() % 5);
      const int spans = static_cast<int>(random() % 40);
      std::vector<std::pair<int, int>> row;
      for (int n = 0; n < spans; ++n) {
        const int x = static_cast<int>(random() % static_cast<unsigned>(width + 4)) - 2;
        row.push_back({x, x + static_cast<int>(random() % (random() % 8 == 0 ? 4000 : 12))});
      }
      for (int k = 0; k < repeats && y < height; ++k, ++y)
        for (const auto& [x0, x1] : row) bits.Span(y, x0, x1);
    }
    EXPECT_EQ(EncodeGroup4(bits), LibtiffGroup4(bits));
  }
}

}  // namespace
}  // namespace cv::test
#endif
