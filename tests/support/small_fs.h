#pragma once
// A small file system of its own for tests of full and read-only folders: a tmpfs of a given
// size mounted on a folder, in a mount namespace that the test process takes for itself the
// first time (so that nobody outside the process sees the mount, and it goes with the process).
// Mounting needs the right to (root, or CAP_SYS_ADMIN); without it `mounted()` is false and
// `why()` says what failed, for GTEST_SKIP. Works as root, whom permissions do not stop.
//
//   E2eRun run(false);
//   SmallFilesystem fs(run.dir(), 256 * 1024);    // declared after the run: unmounted first
//   if (!fs.mounted()) GTEST_SKIP() << fs.why();
//   CopyResources(run.dir()); ... fs.Fill(); ... fs.MakeReadOnly();

#include <cstddef>
#include <filesystem>
#include <string>

namespace cv::test {

class SmallFilesystem {
 public:
  // Mounts a tmpfs of `bytes` on `folder`, which must exist; what the folder held is hidden.
  SmallFilesystem(const std::filesystem::path& folder, size_t bytes);
  ~SmallFilesystem();
  SmallFilesystem(const SmallFilesystem&) = delete;
  SmallFilesystem& operator=(const SmallFilesystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  // Takes up the room that is left with the file `name`, so that the next write that needs a
  // new block fails with ENOSPC.
  void Fill(const std::string& name = "CHEIO.BIN");
  // From now on nothing on it can be written, by root neither (EROFS).
  void MakeReadOnly();

 private:
  std::filesystem::path folder_;
  size_t bytes_;
  bool mounted_ = false;
  std::string why_;
};

// Writes `bytes` as a sparse file: 4096-byte blocks of zeros are left as holes, which take no
// room until they are written (as a copy made with `cp` leaves them).
void WriteSparse(const std::filesystem::path& path, const std::string& bytes);

}  // namespace cv::test
