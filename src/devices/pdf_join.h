#pragma once
// Single-page PDFs that cairo wrote (PDF 1.4: plain objects and one cross-reference table)
// joined into one document, so that a document of many pages grows by one page without drawing
// the earlier pages again.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

class PdfJoiner {
 public:
  // Adds the page of a one-page PDF. False, and nothing added, when the PDF is not of the shape
  // cairo writes (then the caller draws the document whole instead).
  bool AddPage(std::string_view pdf);
  // The document of every page added so far.
  std::string Document() const;
  int pages() const { return static_cast<int>(pageObjects_.size()); }

 private:
  std::string body_;             // the pages' objects, renumbered, as they follow the header
  std::vector<size_t> offsets_;  // where object FirstPageObject + i begins in body_
  std::vector<int> pageObjects_;
};

}  // namespace cv
