// The lock on the folder a run works in.
#include "platform/system/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cv {
namespace {

// The process holding a flock on the file `st` names, as the kernel lists it in /proc/locks
// ("1: FLOCK  ADVISORY  WRITE 1234 fe:00:10953762 0 EOF"); 0 when it shows none.
long FlockHolder(const struct stat& st) {
  char key[64];
  std::snprintf(key, sizeof key, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, advisory, access, file;
    long pid = 0;
    // A waiting lock's line has "->" after the number.
    if (fields >> number >> kind >> advisory >> access >> pid >> file && kind == "FLOCK" && file == key) return pid;
  }
  return 0;
}

std::string CurrentFolderName() {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::current_path(ec);
  return ec ? std::string(".") : folder.string();
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> FolderLock::TakeCurrentFolder() {
  // Closed on exec, so that a command the ports run does not hold the lock after the run.
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  long holder = 0;
  // A holder that the kernel no longer lists has just ended: the lock is tried once more.
  for (int attempt = 0; attempt < 2 && holder == 0; ++attempt) {
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    struct stat st {};
    if (result == 0) {
      fd_ = fd;
      return std::nullopt;
    }
    // A file system without locks is worked in without one.
    if (errno != EWOULDBLOCK || ::fstat(fd, &st) != 0) {
      ::close(fd);
      return std::nullopt;
    }
    holder = FlockHolder(st);
  }
  ::close(fd);
  std::string text = "the folder " + CurrentFolderName() + " is in use by another run of the program";
  if (holder > 0) text += " (process " + std::to_string(holder) + ")";
  return text + "; one program works in a folder at a time";
}

}  // namespace cv
