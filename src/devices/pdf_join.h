#pragma once
// A PDF that grows by a page at a time: the page of each one-page PDF that cairo wrote (PDF 1.4:
// plain objects and one cross-reference table) is taken with its objects renumbered, and the
// document grows by appending. The first page gives a whole document; every later page an
// incremental update behind it (its objects, the changed nodes of the page tree, a
// cross-reference section and a trailer pointing at the one before), so that the bytes are a
// complete PDF after every page and no byte is written twice. The page tree is two levels deep
// (nodes of at most 64 pages), so that an update stays small however many pages came before. A
// sheet's picture that one of the last pages has already is not written again: the page refers to
// that page's picture.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

class PdfJoiner {
 public:
  // Takes the page of a one-page PDF. False, and nothing taken, when the PDF is not of the shape
  // cairo writes.
  bool AddPage(std::string_view pdf);
  // The bytes that follow those taken before: after the first page the whole document, after
  // each later one its update.
  std::string TakeAppended();
  int pages() const { return pages_; }

 private:
  // The document's object holding a group 4 picture of these bytes, or 0.
  long KnownPicture(const std::string& picture) const;
  void RememberPicture(std::string picture, long number);

  std::string pending_;      // bytes not yet taken
  size_t length_ = 0;        // the document's length: what was taken and pending_
  size_t lastXref_ = 0;      // where the last cross-reference section begins
  long nextObject_ = 4;      // after the page tree's root, the catalogue and the information
  std::vector<long> nodes_;  // the page tree's nodes under its root
  std::vector<long> kids_;   // the pages of the last node
  int pages_ = 0;
  // The pictures of the last pages (their dictionaries behind the length, and data) and their objects.
  std::deque<std::pair<std::string, long>> pictures_;
  size_t picturesBytes_ = 0;
};

}  // namespace cv
