#include "datatool/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "datatool/tool.h"

namespace cv::datatool {
namespace {

namespace fs = std::filesystem;

std::string Failure(const std::string& name, const std::string& what, int err) {
  return name + ": " + what + ": " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

TempFolder::TempFolder(const fs::path& parent) {
  fs::path base = parent.empty() ? fs::temp_directory_path() : parent;
  std::string pattern = (base / ".curvador-data-XXXXXX").string();
  if (!::mkdtemp(pattern.data()))
    throw DataError(Failure(base.string(), "cannot make a working folder there", errno));
  // Absolute, so that it stays the same folder while a run makes it the current one.
  path_ = fs::absolute(pattern);
}

TempFolder::~TempFolder() {
  std::error_code ec;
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

void CloseInput(const std::string& name, int fd) {
  if (name != "-") ::close(fd);
}

[[noreturn]] void InputFailed(const std::string& name, int err, size_t limit) {
  throw DataError(ShownInput(name) + ": cannot read: " + InputErrorText(err, limit, ProgramInputWait().timeout));
}

}  // namespace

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
  const int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int err = errno;
    CloseInput(name, in);
    throw DataError(Failure(destination, "cannot create", err));
  }
  char buffer[1 << 16];
  size_t total = 0;
  int err = 0;
  bool written = true;
  for (;;) {
    const ssize_t n = ReadInputBytes(in, buffer, sizeof buffer, ProgramInputWait());
    if (n <= 0) {
      err = n < 0 ? errno : 0;
      break;
    }
    total += static_cast<size_t>(n);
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
  if (::close(out) != 0 && err == 0) {
    written = false;
    err = errno;
  }
  if (!written) throw DataError(Failure(destination, "cannot write", err));
  if (err != 0) InputFailed(name, err, limit);
}

void WriteStandardOutput(std::string_view bytes) {
  std::fflush(stdout);
  if (!WriteAll(STDOUT_FILENO, bytes)) throw DataError(Failure("standard output", "cannot write", errno));
}

void PlaceFile(const fs::path& temporary, const std::string& destination, bool replace) {
  if (replace) {
    if (::rename(temporary.c_str(), destination.c_str()) != 0)
      throw DataError(Failure(destination, "cannot put the new file in place", errno));
    return;
  }
  // A link fails when the name is taken, so an existing file is never replaced, even one that
  // appeared while the command ran.
  if (::link(temporary.c_str(), destination.c_str()) != 0) {
    int err = errno;
    if (err == EEXIST) throw DataError(destination + ": the file exists (--force replaces it)");
    throw DataError(Failure(destination, "cannot put the new file in place", err));
  }
  ::unlink(temporary.c_str());
}

void WriteOutput(const std::string& name, std::string_view bytes) {
  if (name == "-") return WriteStandardOutput(bytes);
  std::string temporary = (FolderOfName(name) / (fs::path(name).filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw DataError(Failure(name, "cannot create a temporary file beside it", errno));
  // The new file takes the permissions a file created by name would have.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    throw DataError(Failure(name, "cannot write", err));
  }
  try {
    PlaceFile(temporary, name, true);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace cv::datatool
