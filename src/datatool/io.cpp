/*
 * Opens, reads and writes the files that commands name, and turns failed system calls into a
 * DataError that names the file. Input is read in blocks or in one go, under a byte limit and the
 * wait that ProgramInputWait gives. An Output settles its kind when constructed, and Write and
 * Place branch on it. For a file, Write fills a temporary beside the target and Place renames it
 * over. For standard output or a stream, Place reads the finished file back and passes it to
 * Write.
 */
#include "datatool/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "datatool/tool.h"
#include "platform/files/files.h"
#include "platform/files/resource_files.h"
#include "platform/system/device_files.h"

namespace cv::datatool {
namespace {

namespace fs = std::filesystem;

// Takes the error number as an argument, so that a caller can pass one it saved before a close.
std::string Failure(const std::string& name, const std::string& what, int err) {
  return name + ": " + what + ": " + std::strerror(err);
}

// write may take less than it is offered: if 60 of 100 bytes go, the next pass sends the other 40.
// On false the reason is in errno.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing sets no errno, so without this the caller would report a stale
    // reason.
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

TempFolder::TempFolder(const fs::path& parent) {
  fs::path base = parent.empty() ? fs::temp_directory_path() : parent;
  RemoveLeftovers(base.string());
  std::string pattern = WorkingFolderTemplate(base.string());
  // mkdtemp fills in the X's of the pattern in place, so afterwards the pattern holds the real
  // name.
  if (!::mkdtemp(pattern.data())) throw DataError(Failure(base.string(), "cannot make a working folder there", errno));
  // Absolute, so that it stays the same folder while a run makes it the current one.
  path_ = fs::absolute(pattern);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code form reports a failed removal through ec instead of throwing out of a
  // destructor.
  fs::remove_all(path_, ec);
}

fs::path FolderOfName(const std::string& name) {
  fs::path folder = fs::path(name).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

namespace {

std::string ShownInput(const std::string& name) { return name == "-" ? "standard input" : name; }

int OpenInputNamed(const std::string& name) {
  const int fd = name == "-" ? STDIN_FILENO : OpenInput(name);
  if (fd < 0) throw DataError(Failure(ShownInput(name), "cannot open", errno));
  return fd;
}

// Standard input was borrowed, not opened, so it stays open. Pass the same name that
// OpenInputNamed got.
void CloseInput(const std::string& name, int fd) {
  if (name != "-") ::close(fd);
}

[[noreturn]] void InputFailed(const std::string& name, int err, size_t limit) {
  throw DataError(ShownInput(name) + ": cannot read: " + InputErrorText(err, limit, ProgramInputWait().timeout));
}

}  // namespace

// What the descriptor really is decides the limit, not the name: "-" redirected from a plain file
// has none, while "-" fed by a pipe has one.
InputFile::InputFile(const std::string& name) : fd_(OpenInputNamed(name)), name_(name), shown_(ShownInput(name)) {
  struct stat st {};
  // A plain file is read to its end however long it is; a device or a pipe may be endless.
  if (::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode)) limit_ = TextInputLimit;
}

InputFile::~InputFile() { CloseInput(name_, fd_); }

bool InputFile::ReadBlock(std::string& bytes) {
  constexpr size_t BlockSize = 1 << 16;
  const size_t before = bytes.size();
  bytes.resize(before + BlockSize);
  const ssize_t n = ReadInputBytes(fd_, bytes.data() + before, BlockSize, ProgramInputWait());
  // Cuts the string back to what arrived: 100 bytes held and 10 read go from 100 to 65636 to 110.
  // A failed read counts as 0, since -1 cast to size_t would ask for a huge string.
  bytes.resize(before + static_cast<size_t>(std::max<ssize_t>(n, 0)));
  if (n < 0) InputFailed(name_, errno, limit_);
  read_ += static_cast<size_t>(n);
  // The count runs over all blocks, and an input of exactly limit_ bytes still passes.
  if (read_ > limit_) InputFailed(name_, InputTooLong, limit_);
  return n > 0;
}

std::string ReadInput(const std::string& name, size_t limit) {
  const int fd = OpenInputNamed(name);
  std::string bytes;
  const int err = ReadWholeInput(fd, bytes, limit, ProgramInputWait());
  CloseInput(name, fd);
  if (err != 0) InputFailed(name, err, limit);
  return bytes;
}

void CopyInput(const std::string& name, const std::string& destination, size_t limit) {
  const int in = OpenInputNamed(name);
  // O_EXCL makes this fail when the destination exists, even as a symbolic link, so nothing is
  // overwritten.
  const int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int err = errno;
    CloseInput(name, in);
    throw DataError(Failure(destination, "cannot create", err));
  }
  char buffer[1 << 16];
  size_t total = 0;
  int err = 0;
  // Tells whose error err is: the destination's when false, otherwise the input's.
  bool written = true;
  for (;;) {
    const ssize_t n = ReadInputBytes(in, buffer, sizeof buffer, ProgramInputWait());
    if (n <= 0) {
      err = n < 0 ? errno : 0;
      break;
    }
    total += static_cast<size_t>(n);
    // Tested before the write, so the destination never grows past the limit.
    if (total > limit) {
      err = InputTooLong;
      break;
    }
    if (!WriteAll(out, std::string_view(buffer, static_cast<size_t>(n)))) {
      written = false;
      err = errno;
      break;
    }
  }
  CloseInput(name, in);
  // close can report a write error that no write did. It counts only when nothing failed earlier,
  // so the first reason is kept.
  if (::close(out) != 0 && err == 0) {
    written = false;
    err = errno;
  }
  if (!written) throw DataError(Failure(destination, "cannot write", err));
  if (err != 0) InputFailed(name, err, limit);
}

void WriteStandardOutput(std::string_view bytes) {
  // Text already printed through stdio must go out first, because WriteAll bypasses its buffer.
  std::fflush(stdout);
  if (!WriteAll(STDOUT_FILENO, bytes)) throw DataError(Failure("standard output", "cannot write", errno));
}

Output::Output(const std::string& name) : name_(name), path_(name) {
  if (name == "-") {
    kind_ = Kind::StandardOutput;
    return;
  }
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* target = ::realpath(name.c_str(), nullptr);
    if (!target) throw DataError(Failure(name, "a symbolic link to no file, which is not written through", errno));
    path_ = target;
    std::free(target);
  }
  // Both names are tested, since a link with an ordinary name may lead to a resource file.
  if (NamesResourceFile(name_) || NamesResourceFile(path_))
    throw DataError(name_ + ": the name of a resource file of the program, which is never written as an output");
  // ENOENT is accepted: the output is then a new file, and kind_ stays File.
  if (::stat(path_.c_str(), &st) != 0) {
    if (errno != ENOENT) throw DataError(Failure(name_, "cannot write there", errno));
  } else if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
    kind_ = Kind::Stream;
    return;
  } else if (!S_ISREG(st.st_mode)) {
    throw DataError(name_ + ": neither a file nor a character device or named pipe");
  }
  RemoveLeftovers(FolderOfName(path_).string());
}

std::filesystem::path Output::folder() const { return kind_ == Kind::File ? FolderOfName(path_) : fs::path(); }

void Output::RequireOtherThan(const std::string& input) const {
  if (kind_ != Kind::StandardOutput && input != "-" && SameFile(path_, input))
    throw DataError(name_ + ": the same file as the input " + input + ", which an output never replaces");
}

// A device or a pipe is written as it stands: nothing is created, emptied or renamed there.
void Output::WriteStream(std::string_view bytes) const {
  // Without O_CREAT, a device that has gone is an error and no plain file appears under its name.
  // Opening a named pipe waits here for a reader.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw DataError(Failure(name_, "cannot open", errno));
  struct stat st {};
  // Checks the opened descriptor, not the name, so what is tested is what gets written.
  bool ok = ::fstat(fd, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
  if (!ok) errno = EEXIST;  // a file was put in its place since
  ok = ok && WriteAll(fd, bytes);
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) throw DataError(Failure(name_, "cannot write", err));
}

// rename and link work only within one file system, which is why `complete` has to be made in
// folder(). Standard output and streams ignore `replace` and leave `complete` where it is.
void Output::Place(const fs::path& complete, bool replace) const {
  if (kind_ != Kind::File) return Write(ReadInput(complete.string()));
  if (replace) {
    if (::rename(complete.c_str(), path_.c_str()) != 0)
      throw DataError(Failure(name_, "cannot put the new file in place", errno));
    return;
  }
  // A link fails when the name is taken, so an existing file is never replaced, even one that
  // appeared while the command ran.
  if (::link(complete.c_str(), path_.c_str()) != 0) {
    int err = errno;
    if (err == EEXIST) throw DataError(name_ + ": the file exists (--force replaces it)");
    throw DataError(Failure(name_, "cannot put the new file in place", err));
  }
  ::unlink(complete.c_str());
}

// Write and Place call each other without looping: Write calls Place only for a file, and Place
// calls Write only for the other kinds. A file already there is replaced without asking.
void Output::Write(std::string_view bytes) const {
  if (kind_ == Kind::StandardOutput) return WriteStandardOutput(bytes);
  if (kind_ == Kind::Stream) return WriteStream(bytes);
  std::string temporary = ReplacementTemplate(path_);
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw DataError(Failure(name_, "cannot create a temporary file beside it", errno));
  // The new file takes the permissions a file created by name would have.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    throw DataError(Failure(name_, "cannot write", err));
  }
  // After a successful rename the temporary name is gone. After a failed one it still exists and
  // is removed before the same error goes on.
  try {
    Place(temporary, true);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

void CopyInto(const fs::path& from, const fs::path& to) {
  // A block at a time, as InputFile reads: a plain file of any size, a device or pipe within
  // its bound.
  InputFile input(from.string());
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  bool ok = fd >= 0;
  // ReadBlock appends, so the block is cleared after each write, or earlier bytes would be written
  // again. When the open failed, the loop ends before its first read.
  for (std::string block; ok && input.ReadBlock(block); block.clear()) ok = WriteAll(fd, block);
  int err = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) throw DataError(Failure(from.string(), "cannot copy it", err));
}

}  // namespace cv::datatool
