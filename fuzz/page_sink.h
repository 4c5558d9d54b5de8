#pragma once
// A page sink for the device targets: every page is drawn, at an eighth of its size, on an image
// in memory, so that the drawing the device made of the stream runs as it would for a
// document, without the cost of writing one through cairo; a page that writes its own SVG and
// PDF writes them.
#include <cairo.h>

#include "devices/document.h"
#include "fuzz_support.h"

namespace cv::fuzz {

class DrawingSink : public PageSink {
 public:
  void AddPage(const Page& page) override {
    if (!(page.size.width > 0 && page.size.height > 0 && page.size.width < 1e5 && page.size.height < 1e5))
      Finding("a page of " + std::to_string(page.size.width) + " x " + std::to_string(page.size.height) + " points");
    constexpr double Scale = 0.125;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8,
                                                          static_cast<int>(page.size.width * Scale) + 1,
                                                          static_cast<int>(page.size.height * Scale) + 1);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, Scale, Scale);
    page.draw(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // A page that writes its own vector documents (a plot) writes them too.
    if (page.write && (page.write(DocumentFormat::Svg, 0).empty() || page.write(DocumentFormat::Pdf, 0).empty()))
      Finding("a page wrote an empty SVG or PDF");
    ++pages;
  }
  void Finish() override { finished = true; }
  int pages = 0;
  bool finished = false;
};

}  // namespace cv::fuzz
