/*
 * Mounts a size-limited tmpfs over a folder, which can then be filled up or made read-only, and
 * separately writes files with holes. The mount happens in a mount namespace of the process's own,
 * set up at the first attempt. A failed setup does not throw: the constructor leaves the reason in
 * why_ and mounted_ unset, and the destructor then unmounts nothing.
 */
#include "support/small_fs.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace cv::test {

namespace {

// The test process's own mount namespace, with nothing shared back to the one it came from.
bool PrivateMountNamespace(std::string& why) {
  // The outcome holds for the whole process, so a failure is not tried again and later callers get
  // the same reason.
  static int state = 0;  // 0 not tried, 1 done, -1 failed
  static std::string failure;
  if (state == 0) {
    // A new namespace starts with copies of the old mounts, which may still pass changes back;
    // making them private recursively keeps the tmpfs from showing up outside.
    if (::unshare(CLONE_NEWNS) != 0)
      failure = std::string("no mount namespace of its own (unshare: ") + std::strerror(errno) + ")";
    else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      failure = std::string("mounts cannot be made private (") + std::strerror(errno) + ")";
    state = failure.empty() ? 1 : -1;
  }
  why = failure;
  return state == 1;
}

std::string SizeOption(size_t bytes) { return "size=" + std::to_string(bytes) + ",mode=0755"; }

}  // namespace

SmallFilesystem::SmallFilesystem(const std::filesystem::path& folder, size_t bytes) : folder_(folder), bytes_(bytes) {
  if (!PrivateMountNamespace(why_)) return;
  if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, SizeOption(bytes_).c_str()) != 0) {
    why_ = std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
    return;
  }
  mounted_ = true;
}

SmallFilesystem::~SmallFilesystem() {
  // Detaching works even while files in the folder are still open, where a plain unmount would
  // report it busy.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

// Tries sizes 4096, 2048 and so on down to 1, repeating each until a write fails or comes up
// short. A failing write is thus the expected end, not an error.
void SmallFilesystem::Fill(const std::string& name) {
  int fd = ::open((folder_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + name + ": " + std::strerror(errno));
  std::vector<char> block(4096, 'x');
  // Whole blocks first, then single bytes into the last part-block.
  for (size_t size = block.size(); size > 0; size /= 2)
    while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  ::fsync(fd);
  ::close(fd);
}

void SmallFilesystem::MakeReadOnly() {
  // A remount sets the flags anew, so nosuid and nodev are repeated. It fails while a file there
  // is open for writing.
  if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
              SizeOption(bytes_).c_str()) != 0)
    throw std::runtime_error(std::string("cannot make the tmpfs read-only: ") + std::strerror(errno));
}

void WriteSparse(const std::filesystem::path& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  constexpr size_t Block = 4096;
  for (size_t at = 0; at < bytes.size(); at += Block) {
    size_t n = std::min(Block, bytes.size() - at);
    // A block of zeros is skipped and leaves a hole that reads back as zeros; npos, meaning no
    // other byte follows, passes this test too.
    if (bytes.find_first_not_of('\0', at) >= at + n) continue;
    if (::pwrite(fd, bytes.data() + at, n, static_cast<off_t>(at)) != static_cast<ssize_t>(n))
      throw std::runtime_error("cannot write " + path.string());
  }
  // Skipped blocks at the end would leave the file short: 8192 bytes with a zero second half write
  // just 4096, and this sets the full length.
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) throw std::runtime_error("cannot size " + path.string());
  ::close(fd);
}

}  // namespace cv::test
