// Document files that never overwrite: free names, and files that appear only when complete.
#include "devices/document_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace cv {

namespace {

// Puts the folder's entries (a new or renamed document) on disk.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileDocumentSink::FileDocumentSink(DocumentNames names) : names_(std::move(names)) {}

std::string FileDocumentSink::WriteTemporary(std::string_view bytes) {
  for (;;) {
    std::string name = HiddenDocumentName(names_.Candidate(0), ++temporaries_);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) throw DeviceError(FileFailure("cannot create", name, errno), errno);
    try {
      WriteAll(fd, bytes, name);
      if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        throw DeviceError(FileFailure("cannot write", name, errno), errno);
    } catch (...) {
      ::close(fd);
      ::unlink(name.c_str());
      throw;
    }
    if (::close(fd) != 0 && errno != EINTR) {
      int err = errno;
      ::unlink(name.c_str());
      throw DeviceError(FileFailure("cannot write", name, err), err);
    }
    return name;
  }
}

void FileDocumentSink::Update(std::string_view bytes) {
  const std::string temporary = WriteTemporary(bytes);
  if (current_.empty()) {
    current_ = MoveToFreeName(temporary, names_);
    files_.push_back(current_);
  } else if (::rename(temporary.c_str(), current_.c_str()) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    throw DeviceError(FileFailure("cannot replace", current_, err), err);
  }
  SyncFolder(names_.Folder());
}

void FileDocumentSink::Close() { current_.clear(); }

std::unique_ptr<DocumentWriter> OpenDocumentFiles(const std::string& name, double pngDotsPerInch) {
  DocumentNames names(name);
  auto format = DocumentFormatOfName(name);
  if (!format) throw std::invalid_argument("document name '" + name + "': not .pdf, .png or .svg");
  DocumentOptions options;
  options.format = *format;
  options.pagePerDocument = names.numbered();
  options.pngDotsPerInch = pngDotsPerInch;
  return std::make_unique<DocumentWriter>(std::make_unique<FileDocumentSink>(std::move(names)), options);
}

}  // namespace cv
