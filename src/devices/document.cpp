// Pages drawn into PDF, PNG and SVG documents with cairo.
#include "devices/document.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/png/png_encode.h"

namespace cv {

namespace {

// The write function cairo calls with each piece of output. `closure` is the std::string that
// collects the bytes, so that string must live at least until the surface has been finished.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Cairo objects keep their first error and ignore later drawing, so one check after a run of calls
// catches a failure in any of them. The 0 stands where an errno would be, as cairo gives none.
void Check(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS) throw DeviceError(std::string(what) + ": " + cairo_status_to_string(status), 0);
}

// Paints the page white and draws it, leaving the context as it found it.
void DrawPage(cairo_t* cr, const Page& page) {
  // The first save and restore keep the white source from becoming the page's starting colour. The
  // second pair undoes the transform and clip a page sets (a sheet laid on office paper sets
  // both), which would otherwise carry over to the next page of a PDF.
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_save(cr);
  if (page.draw) page.draw(cr);
  cairo_restore(cr);
}

// A surface that is destroyed whatever happens.
struct Surface {
  cairo_surface_t* s;
  explicit Surface(cairo_surface_t* surface) : s(surface) {}
  ~Surface() { cairo_surface_destroy(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};
// Used in an inner block, so that the context is gone before its surface is finished.
struct Context {
  cairo_t* cr;
  explicit Context(cairo_surface_t* surface) : cr(cairo_create(surface)) {}
  ~Context() { cairo_destroy(cr); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
};

// `pages` must not be empty, since the first one gives the surface its starting size. `out` is
// declared before the surface because destroying an unfinished surface, as on an exception, can
// still write to it.
std::string RenderPdf(const std::vector<Page>& pages) {
  std::string out;
  Surface surface(cairo_pdf_surface_create_for_stream(AppendBytes, &out, pages.front().size.width,
                                                      pages.front().size.height));
  Check(cairo_surface_status(surface.s), "PDF");
  // PDF 1.4 keeps every object plain and the cross-reference table a table: pages can be joined.
  cairo_pdf_surface_restrict_to_version(surface.s, CAIRO_PDF_VERSION_1_4);
  cairo_pdf_surface_set_metadata(surface.s, CAIRO_PDF_METADATA_CREATOR, "Curvador");
  {
    Context cr(surface.s);
    for (const Page& page : pages) {
      // The size has to be set before anything is drawn on the page; pages of one document may
      // differ in size.
      cairo_pdf_surface_set_size(surface.s, page.size.width, page.size.height);
      DrawPage(cr.cr, page);
      cairo_show_page(cr.cr);
    }
    Check(cairo_status(cr.cr), "PDF");
  }
  // Finishing writes out the rest of the document, so `out` is complete only after this. An error
  // in that last output shows in the surface's status, hence the second check.
  cairo_surface_finish(surface.s);
  Check(cairo_surface_status(surface.s), "PDF");
  return out;
}

std::string RenderSvg(const Page& page) {
  std::string out;
  Surface surface(cairo_svg_surface_create_for_stream(AppendBytes, &out, page.size.width, page.size.height));
  Check(cairo_surface_status(surface.s), "SVG");
  cairo_svg_surface_set_document_unit(surface.s, CAIRO_SVG_UNIT_PT);
  {
    Context cr(surface.s);
    DrawPage(cr.cr, page);
    Check(cairo_status(cr.cr), "SVG");
  }
  cairo_surface_finish(surface.s);
  Check(cairo_surface_status(surface.s), "SVG");
  return out;
}

// A picture without colour as a grey PNG, 1 bit a pixel where it is only black and white: the
// rows of an RGB24 surface, or nothing when a pixel has colour.
std::optional<PngPicture> GreyPicture(cairo_surface_t* surface) {
  // Pending drawing has to reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
  bool twoLevels = true;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // The top byte of an RGB24 pixel is unused and may hold anything, so it is masked off. Then
      // 0x808080 is grey and only rules out 1 bit a pixel, while 0x808081 has colour and ends the
      // search.
      const uint32_t v = row[x] & 0xFFFFFF;
      if (v != 0 && v != 0xFFFFFF) twoLevels = false;
      if (((v >> 16) & 0xFF) != (v & 0xFF) || ((v >> 8) & 0xFF) != (v & 0xFF)) return std::nullopt;
    }
  }
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.bitDepth = twoLevels ? 1 : 8;
  const size_t rowBytes = PngRowBytes(width, picture.bitDepth);
  // Zero is black, so at 1 bit a pixel only the white pixels need to be set below.
  picture.rows.assign(rowBytes * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    uint8_t* to = &picture.rows[static_cast<size_t>(y) * rowBytes];
    for (int x = 0; x < width; ++x) {
      // The first pass found the three channels equal, so the lowest byte stands for all of them.
      // At 1 bit, pixel 10 is bit 0x20 of byte 1: 10 / 8 = 1, and 0x80 >> 2 = 0x20.
      const auto grey = static_cast<uint8_t>(row[x] & 0xFF);
      if (!twoLevels)
        to[x] = grey;
      else if (grey != 0)
        to[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));  // white
    }
  }
  return picture;
}

// A page of 612 by 792 points at 200 dots per inch becomes 1700 by 2200 pixels. The lower limit of
// 1 keeps a tiny page from rounding to a picture without pixels.
std::string RenderPng(const Page& page, double dotsPerInch) {
  const double scale = dotsPerInch / PointsPerInch;
  const int width = std::max(1, static_cast<int>(std::lround(page.size.width * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(page.size.height * scale)));
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  Check(cairo_surface_status(surface.s), "PNG");
  {
    Context cr(surface.s);
    // Lets the page draw in points whatever the resolution is.
    cairo_scale(cr.cr, scale, scale);
    DrawPage(cr.cr, page);
    Check(cairo_status(cr.cr), "PNG");
  }
  // Pictures without colour take this shorter form; one coloured pixel sends the whole page to
  // cairo's own PNG writer below.
  if (std::optional<PngPicture> grey = GreyPicture(surface.s)) {
    grey->dotsPerInch = dotsPerInch;
    grey->zlibLevel =
        6;  // as fast as level 1 on a page of a few marks on white, a third smaller; 9 takes half as long again
    std::string png = EncodePng(*grey);
    if (png.empty()) throw DeviceError("PNG: zlib failed", 0);
    return png;
  }
  std::string out;
  Check(cairo_surface_write_to_png_stream(surface.s, AppendBytes, &out), "PNG");
  return out;
}

// Only `name` is folded to lower case, and only its ASCII letters, so `ending` must be given in
// lower case.
bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    char c = name[name.size() - ending.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

}  // namespace

// A bare ".pdf" matches too, which lets a caller test a plain format word by putting a dot before
// it.
std::optional<DocumentFormat> DocumentFormatOfName(std::string_view name) {
  if (EndsWithNoCase(name, ".pdf")) return DocumentFormat::Pdf;
  if (EndsWithNoCase(name, ".png")) return DocumentFormat::Png;
  if (EndsWithNoCase(name, ".svg")) return DocumentFormat::Svg;
  return std::nullopt;
}

std::string RenderDocument(const std::vector<Page>& pages, DocumentFormat format, double pngDotsPerInch) {
  if (pages.empty()) throw DeviceError("a document without pages", 0);
  // A page's own writer makes a document of that page alone, so it is passed over when several
  // pages go into one PDF; those are all drawn with cairo.
  if ((pages.size() == 1 || format != DocumentFormat::Pdf) && pages.front().write)
    return pages.front().write(format, pngDotsPerInch);
  switch (format) {
    case DocumentFormat::Pdf: return RenderPdf(pages);
    case DocumentFormat::Svg: return RenderSvg(pages.front());
    case DocumentFormat::Png: return RenderPng(pages.front(), pngDotsPerInch);
  }
  return {};
}

DocumentWriter::DocumentWriter(std::unique_ptr<DocumentSink> sink, DocumentOptions options)
    : sink_(std::move(sink)), options_(options) {}

// Finish is not called here: a caller that wants the last document closed through the sink calls
// it first.
DocumentWriter::~DocumentWriter() = default;

void DocumentWriter::AddPage(const Page& page) {
  if (options_.format == DocumentFormat::Pdf && !options_.pagePerDocument) {
    // Each page is first made a complete PDF of one page, which the joiner then adds to the
    // earlier ones.
    const std::string pdf = RenderDocument({page}, DocumentFormat::Pdf, options_.pngDotsPerInch);
    if (joiner_.AddPage(pdf)) {
      try {
        // For the first page the bytes taken are the whole document; after that they are only what
        // was added at its end.
        if (joiner_.pages() == 1)
          sink_->Update(joiner_.TakeAppended());
        else
          sink_->Append(joiner_.TakeAppended());
      } catch (const DeviceError&) {
        // The document stays as it was without this page; a page after it begins another.
        joiner_ = PdfJoiner();
        // Joiner and sink are reset together. If the joiner kept its pages, the next page would
        // reach the sink as an Append to a document that is no longer open.
        sink_->Close();
        throw;
      }
    } else {
      // A PDF the joiner does not take is a document of its own; the next page begins another.
      Finish();
      // Finish has closed any document being joined, so this Update begins a new one instead of
      // replacing it.
      sink_->Update(pdf);
      sink_->Close();
    }
  } else {
    sink_->Update(RenderDocument({page}, options_.format, options_.pngDotsPerInch));
    sink_->Close();
  }
  // A page that threw on the way is not counted.
  ++pagesWritten_;
}

void DocumentWriter::Finish() {
  // No joined pages means that nothing is open in the sink: the other paths of AddPage close their
  // documents themselves. This also makes a second Finish harmless.
  if (joiner_.pages() == 0) return;
  joiner_ = PdfJoiner();
  sink_->Close();
}

}  // namespace cv
