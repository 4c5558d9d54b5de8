#pragma once
// Document files that never overwrite an existing file (the naming rule: platform/system/device_files.h),
// and that appear only when complete.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/document.h"
#include "platform/system/device_files.h"

namespace cv {

// Writes each document into a file beside the final name and moves it there whole, so that a
// document file is always complete: the first Update of a document takes a free name, later ones
// replace that same file. Append adds to the end of the file with one write, which a failure
// takes back (the file is cut to its length before), so that the file holds the document before
// or after, never a part of the bytes. Each page is put on disk (fsync) as it is written, or,
// without `syncEveryPage` (a conversion of a whole file), each document when it is closed.
class FileDocumentSink : public DocumentSink {
 public:
  explicit FileDocumentSink(DocumentNames names, bool syncEveryPage = true);
  ~FileDocumentSink() override;
  FileDocumentSink(const FileDocumentSink&) = delete;
  FileDocumentSink& operator=(const FileDocumentSink&) = delete;
  void Update(std::string_view bytes) override;
  void Append(std::string_view bytes) override;
  void Close() override;
  // Every document file written, in order.
  const std::vector<std::string>& files() const { return files_; }

 private:
  // A new file beside the final name holding `bytes`, open; its name goes to `name`.
  int WriteTemporary(std::string_view bytes, std::string& name);

  DocumentNames names_;
  std::string current_;  // the file of the open document, empty between documents
  int fd_ = -1;          // that file, open
  size_t length_ = 0;    // its length
  std::vector<std::string> files_;
  int temporaries_ = 0;
  bool syncEveryPage_;
};

// Files named after `name` in the format its extension names: PDF pages go into one document,
// or one each when the name has a number field; PNG and SVG pages are one file each.
// std::invalid_argument when the name has a Problem or no known extension.
std::unique_ptr<DocumentWriter> OpenDocumentFiles(const std::string& name, double pngDotsPerInch = 200,
                                                  bool syncEveryPage = true);

}  // namespace cv
