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
    EXPECT_EQ(width, "3600");  // 10 inches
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
