#pragma once
// Pictures of the virtual devices' pages for tests: a page drawn on a cairo image surface, or a
// document file turned into pixels by cairo (PNG), pdftoppm (PDF) or rsvg-convert (SVG), and
// looked at by page coordinates in points.
//
//   Raster r = Raster::OfPage(page, 300);
//   EXPECT_TRUE(r.InkAt(72, 72));              // one inch from the left and the top

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/document.h"

namespace cv::test {

struct Rgb {
  int r = 255, g = 255, b = 255;
};

class Raster {
 public:
  // The page drawn at `dpi`; with a window (in points) only that part of the page, so that a
  // small part can be drawn finely.
  static Raster OfPage(const Page& page, double dpi);
  static Raster OfPageWindow(const Page& page, double dpi, double left, double top, double width, double height);
  // A PNG file or bytes read by cairo, taken as `dpi` dots per inch.
  static Raster OfPngBytes(const std::string& bytes, double dpi);
  static Raster OfPngFile(const std::filesystem::path& file, double dpi);
  // Page `page` (from 1) of a PDF through pdftoppm, an SVG through rsvg-convert, at `dpi`.
  static Raster OfPdfFile(const std::filesystem::path& file, int page, double dpi);
  static Raster OfSvgFile(const std::filesystem::path& file, double dpi);

  int width() const { return width_; }
  int height() const { return height_; }
  double dpi() const { return dpi_; }
  // The colour at page coordinates (points); white outside the picture.
  Rgb At(double x, double y) const;
  // Something darker than light grey there.
  bool InkAt(double x, double y) const;
  // The smallest rectangle (points, pixel edges) that holds every pixel with ink.
  struct Box {
    double left, top, right, bottom;
  };
  std::optional<Box> InkBox() const;
  // The share of the samples along the line from a to b (points) that have ink.
  double InkShare(double x1, double y1, double x2, double y2, int samples) const;
  // Whether any pixel of the rectangle (points) has ink.
  bool AnyInk(double left, double top, double right, double bottom) const;
  // The pixels of an image of the same size (a pixel more or less either way: a page's size in
  // pixels may be rounded up or to the nearest) that no pixel of this one matches, at its place or
  // next to it, within `tolerance` in each channel (0 to 255), counted both ways: two drawings
  // of the same strokes differ only where antialiasing or a half pixel moved an edge.
  int PixelsApart(const Raster& other, int tolerance) const;
  // Pixels darker than light grey.
  int InkedPixels() const;

 private:
  friend class RasterAccess;
  int width_ = 0, height_ = 0;
  double dpi_ = 72, left_ = 0, top_ = 0;
  std::vector<uint32_t> pixels_;  // cairo RGB24 / ARGB32 words over white
};

// Whether a program is on the PATH (the PDF and SVG checks need pdftoppm, pdftotext,
// rsvg-convert).
bool ToolPresent(const std::string& name);

// Runs a program with arguments in `dir`; its standard output goes to `out` when given.
int RunProgram(const std::vector<std::string>& args, const std::filesystem::path& dir, std::string* out = nullptr);

// The number of pages pdfinfo reports, or nothing when it does not take the file for a PDF.
std::optional<int> PdfPageCount(const std::filesystem::path& file);

// A PageSink that keeps the pages.
class PageCapture : public PageSink {
 public:
  std::vector<Page> pages;
  bool finished = false;
  void AddPage(const Page& page) override { pages.push_back(page); }
  void Finish() override { finished = true; }
};

// The pages a virtual device (printer or plotter) makes of a whole stream.
template <typename Device, typename Options>
std::vector<Page> PagesOf(std::string_view stream, Options options) {
  PageCapture pages;
  Device device(pages, options);
  device.Write(stream);
  device.Finish();
  if (!pages.finished) throw std::logic_error("the device did not finish its pages");
  return pages.pages;
}

// A DocumentSink that keeps every document's last bytes.
class DocumentCapture : public DocumentSink {
 public:
  std::vector<std::string> documents;
  int updates = 0;
  void Update(std::string_view bytes) override;
  void Append(std::string_view bytes) override;
  void Close() override { open_ = false; }

 private:
  bool open_ = false;
};

}  // namespace cv::test
