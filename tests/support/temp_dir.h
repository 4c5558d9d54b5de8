#pragma once
// A fresh temporary directory for one test, removed afterwards (kept when the environment
// variable CURVADOR_KEEP_TEST_DIRS is set, for looking at what a failing test left).

#include <filesystem>
#include <set>
#include <string>

namespace cv::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Makes the directory the current one for the object's lifetime.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::filesystem::path& dir);
  ~ScopedChdir();
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

 private:
  std::filesystem::path old_;
};

// Whole-file helpers; ReadBytes throws std::runtime_error when the file cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// The names in a folder, dot files included.
std::set<std::string> FolderEntries(const std::filesystem::path& folder);

// The three resource files (CURVADOR.SCR, CURVADOR.HLP, CURVADOR.CFG) that the build compiled;
// copies those there are into `dir` and returns whether all three were there.
bool CopyResources(const std::filesystem::path& dir);
bool ResourcesBuilt();

}  // namespace cv::test
