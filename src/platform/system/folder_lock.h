#pragma once
// One program works in a folder at a time: a run holds a lock on its current folder until it
// ends. The lock is taken on the folder itself (flock), so that nothing is added to the folder
// and a folder that cannot be written is locked like any other; the kernel lets it go when the
// process ends in any way, SIGKILL included, and nothing of it is left behind.

#include <optional>
#include <string>

namespace cv {

class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  // Takes the lock on the current folder for as long as the object lives. Returns why the run
  // cannot work there, naming the folder and the process that holds it. A folder that cannot be
  // opened (no right to read it) or a file system without locks is worked in without the lock.
  std::optional<std::string> TakeCurrentFolder();

 private:
  int fd_ = -1;
};

}  // namespace cv
