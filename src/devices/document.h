#pragma once
// Documents of the virtual printer and plotter: pages drawn with cairo and written as PDF, PNG
// or SVG. A device hands each page to a PageSink as soon as the page is finished; the
// DocumentWriter draws it and passes the finished document's bytes on to a DocumentSink (files,
// or whatever else the caller wants to do with them).

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "devices/pdf_join.h"
#include "platform/system/device_files.h"  // DeviceError

namespace cv {

inline constexpr double PointsPerInch = 72.0;
inline constexpr double MillimetresPerInch = 25.4;

// A page size in points (1/72 inch).
struct PageSize {
  double width = 0, height = 0;
};

enum class DocumentFormat { Pdf, Png, Svg };

// One finished page: its size and what draws it on a cairo context whose unit is the point, with
// the origin at the page's top left corner. The drawing may be called more than once (for a PDF
// page and for its copy sent to a command) and must not depend on state outside it. A page may write
// its own documents (a plot, in the plotter's units): `write` gives the bytes of a document of
// this page alone (a PNG at the dots per inch given); without it the page is drawn with cairo.
struct Page {
  PageSize size;
  std::function<void(cairo_t*)> draw;
  std::function<std::string(DocumentFormat, double dotsPerInch)> write = {};
};

// Takes the finished pages of a device; Finish ends the output (the last page was handed over).
class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void AddPage(const Page& page) = 0;
  virtual void Finish() = 0;
};

// Takes finished documents. Update hands over the complete bytes of the current document; a
// later Update replaces them. Append hands over the bytes by which the current document grew at
// its end (a PDF that grew by a page: the document is complete before and after). Close ends
// the current document: the next Update begins a new one.
class DocumentSink {
 public:
  virtual ~DocumentSink() = default;
  virtual void Update(std::string_view bytes) = 0;
  virtual void Append(std::string_view bytes) = 0;
  virtual void Close() = 0;
};

// The format that a file name's extension names (".pdf", ".png", ".svg", in any case).
std::optional<DocumentFormat> DocumentFormatOfName(std::string_view name);

struct DocumentOptions {
  DocumentFormat format = DocumentFormat::Pdf;
  // A PDF holds every page until Finish; with this set each page is a PDF of its own. PNG and SVG
  // documents always hold one page.
  bool pagePerDocument = false;
  // The resolution of PNG pages.
  double pngDotsPerInch = 200;
};

// Draws pages into documents. AddPage returns when the page is in the sink complete: each page of
// a PDF is drawn once and joined to the earlier ones, the first handed over as a whole document
// and every later one appended as an update of it, so that what the sink holds is always a
// complete document; PNG and SVG pages are one document each.
class DocumentWriter : public PageSink {
 public:
  DocumentWriter(std::unique_ptr<DocumentSink> sink, DocumentOptions options);
  ~DocumentWriter() override;
  void AddPage(const Page& page) override;
  void Finish() override;
  int pagesWritten() const { return pagesWritten_; }
  DocumentSink& sink() { return *sink_; }

 private:
  std::unique_ptr<DocumentSink> sink_;
  DocumentOptions options_;
  PdfJoiner joiner_;  // the PDF being written
  int pagesWritten_ = 0;
};

// The bytes of a document of `pages` in `format` (a PNG or SVG takes the first page only).
std::string RenderDocument(const std::vector<Page>& pages, DocumentFormat format, double pngDotsPerInch);

}  // namespace cv
