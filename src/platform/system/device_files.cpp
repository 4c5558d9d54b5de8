// Files that never overwrite: free names taken by creating or moving a file there.
#include "platform/system/device_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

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

namespace {

// The folder part of a path, with its slash ("" for a bare name), and the name after it; a name
// is cut so that what the run adds to it keeps it within the system's limit of 255 bytes.
std::pair<std::string, std::string> FolderAndName(const std::string& path) {
  const size_t base = FileNameStart(path);
  return {path.substr(0, base), path.substr(base, 200)};
}

constexpr std::string_view ReplacementMark = ".tmp-";
constexpr std::string_view WorkingFolderStart = ".curvador-data-";
constexpr std::string_view HiddenEnd = ".tmp";

bool AllOf(std::string_view text, int (*kind)(int)) {
  for (char c : text)
    if (!kind(static_cast<unsigned char>(c))) return false;
  return !text.empty();
}

// The process id that `digits` spells (a positive number of at most nine digits), 0 otherwise.
pid_t ProcessIdOf(std::string_view digits) {
  if (digits.size() > 9 || !AllOf(digits, ::isdigit)) return 0;
  pid_t pid = 0;
  for (char c : digits) pid = pid * 10 + (c - '0');
  return pid;
}

// "PID-XXXXXX" (six letters or digits, as mkstemp makes them): the process id, 0 otherwise.
pid_t ProcessIdBeforeUniqueEnd(std::string_view text) {
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos || text.size() - dash - 1 != 6 || !AllOf(text.substr(dash + 1), ::isalnum))
    return 0;
  return ProcessIdOf(text.substr(0, dash));
}

struct Leftover {
  pid_t pid = 0;
  bool folder = false;
};

// What a name in a folder is of the kinds above: the process that wrote it, and whether it is a
// working folder; a pid of 0 for any other name.
Leftover LeftoverOf(std::string_view name) {
  if (name.starts_with(WorkingFolderStart))
    return {ProcessIdBeforeUniqueEnd(name.substr(WorkingFolderStart.size())), true};
  if (const size_t mark = name.rfind(ReplacementMark); mark != std::string_view::npos && mark > 0)
    if (pid_t pid = ProcessIdBeforeUniqueEnd(name.substr(mark + ReplacementMark.size()))) return {pid, false};
  if (name.size() > 1 + HiddenEnd.size() && name[0] == '.' && name.ends_with(HiddenEnd)) {
    const std::string_view body = name.substr(1, name.size() - 1 - HiddenEnd.size());
    const size_t dot = body.rfind('.');
    const size_t dash = body.rfind('-');
    if (dot != std::string_view::npos && dot > 0 && dash != std::string_view::npos && dash > dot &&
        AllOf(body.substr(dash + 1), ::isdigit))
      return {ProcessIdOf(body.substr(dot + 1, dash - dot - 1)), false};
  }
  return {};
}

bool ProcessEnded(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string ReplacementTemplate(const std::string& path) {
  auto [folder, name] = FolderAndName(path);
  return folder + name + std::string(ReplacementMark) + std::to_string(::getpid()) + "-XXXXXX";
}

std::string HiddenDocumentName(const std::string& name, int n) {
  auto [folder, base] = FolderAndName(name);
  return folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + std::string(HiddenEnd);
}

std::string WorkingFolderTemplate(const std::string& parent) {
  std::string folder = parent.empty() || parent.back() == '/' ? parent : parent + "/";
  return folder + std::string(WorkingFolderStart) + std::to_string(::getpid()) + "-XXXXXX";
}

void RemoveLeftovers(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  std::vector<std::pair<std::string, bool>> ended;
  while (dirent* e = ::readdir(dir)) {
    const Leftover leftover = LeftoverOf(e->d_name);
    if (leftover.pid > 0 && ProcessEnded(leftover.pid)) ended.emplace_back(e->d_name, leftover.folder);
  }
  const int fd = ::dirfd(dir);
  for (const auto& [name, isFolder] : ended) {
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!isFolder && S_ISREG(st.st_mode)) {
      ::unlinkat(fd, name.c_str(), 0);
    } else if (isFolder && S_ISDIR(st.st_mode)) {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::path(folder.empty() ? "." : folder) / name, ec);
    }
  }
  ::closedir(dir);
}

void WriteAll(int fd, std::string_view bytes, const std::string& name) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      throw DeviceError(FileFailure("cannot write", name, err), err);
    }
    done += static_cast<size_t>(n);
  }
}

}  // namespace cv

// fontconfig, under the faces of cairo that the virtual printer uses, keeps what it loaded until
// the process ends; the leak checker of a sanitizer build is told not to count it. It lives here,
// in the one object that the program, curvador-print and the tests all link whenever they can
// reach the devices.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
