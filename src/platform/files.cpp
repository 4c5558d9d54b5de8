// Files of fixed-size records and text files, with names matched without regard to case.
#include "platform/files.h"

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

#include "platform/numbers.h"
#include "platform/run_error.h"

namespace cv {
namespace {

bool Exists(const std::string& path) {
  struct stat st{};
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
  struct stat first{}, second{};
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
  std::FILE* f = std::fopen(path_.c_str(), mode == Mode::ReadOnly ? "rb" : "r+b");
  if (!f) return OpenErrorCode(errno);
  struct stat st{};
  const bool known = ::fstat(fileno(f), &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    errno = EISDIR;
    return AccessDenied;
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
  struct stat st{};
  regular_ = ::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  return 0;
}

namespace {

// The permissions a file created now gets (0666 less the process's mask).
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A temporary name beside `path`: the same folder, the file's own name and a unique ending.
std::string TemporaryNameBeside(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + base.substr(0, 200) + ".tmp-XXXXXX";
}

}  // namespace

int RecordFile::TryCreateReplacement(const std::string& name, int recordSize) {
  if (int code = Assign(name, recordSize); code != 0) return code;
  mode_t mode = NewFileMode();
  struct stat st{};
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
  std::string temporary = TemporaryNameBeside(path_);
  int fd = ::mkstemp(temporary.data());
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
  if (!failed && !temporary.empty() && ::rename(temporary.c_str(), path_.c_str()) != 0) {
    failed = true;
    err = errno;
  }
  if (!failed) return;
  if (!temporary.empty()) ::unlink(temporary.c_str());
  RunError(DiskWriteError, "closing " + name_ + ": " + std::strerror(err));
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

bool WriteAt(int fd, const void* buffer, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, static_cast<const char*>(buffer) + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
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

void RecordFile::Write(const void* buffer) {
  RequireOpen("write");
  if (readOnly_) RunError(AccessDenied, "write to " + name_ + ": opened for reading only");
  off_t offset = ByteOffset(position_, recordSize_);
  if (offset < 0) RunError(DiskWriteError, "seek in " + name_ + " to record " + std::to_string(position_));
  // Written through at once, so that the record is in the file for whoever reads it next.
  if (!WriteAt(fileno(file_), buffer, static_cast<size_t>(recordSize_), offset))
    RunError(DiskWriteError, "write of record " + std::to_string(position_) + " of " + name_ + ": " +
                                 std::strerror(errno));
  ++position_;
}

void RecordFile::ReserveRecords(long first, int count) {
  RequireOpen("reserve");
  if (readOnly_ || count <= 0) return;
  off_t offset = ByteOffset(first, recordSize_);
  if (offset < 0) RunError(DiskWriteError, "room for record " + std::to_string(first) + " of " + name_);
  int err = ::posix_fallocate(fileno(file_), offset, static_cast<off_t>(count) * recordSize_);
  if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
    RunError(DiskWriteError, "no room to write record " + std::to_string(first) + " of " + name_ + ": " +
                                 std::strerror(err));
}

long RecordFile::RecordCount() {
  RequireOpen("size");
  return static_cast<long>(RecordCountBytes() / static_cast<unsigned long long>(recordSize_));
}

unsigned long long RecordFile::RecordCountBytes() {
  struct stat st{};
  std::fflush(file_);
  if (::fstat(fileno(file_), &st) != 0) RunError(DiskReadError, "size of " + name_ + ": " + std::strerror(errno));
  return static_cast<unsigned long long>(st.st_size);
}

// ---- TextFile ---------------------------------------------------------------------------------

void TextFile::Open(const std::string& name) {
  int code = TryOpen(name);
  if (code != 0) RunError(code, "cannot open " + name_ + ": " + std::strerror(errno));
}

int TextFile::TryOpen(const std::string& name) {
  open_ = false;
  name_ = TrimName(name);
  data_.clear();
  pos_ = end_ = 0;
  line_ = 1;
  if (name_.empty()) {
    errno = ENOENT;
    return FileNotFound;
  }
  std::string path = ResolveFileName(name_);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return OpenErrorCode(errno);
  struct stat st{};
  if (::fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    errno = EISDIR;
    return AccessDenied;
  }
  // A plain file is read into place at once; a device or a pipe in pieces up to its end.
  size_t size = 0;
  if (S_ISREG(st.st_mode)) {
    data_.resize(static_cast<size_t>(st.st_size));
    size = std::fread(data_.data(), 1, data_.size(), f);
  }
  data_.resize(size);
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data_.append(chunk, n);
  bool failed = std::ferror(f) != 0;
  int err = errno;
  std::fclose(f);
  if (failed) {
    data_.clear();
    errno = err;
    return DiskReadError;
  }
  size_t eofMark = data_.find('\x1A');
  end_ = eofMark == std::string::npos ? data_.size() : eofMark;
  open_ = true;
  return 0;
}

void TextFile::Close() {
  RequireOpen();
  open_ = false;
  data_.clear();
  pos_ = end_ = 0;
}

void TextFile::StopNotOpen() const {
  RunError(FileNotOpen, "text file " + (name_.empty() ? std::string("(unnamed)") : name_) + " not open");
}

void TextFile::Rewind() {
  RequireOpen();
  pos_ = 0;
  line_ = 1;
}

bool TextFile::Eof() const {
  RequireOpen();
  return pos_ >= end_;
}

// A line ends at CR LF, at LF, or at a CR alone.
void TextFile::SkipLineEnd() {
  if (pos_ >= end_) return;
  if (data_[pos_] == '\r') {
    ++pos_;
    if (pos_ < end_ && data_[pos_] == '\n') ++pos_;
    ++line_;
  } else if (data_[pos_] == '\n') {
    ++pos_;
    ++line_;
  }
}

std::string TextFile::ReadLine() {
  RequireOpen();
  size_t start = pos_;
  while (pos_ < end_ && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
  std::string text = data_.substr(start, pos_ - start);
  SkipLineEnd();
  return text;
}

void TextFile::SkipLine() { (void)ReadLine(); }

// Skips the characters 0..32 before a number (blanks, tabs, line ends), counting the lines as
// SkipLineEnd does.
void TextFile::SkipSeparators() {
  const char* const data = data_.data();
  size_t pos = pos_;
  int line = line_;
  while (pos < end_ && static_cast<unsigned char>(data[pos]) <= 32) {
    if (data[pos] == '\r') {
      ++pos;
      if (pos < end_ && data[pos] == '\n') ++pos;
      ++line;
    } else {
      if (data[pos] == '\n') ++line;
      ++pos;
    }
  }
  pos_ = pos;
  line_ = line;
}

// Skips what stands before a number and returns the text of the number: the characters up to
// the next one of 0..32, of which the first 64 count.
std::string_view TextFile::ReadNumberText() {
  SkipBeforeNumber();
  const char* const data = data_.data();
  const size_t start = pos_;
  size_t pos = start;
  // The character at end_ is code 26 or the string's terminating 0: the scan stops there.
  while (static_cast<unsigned char>(data[pos]) > 32) ++pos;
  pos_ = pos;
  return std::string_view(data + start, std::min<size_t>(pos - start, 64));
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

float TextFile::ReadOtherSingle() {
  std::string_view text = ReadNumberText();
  if (text.empty()) return 0.0f;
  auto value = ParseSingle(text);
  if (!value) RunError(InvalidNumericFormat, Where() + ": '" + std::string(text) + "' is not a number");
  return *value;
}

size_t TextFile::CharactersLeft() const {
  RequireOpen();
  return end_ - pos_;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::FILE* f = std::fopen(ResolveFileName(path).c_str(), "rb");
  if (!f) return std::nullopt;
  std::string data;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

}  // namespace cv
