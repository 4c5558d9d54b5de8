// Files of fixed-size records and text files, with names matched without regard to case.
#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ports/sinks.h"
#include "platform/system/device_files.h"
#include "platform/system/input_files.h"
#include "platform/system/run_error.h"
#include "platform/system/signals.h"
#include "platform/values/numbers.h"

namespace cv {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// The entry of `dir` whose name matches `component` without regard to case; of several, the
// first in byte order, so that the choice does not depend on the order of the directory.
std::optional<std::string> FindIgnoringCase(const std::string& dir, const std::string& component) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> matches;
  while (dirent* e = ::readdir(d))
    if (SameIgnoringCase(e->d_name, component)) matches.emplace_back(e->d_name);
  ::closedir(d);
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

// The system ignores blanks at the end of a file name; the forms hand names padded to their
// field width.
std::string TrimName(const std::string& name) {
  size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

int OpenErrorCode(int err) { return ErrorCodeFromErrno(err, AccessDenied); }

// What stands at a name where the program wants a plain file of its own.
std::string_view KindOfEntry(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something other than a file";
}

std::chrono::milliseconds inputTimeout = DefaultDeviceTimeout;

// A device or a pipe that holds more than it may or whose bytes stopped coming, or a stop signal
// during the wait.
[[noreturn]] void StopReading(const std::string& name, int err, size_t limit) {
  if (err == InputStopped) StopIfSignalled();
  RunError(DiskReadError, "read of " + name + ": " + InputErrorText(err, limit, inputTimeout));
}

// An optional sign, then decimal digits, or "$" and hexadecimal digits: a well-formed integer of
// any size.
bool AllDigits(std::string_view text) {
  size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!(hex ? std::isxdigit(c) : std::isdigit(c))) return false;
  }
  return true;
}

}  // namespace

void SetInputTimeout(std::chrono::milliseconds timeout) { inputTimeout = timeout; }

InputWait ProgramInputWait() { return {inputTimeout, StopSignalDescriptor()}; }

std::string ResolveFileName(const std::string& name) {
  if (name.empty() || Exists(name)) return name;
  std::string resolved;
  size_t pos = 0;
  if (name[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  while (pos <= name.size()) {
    size_t slash = name.find('/', pos);
    std::string component = name.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    std::string dir = resolved;
    std::string candidate = dir.empty() || dir.back() == '/' ? dir + component : dir + "/" + component;
    if (component.empty() || component == "." || component == ".." || Exists(candidate)) {
      resolved = candidate;
    } else {
      auto match = FindIgnoringCase(dir, component);
      // A new file takes its own name as given, in the folder found by the rule above.
      if (!match) return slash == std::string::npos ? candidate : name;
      resolved = dir.empty() || dir.back() == '/' ? dir + *match : dir + "/" + *match;
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return resolved;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  if (::stat(ResolveFileName(TrimName(a)).c_str(), &first) != 0 ||
      ::stat(ResolveFileName(TrimName(b)).c_str(), &second) != 0)
    return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// ---- RecordFile -------------------------------------------------------------------------------

RecordFile::~RecordFile() {
  Discard();
  if (file_) std::fclose(file_);
}

void RecordFile::Open(const std::string& name, int recordSize, Mode mode) {
  int code = TryOpen(name, recordSize, mode);
  if (code != 0) RunError(code, "cannot open " + name_ + ": " + std::strerror(errno));
}

// Closes what the variable had open and takes the new name and record size; an empty name or a
// record size below 1 is refused with its error number (0 when the variable is ready).
int RecordFile::Assign(const std::string& name, int recordSize) {
  if (file_) Close();
  name_ = TrimName(name);
  // An existing file keeps its spelling; a new one takes the name as given.
  path_ = ResolveFileName(name_);
  keepSuffix_.clear();
  kept_.clear();
  recordSize_ = recordSize;
  position_ = 0;
  if (recordSize <= 0) {
    errno = EINVAL;
    return RangeCheckError;
  }
  if (name_.empty()) {
    errno = ENOENT;
    return FileNotFound;
  }
  return 0;
}

int RecordFile::TryOpen(const std::string& name, int recordSize, Mode mode) {
  if (int code = Assign(name, recordSize); code != 0) return code;
  // Opened without waiting, so that a named pipe without a writer cannot hold the program up; a
  // pipe or a socket has no records to seek to and is refused.
  const int fd = ::open(path_.c_str(),
                        (mode == Mode::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return OpenErrorCode(errno);
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (known && (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : ESPIPE;
    return AccessDenied;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, mode == Mode::ReadOnly ? "rb" : "r+b");
  if (!f) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return OpenErrorCode(err);
  }
  file_ = f;
  readOnly_ = mode == Mode::ReadOnly;
  regular_ = known && S_ISREG(st.st_mode);
  return 0;
}

void RecordFile::Create(const std::string& name, int recordSize) {
  int code = TryCreate(name, recordSize);
  if (code != 0) RunError(code, "cannot create " + name_ + ": " + std::strerror(errno));
}

int RecordFile::TryCreate(const std::string& name, int recordSize) {
  if (int code = Assign(name, recordSize); code != 0) return code;
  std::FILE* f = std::fopen(path_.c_str(), "w+b");
  if (!f) return OpenErrorCode(errno);
  file_ = f;
  readOnly_ = false;
  struct stat st {};
  regular_ = ::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  return 0;
}

void RecordFile::CreateOwn(const std::string& name, int recordSize) {
  if (int code = Assign(name, recordSize); code != 0)
    RunError(code, "cannot create " + name_ + ": " + std::strerror(errno));
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode))
      RunError(AccessDenied, "cannot create " + name_ + ": " + std::string(KindOfEntry(st.st_mode)) +
                                 " stands at that name, where the program keeps a file of its own");
    // Made anew rather than emptied, so that another name of the same file keeps what it holds.
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
      RunError(OpenErrorCode(errno), "cannot create " + name_ + ": " + std::strerror(errno));
  }
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) RunError(OpenErrorCode(errno), "cannot create " + name_ + ": " + std::strerror(errno));
  TakeDescriptor(fd);
}

// The variable takes a plain file just created, for reading and writing.
void RecordFile::TakeDescriptor(int fd) {
  std::FILE* f = ::fdopen(fd, "w+b");
  if (!f) {
    const int err = errno;
    ::close(fd);
    ::unlink(path_.c_str());
    RunError(OpenErrorCode(err), "cannot create " + name_ + ": " + std::strerror(err));
  }
  file_ = f;
  readOnly_ = false;
  regular_ = true;
}

namespace {

// The permissions a file created now gets (0666 less the process's mask).
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The folder a path lies in ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name of the kept copy of the file `name` names, as the user named that file, unless the
// name is a link to it: the copy, at `kept`, lies beside the file linked to.
std::string KeptFileShownName(const std::string& name, const std::string& kept, const std::string& suffix) {
  const std::string named = ResolveFileName(name);
  struct stat st {};
  const bool throughLink = ::lstat(named.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  return throughLink ? kept : named + suffix;
}

}  // namespace

int RecordFile::TryCreateReplacement(const std::string& name, int recordSize) {
  if (int code = Assign(name, recordSize); code != 0) return code;
  mode_t mode = NewFileMode();
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    // Devices and pipes are written as they stand; only a plain file can be replaced.
    if (!S_ISREG(st.st_mode)) return TryCreate(name, recordSize);
    // A file that could not be written is not replaced either.
    if (::access(path_.c_str(), W_OK) != 0) return OpenErrorCode(errno);
    // Through a symbolic link the file it points to is replaced, and the link stays.
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
      path_ = real;
      std::free(real);
    }
    mode = st.st_mode & 07777;
  }
  RemoveLeftovers(FolderOf(path_));
  std::string temporary = ReplacementTemplate(path_);
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return OpenErrorCode(errno);
  std::FILE* f = ::fdopen(fd, "w+b");
  if (!f || ::fchmod(fd, mode) != 0) {
    int err = errno;
    if (f)
      std::fclose(f);
    else
      ::close(fd);
    ::unlink(temporary.c_str());
    errno = err;
    return OpenErrorCode(err);
  }
  file_ = f;
  temporary_ = std::move(temporary);
  readOnly_ = false;
  regular_ = true;
  return 0;
}

void RecordFile::Close() {
  RequireOpen("close");
  std::FILE* f = file_;
  file_ = nullptr;
  std::string temporary = std::exchange(temporary_, std::string());
  // A replacement is on the disk before it takes the place of a file there. Where there is none,
  // nothing can be lost: it is a new file like any other, and spares the wait for the disk.
  const bool replacing = !temporary.empty() && Exists(path_);
  bool failed = !temporary.empty() && (std::fflush(f) != 0 || (replacing && ::fsync(fileno(f)) != 0));
  int err = errno;
  if (std::fclose(f) != 0 && !failed) {
    failed = true;
    err = errno;
  }
  std::string what = "closing " + name_;
  const std::string kept = replacing && !keepSuffix_.empty() ? path_ + keepSuffix_ : std::string();
  const std::string keptShown = kept.empty() ? kept : KeptFileShownName(name_, kept, keepSuffix_);
  if (!failed && !kept.empty() && ::rename(path_.c_str(), kept.c_str()) != 0) {
    failed = true;
    err = errno;
    what = "keeping " + name_ + " as " + keptShown;
  }
  if (!failed && !temporary.empty() && ::rename(temporary.c_str(), path_.c_str()) != 0) {
    failed = true;
    err = errno;
    // The replaced file goes back to its name.
    if (!kept.empty()) ::rename(kept.c_str(), path_.c_str());
  }
  if (!failed) {
    kept_ = keptShown;
    return;
  }
  if (!temporary.empty()) ::unlink(temporary.c_str());
  RunError(DiskWriteError, what + ": " + std::strerror(err));
}

void RecordFile::Discard() {
  if (!file_ || temporary_.empty()) return;
  std::fclose(file_);
  file_ = nullptr;
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

void RecordFile::Erase() {
  if (file_) Close();
  if (name_.empty()) RunError(FileNotOpen, "erase: no file named");
  if (::unlink(path_.c_str()) != 0)
    RunError(OpenErrorCode(errno), "cannot erase " + name_ + ": " + std::strerror(errno));
}

bool RecordFile::TryErase() { return !file_ && !name_.empty() && ::unlink(path_.c_str()) == 0; }

void RecordFile::RequireOpen(const char* what) const {
  if (!file_)
    RunError(FileNotOpen, std::string(what) + ": file " + (name_.empty() ? "(unnamed)" : name_) + " not open");
}

void RecordFile::Seek(long record) {
  RequireOpen("seek");
  if (record < 0) RunError(RangeCheckError, "seek to record " + std::to_string(record) + " in " + name_);
  position_ = record;
}

namespace {
// Byte offset of a record, or -1 when it lies beyond what a file can hold.
off_t ByteOffset(long record, int recordSize) {
  if (record > static_cast<long>(LONG_MAX / recordSize)) return -1;
  return static_cast<off_t>(record) * recordSize;
}

// Records go to and from the file's descriptor at their place, one system call each (the stream
// around it buffers nothing): `size` bytes from `offset`, fewer at the end of the file; -1 after
// an error, with errno.
long ReadAt(int fd, void* buffer, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, static_cast<char*>(buffer) + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<long>(done);
}

// `size` bytes from `offset`; returns how many were written, all of them unless a write failed
// (then errno tells why).
size_t WriteAt(int fd, const void* buffer, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, static_cast<const char*>(buffer) + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return done;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}
}  // namespace

bool RecordFile::Read(void* buffer) {
  RequireOpen("read");
  off_t offset = ByteOffset(position_, recordSize_);
  if (offset < 0) return false;
  // A plain file's end is where the read finds nothing; a device or a pipe ends at its size.
  if (!regular_ && offset >= static_cast<off_t>(RecordCountBytes())) return false;
  const auto size = static_cast<size_t>(recordSize_);
  auto record = std::make_unique_for_overwrite<unsigned char[]>(size);
  long got = ReadAt(fileno(file_), record.get(), size, offset);
  if (got == 0) return false;
  if (got != static_cast<long>(size))
    RunError(DiskReadError, "read of record " + std::to_string(position_) + " of " + name_ + ": " +
                                (got < 0 ? std::strerror(errno) : "short record"));
  std::memcpy(buffer, record.get(), size);
  ++position_;
  return true;
}

void RecordFile::ReadBlock(void* buffer, int count) {
  RequireOpen("read");
  if (count <= 0) return;
  off_t offset = ByteOffset(position_, recordSize_);
  size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(recordSize_);
  long got = offset >= 0 ? ReadAt(fileno(file_), buffer, bytes, offset) : -1;
  if (got != static_cast<long>(bytes))
    RunError(DiskReadError, "read of " + std::to_string(count) + " records at record " + std::to_string(position_) +
                                " of " + name_ + ": file too short");
  position_ += count;
}

void RecordFile::Write(const void* buffer) { WriteBlock(buffer, 1); }

void RecordFile::WriteBlock(const void* buffer, int count) {
  RequireOpen("write");
  if (readOnly_) RunError(AccessDenied, "write to " + name_ + ": opened for reading only");
  if (count <= 0) return;
  off_t offset = ByteOffset(position_, recordSize_);
  if (offset < 0) RunError(DiskWriteError, "seek in " + name_ + " to record " + std::to_string(position_));
  // Written through at once, so that the records are in the file for whoever reads it next.
  const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(recordSize_);
  const size_t done = WriteAt(fileno(file_), buffer, bytes, offset);
  if (done < bytes)
    RunError(DiskWriteError,
             "write of record " +
                 std::to_string(position_ + static_cast<long>(done / static_cast<size_t>(recordSize_))) + " of " +
                 name_ + ": " + std::strerror(errno));
  position_ += count;
}

void RecordFile::ReserveRecords(long first, int count) {
  RequireOpen("reserve");
  if (readOnly_ || count <= 0) return;
  off_t offset = ByteOffset(first, recordSize_);
  if (offset < 0) RunError(DiskWriteError, "room for record " + std::to_string(first) + " of " + name_);
  int err = ::posix_fallocate(fileno(file_), offset, static_cast<off_t>(count) * recordSize_);
  if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
    RunError(DiskWriteError,
             "no room to write record " + std::to_string(first) + " of " + name_ + ": " + std::strerror(err));
}

long RecordFile::RecordCount() {
  RequireOpen("size");
  return static_cast<long>(RecordCountBytes() / static_cast<unsigned long long>(recordSize_));
}

unsigned long long RecordFile::RecordCountBytes() {
  struct stat st {};
  std::fflush(file_);
  if (::fstat(fileno(file_), &st) != 0) RunError(DiskReadError, "size of " + name_ + ": " + std::strerror(errno));
  return static_cast<unsigned long long>(st.st_size);
}

// ---- TextFile ---------------------------------------------------------------------------------

TextFile::~TextFile() { CloseDescriptor(); }

void TextFile::Open(const std::string& name) {
  int code = TryOpen(name);
  if (code != 0) RunError(code, "cannot open " + name_ + ": " + std::strerror(errno));
}

int TextFile::TryOpen(const std::string& name) {
  CloseDescriptor();
  open_ = false;
  name_ = TrimName(name);
  window_.clear();
  windowStart_ = readOffset_ = 0;
  pos_ = end_ = 0;
  atEnd_ = true;
  line_ = 1;
  if (name_.empty()) {
    errno = ENOENT;
    return FileNotFound;
  }
  std::string path = ResolveFileName(name_);
  int fd = OpenInput(path);
  if (fd < 0) return OpenErrorCode(errno);
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return AccessDenied;
  }
  int err = 0;
  if (known && S_ISREG(st.st_mode)) {
    fd_ = fd;
    fileSize_ = static_cast<unsigned long long>(st.st_size);
    window_.assign(WindowSize + 1 + PlainSinglePadding, '\0');
    atEnd_ = false;
    err = ReadOn();
  } else {
    err = ReadToEnd(fd);
  }
  if (err != 0) {
    CloseDescriptor();
    window_.clear();
    pos_ = end_ = 0;
    errno = err;
    return DiskReadError;
  }
  open_ = true;
  return 0;
}

// A device or a pipe: all of it, up to its end or its code 26. One that holds more than a text
// file may, or whose next byte does not come within the time-out, stops the program.
int TextFile::ReadToEnd(int fd) {
  const int err = ReadWholeInput(fd, window_, TextInputLimit, ProgramInputWait());
  ::close(fd);
  if (err == InputTooLong || err == InputTimedOut || err == InputStopped) {
    window_.clear();
    StopReading(name_, err, TextInputLimit);
  }
  if (err != 0) return err;
  end_ = std::min(window_.find('\x1A'), window_.size());
  window_.resize(end_ + 1 + PlainSinglePadding, '\0');
  window_[end_] = '\0';
  return 0;
}

// Reads on from the plain file into the room behind the window's characters, once; at the end
// of the file or at its code 26 the window holds the rest of it. The file is read up to the size
// it had when it was opened. Returns the error number of a failed read, 0 otherwise.
int TextFile::ReadOn() {
  const size_t room = static_cast<size_t>(std::min<unsigned long long>(WindowSize - end_, fileSize_ - readOffset_));
  ssize_t n = 0;
  if (room > 0) {
    do n = ::pread(fd_, window_.data() + end_, room, static_cast<off_t>(readOffset_));
    while (n < 0 && errno == EINTR);
  }
  if (n < 0) return errno;
  const char* const read = window_.data() + end_;
  readOffset_ += static_cast<unsigned long long>(n);
  end_ += static_cast<size_t>(n);
  if (const void* mark = std::memchr(read, '\x1A', static_cast<size_t>(n))) {
    end_ = static_cast<size_t>(static_cast<const char*>(mark) - window_.data());
    atEnd_ = true;
  }
  if (n == 0) atEnd_ = true;
  window_[end_] = '\0';
  return 0;
}

// Makes the window hold `wanted` characters from the read position on, or all up to the end.
inline void TextFile::Fill(size_t wanted) {
  if (pos_ + wanted > end_ && !atEnd_) Refill(wanted);
}

// Moves the characters still to be read to the front of the window and reads on until `wanted`
// of them are there or the file ends. A read that fails stops the program with error 100.
void TextFile::Refill(size_t wanted) {
  const size_t kept = end_ - pos_;
  std::memmove(window_.data(), window_.data() + pos_, kept);
  windowStart_ += pos_;
  pos_ = 0;
  end_ = kept;
  while (!atEnd_ && end_ < wanted) {
    if (int err = ReadOn(); err != 0) RunError(DiskReadError, "read of " + name_ + ": " + std::strerror(err));
  }
}

void TextFile::CloseDescriptor() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TextFile::Close() {
  RequireOpen();
  CloseDescriptor();
  open_ = false;
  window_.clear();
  pos_ = end_ = 0;
  atEnd_ = true;
}

void TextFile::StopNotOpen() const {
  RunError(FileNotOpen, "text file " + (name_.empty() ? std::string("(unnamed)") : name_) + " not open");
}

void TextFile::Rewind() {
  RequireOpen();
  line_ = 1;
  // A window that still starts at the file's start holds what is read first.
  if (windowStart_ == 0) {
    pos_ = 0;
    return;
  }
  windowStart_ = readOffset_ = 0;
  pos_ = end_ = 0;
  atEnd_ = false;
  Refill(NumberTextLength);
}

// A line ends at CR LF, at LF, or at a CR alone.
void TextFile::SkipLineEnd() {
  Fill(2);
  if (pos_ >= end_) return;
  if (window_[pos_] == '\r') {
    ++pos_;
    if (pos_ < end_ && window_[pos_] == '\n') ++pos_;
    ++line_;
  } else if (window_[pos_] == '\n') {
    ++pos_;
    ++line_;
  }
}

// Moves past the rest of the current line and its line end, keeping its characters in `text`
// when it is given.
void TextFile::PassLine(std::string* text) {
  for (;;) {
    const size_t start = pos_;
    while (pos_ < end_ && window_[pos_] != '\r' && window_[pos_] != '\n') ++pos_;
    if (text) {
      if (text->size() + (pos_ - start) > TextLineLimit)
        RunError(DiskReadError, Where() + ": a line longer than " + std::to_string(TextLineLimit) + " characters");
      text->append(window_, start, pos_ - start);
    }
    if (pos_ < end_ || atEnd_) break;
    Refill(NumberTextLength);
  }
  SkipLineEnd();
}

std::string TextFile::ReadLine() {
  RequireOpen();
  std::string text;
  PassLine(&text);
  return text;
}

void TextFile::SkipLine() {
  RequireOpen();
  PassLine(nullptr);
}

bool TextFile::SkipText(std::string_view text) {
  RequireOpen();
  Fill(text.size());
  if (end_ - pos_ < text.size() || window_.compare(pos_, text.size(), text) != 0) return false;
  pos_ += text.size();
  return true;
}

bool TextFile::Eof() {
  RequireOpen();
  Fill(1);
  return pos_ >= end_;
}

// Skips the characters 0..32 before a number and leaves the characters of the number's text that
// count in the window. Between the numbers of a row there is mostly one blank.
inline void TextFile::SkipBeforeNumber() {
  Fill(NumberTextLength + 1);
  if (pos_<end_&& static_cast<unsigned char>(window_[pos_])> 32) return;
  if (pos_ + 1 < end_ && window_[pos_] == ' ' && static_cast<unsigned char>(window_[pos_ + 1]) > 32) {
    ++pos_;
    return;
  }
  SkipSeparators();
}

// Skips the characters 0..32 before a number (blanks, tabs, line ends), counting the lines as
// SkipLineEnd does.
void TextFile::SkipSeparators() {
  for (;;) {
    Fill(NumberTextLength + 1);
    if (pos_ >= end_ || static_cast<unsigned char>(window_[pos_]) > 32) return;
    if (window_[pos_] == '\r' || window_[pos_] == '\n') {
      SkipLineEnd();
      continue;
    }
    // A run of separators that are no line ends, as far as the window holds it, in one pass (a
    // file of a few GB of blanks or zeros is passed in seconds).
    const char* const data = window_.data();
    size_t at = pos_;
    while (at < end_ && static_cast<unsigned char>(data[at]) <= 32 && data[at] != '\r' && data[at] != '\n') ++at;
    pos_ = at;
  }
}

// Skips what stands before a number and returns the text of the number: the characters up to
// the next one of 0..32, of which the first NumberTextLength count.
std::string_view TextFile::ReadNumberText() {
  SkipBeforeNumber();
  // The window holds the characters that count; the 0 at end_ stops the scans.
  size_t length = 0;
  while (length<NumberTextLength&& static_cast<unsigned char>(window_[pos_ + length])> 32) ++length;
  std::memcpy(numberText_, window_.data() + pos_, length);
  pos_ += length;
  for (;;) {
    while (static_cast<unsigned char>(window_[pos_]) > 32) ++pos_;
    if (pos_ < end_ || atEnd_) break;
    Refill(NumberTextLength);
  }
  return std::string_view(numberText_, length);
}

std::string TextFile::Where() const { return name_ + " line " + std::to_string(line_); }

int16_t TextFile::ReadInteger() {
  RequireOpen();
  std::string_view text = ReadNumberText();
  if (text.empty()) RunError(DiskReadError, Where() + ": read past the end of the file");
  auto value = ParseInteger(text);
  if (!value && !AllDigits(text))
    RunError(InvalidNumericFormat, Where() + ": '" + std::string(text) + "' is not an integer");
  // Digits too many for 32 bits are a value outside the range like any other.
  if (!value || *value < INT16_MIN || *value > INT16_MAX)
    RunError(RangeCheckError, Where() + ": " + std::string(text) + " is outside -32768..32767");
  return static_cast<int16_t>(*value);
}

bool TextFile::NumberFollows() {
  RequireOpen();
  SkipBeforeNumber();
  return pos_ < end_;
}

float TextFile::ReadSingle() {
  float value = 0.0f;
  int line = 0;
  ReadSingles(&value, 1, line);
  return value;
}

size_t TextFile::ReadSingles(float* values, size_t count, int& lastLine) {
  RequireOpen();
  for (size_t k = 0; k < count; ++k) {
    lastLine = line_;
    SkipBeforeNumber();
    if (pos_ >= end_) return k;
    // Most numbers are plain reals that end where their text ends, at one of 0..32; they are
    // read where they stand, since the window holds the longest of them and the character
    // after it.
    const char* const start = window_.data() + pos_;
    if (PlainSingle plain = ReadPlainSingle(start);
        plain.length > 0 && static_cast<unsigned char>(start[plain.length]) <= 32) {
      pos_ += plain.length;
      values[k] = plain.value;
    } else {
      values[k] = ReadOtherSingle();
    }
  }
  lastLine = line_;
  return count;
}

float TextFile::ReadOtherSingle() {
  std::string_view text = ReadNumberText();
  if (text.empty()) return 0.0f;
  auto value = ParseSingle(text);
  if (!value) RunError(InvalidNumericFormat, Where() + ": '" + std::string(text) + "' is not a number");
  return *value;
}

size_t TextFile::CharactersLeft() const {
  RequireOpen();
  return atEnd_ ? end_ - pos_ : static_cast<size_t>(fileSize_ - (windowStart_ + pos_));
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit, std::string& why) {
  const int fd = OpenInput(ResolveFileName(path));
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string data;
  const int err = ReadWholeInput(fd, data, limit, ProgramInputWait());
  ::close(fd);
  if (err != 0) {
    why = InputErrorText(err, limit, inputTimeout);
    return std::nullopt;
  }
  return data;
}

}  // namespace cv
