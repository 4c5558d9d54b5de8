#pragma once
// Document files that never overwrite an existing file (the naming rule: platform/device_files.h),
// and that appear only when complete.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/document.h"
#include "platform/device_files.h"

namespace cv {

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
