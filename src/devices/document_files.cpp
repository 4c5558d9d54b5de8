// Document files that never overwrite: free names, and files that appear only when complete.
#include "devices/document_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace cv {

namespace {

// Puts the file's bytes on disk.
void Sync(int fd, const std::string& name) {
  // EINVAL and EROFS are what fsync gives for a file that does not support syncing, which is no
  // loss of data.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
    throw DeviceError(FileFailure("cannot write", name, errno), errno);
}

// Puts the folder's entries (a new or renamed document) on disk.
void SyncFolder(const std::string& folder) {
  // Failures are ignored here, as the document already stands under its name.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileDocumentSink::FileDocumentSink(DocumentNames names, bool syncEveryPage)
    : names_(std::move(names)), syncEveryPage_(syncEveryPage) {}

FileDocumentSink::~FileDocumentSink() {
  if (fd_ >= 0) ::close(fd_);
}

// The caller owns the descriptor returned, which stands at the end of the bytes written, ready for
// Append.
int FileDocumentSink::WriteTemporary(std::string_view bytes, std::string& name) {
  for (;;) {
    name = HiddenDocumentName(names_.Candidate(0), ++temporaries_);
    // O_EXCL refuses a name already in use, and the loop then tries the next number.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) throw DeviceError(FileFailure("cannot create", name, errno), errno);
    try {
      WriteAll(fd, bytes, name);
      if (syncEveryPage_) Sync(fd, name);
    } catch (...) {
      ::close(fd);
      ::unlink(name.c_str());
      throw;
    }
    return fd;
  }
}

void FileDocumentSink::Update(std::string_view bytes) {
  std::string temporary;
  const int fd = WriteTemporary(bytes, temporary);
  try {
    if (current_.empty()) {
      current_ = MoveToFreeName(temporary, names_);
      files_.push_back(current_);
    } else if (::rename(temporary.c_str(), current_.c_str()) != 0) {
      // Kept because unlink may change errno.
      int err = errno;
      ::unlink(temporary.c_str());
      throw DeviceError(FileFailure("cannot replace", current_, err), err);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  // The old descriptor is given up only once the new file is in place, so a failed replacement
  // leaves the earlier document open for Append. The new one stays valid through the rename, which
  // changes the name and not the file.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  length_ = bytes.size();
  if (syncEveryPage_) SyncFolder(names_.Folder());
}

void FileDocumentSink::Append(std::string_view bytes) {
  if (fd_ < 0) throw DeviceError("a document grew before it began", 0);
  try {
    WriteAll(fd_, bytes, current_);
    if (syncEveryPage_) Sync(fd_, current_);
  } catch (...) {
    // Cutting the file does not move the write position. If 300 bytes of an update reached a file
    // of 5000, the position is 5300, and without the seek the next Append would leave a gap of 300
    // zero bytes.
    if (::ftruncate(fd_, static_cast<off_t>(length_)) == 0) ::lseek(fd_, static_cast<off_t>(length_), SEEK_SET);
    throw;
  }
  length_ += bytes.size();
}

void FileDocumentSink::Close() {
  if (fd_ >= 0 && !syncEveryPage_) {
    // The member is cleared first, so that the destructor does not close the descriptor again when
    // Sync throws.
    const int fd = std::exchange(fd_, -1);
    try {
      Sync(fd, current_);
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
    SyncFolder(names_.Folder());
  }
  // Reached with an open file only when every page was synced as it was written.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  length_ = 0;
  current_.clear();
}

std::unique_ptr<DocumentWriter> OpenDocumentFiles(const std::string& name, double pngDotsPerInch, bool syncEveryPage) {
  DocumentNames names(name);
  auto format = DocumentFormatOfName(name);
  if (!format) throw std::invalid_argument("document name '" + name + "': not .pdf, .png or .svg");
  DocumentOptions options;
  options.format = *format;
  // Has to be read before `names` is moved into the sink below.
  options.pagePerDocument = names.numbered();
  options.pngDotsPerInch = pngDotsPerInch;
  return std::make_unique<DocumentWriter>(std::make_unique<FileDocumentSink>(std::move(names), syncEveryPage), options);
}

}  // namespace cv
