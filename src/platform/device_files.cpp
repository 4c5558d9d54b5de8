// Files that never overwrite: free names taken by creating or moving a file there.
#include "platform/device_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cv {

namespace {

std::string Zeros(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return digits;
}

// Moves `from` to `to` unless `to` exists: false when it does.
bool MoveIfFree(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    throw DeviceError(FileFailure("cannot move a document to", to, errno), errno);
  // A file system without the no-replace move: a hard link does the same.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    throw DeviceError(FileFailure("cannot move a document to", to, errno), errno);
  }
  ::unlink(from.c_str());
  return true;
}

}  // namespace

std::string FileFailure(const std::string& what, const std::string& name, int err) {
  return what + " '" + name + "': " + std::strerror(err);
}

// Where the file name begins in a path.
size_t FileNameStart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

std::optional<std::string> DocumentNames::Problem(std::string_view name) {
  if (name.empty()) return "an empty name";
  if (name.back() == '/') return "a folder, not a file name";
  int fields = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') continue;
    if (i + 1 < name.size() && name[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    if (j < name.size() && name[j] == '0') {
      ++j;
      if (j >= name.size() || name[j] < '1' || name[j] > '9') return "a number field other than %d or %0Nd";
      ++j;
    }
    if (j >= name.size() || name[j] != 'd') return "a '%' that is no number field (%d, %03d) and no %%";
    if (++fields > 1) return "more than one number field";
    i = j;
  }
  return std::nullopt;
}

DocumentNames::DocumentNames(std::string name) {
  if (auto problem = Problem(name)) throw std::invalid_argument("document name '" + name + "': " + *problem);
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') {
      name_ += name[i];
    } else if (name[i + 1] == '%') {
      name_ += '%';
      ++i;
    } else {
      field_ = name_.size();
      width_ = name[i + 1] == '0' ? name[i + 2] - '0' : 1;
      i += name[i + 1] == '0' ? 3 : 1;
    }
  }
}

std::string DocumentNames::Candidate(int i) const {
  if (numbered()) return name_.substr(0, field_) + Zeros(i + 1, width_) + name_.substr(field_);
  if (i == 0) return name_;
  const size_t base = FileNameStart(name_);
  size_t dot = name_.rfind('.');
  if (dot == std::string::npos || dot <= base) dot = name_.size();
  return name_.substr(0, dot) + "-" + Zeros(i, 3) + name_.substr(dot);
}

std::string DocumentNames::Folder() const {
  const size_t base = FileNameStart(name_);
  if (base == 0) return ".";
  return base == 1 ? "/" : name_.substr(0, base - 1);
}

std::string MoveToFreeName(const std::string& temporary, const DocumentNames& names) {
  for (int i = 0; i < DocumentNames::MaxCandidates; ++i) {
    std::string name = names.Candidate(i);
    if (MoveIfFree(temporary, name)) return name;
  }
  ::unlink(temporary.c_str());
  throw DeviceError("no free document name after " + names.Candidate(DocumentNames::MaxCandidates - 1), EEXIST);
}

NewFile CreateFreeFile(const DocumentNames& names) {
  for (int i = 0; i < DocumentNames::MaxCandidates; ++i) {
    std::string name = names.Candidate(i);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return {fd, name};
    if (errno != EEXIST) throw DeviceError(FileFailure("cannot create", name, errno), errno);
  }
  throw DeviceError("no free file name after " + names.Candidate(DocumentNames::MaxCandidates - 1), EEXIST);
}

}  // namespace cv

// fontconfig, under the faces of cairo that the virtual printer uses, keeps what it loaded until
// the process ends; the leak checker of a sanitizer build is told not to count it. It lives here,
// in the one object that the program, curvador-print and the tests all link whenever they can
// reach the devices.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
