#pragma once
// Document files that never overwrite an existing file.
//
// A name without a number field ("out.pdf") is used as it stands when no file has it; otherwise,
// and for every later document, the first free name of "out-001.pdf", "out-002.pdf", ... is
// taken (the number goes before the last extension, three digits or more). A name with a
// number field ("plot-%03d.svg", "%d" or "%0Nd"; "%%" is a percent sign) gives each document
// the first free number counting from 1. A name is taken only by creating the file, so that two
// runs writing beside each other never share one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/document.h"

namespace cv {

class DocumentNames {
 public:
  // Why `name` cannot name documents (a stray "%", more than one number field, nothing at all),
  // or nothing when it can.
  static std::optional<std::string> Problem(std::string_view name);
  // `name` must have no Problem (std::invalid_argument otherwise).
  explicit DocumentNames(std::string name);

  // Whether the name has a number field: then every document has a number.
  bool numbered() const { return field_ != std::string::npos; }
  // The names in the order they are tried, from i = 0.
  std::string Candidate(int i) const;
  // The folder the documents go into ("." for a bare file name).
  std::string Folder() const;

  static constexpr int MaxCandidates = 1000000;

 private:
  std::string name_;                  // "%%" turned into "%", the field taken out
  size_t field_ = std::string::npos;  // where the number goes
  int width_ = 0;                     // digits, padded with zeros
};

// Moves the complete file `temporary` to the first free name and returns that name. The move
// never replaces a file; DeviceError when no name is free or the move fails.
std::string MoveToFreeName(const std::string& temporary, const DocumentNames& names);

// Creates the first free name, empty, for a stream written bit by bit (a raw printout or plot).
struct NewFile {
  int fd = -1;
  std::string name;
};
NewFile CreateFreeFile(const DocumentNames& names);

// Writes each document into a file beside the final name and moves it there whole, so that a
// document file is always complete: the first Update of a document takes a free name, later ones
// replace that same file.
class FileDocumentSink : public DocumentSink {
 public:
  explicit FileDocumentSink(DocumentNames names);
  void Update(std::string_view bytes) override;
  void Close() override;
  // Every document file written, in order.
  const std::vector<std::string>& files() const { return files_; }

 private:
  std::string WriteTemporary(std::string_view bytes);

  DocumentNames names_;
  std::string current_;  // the file of the open document, empty between documents
  std::vector<std::string> files_;
  int temporaries_ = 0;
};

// Files named after `name` in the format its extension names: PDF pages go into one document,
// or one each when the name has a number field; PNG and SVG pages are one file each.
// std::invalid_argument when the name has a Problem or no known extension.
std::unique_ptr<DocumentWriter> OpenDocumentFiles(const std::string& name, double pngDotsPerInch = 200);

}  // namespace cv
