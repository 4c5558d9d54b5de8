/*
 * Gives tests their own folder, current directory and whole-file byte access, with cleanup left to
 * destructors. A ScopedChdir into a TempDir should be declared after it, so that the process steps
 * out of the folder before the folder is removed. Cleanup swallows its errors; setup, reading and
 * writing throw.
 */
#include "support/temp_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace cv::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp overwrites the six X in place, so the pattern must be a writable string; afterwards it
  // holds the real name.
  std::string pattern = (fs::temp_directory_path() / "curvador-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  if (std::getenv("CURVADOR_KEEP_TEST_DIRS")) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// The old directory is saved before the change. The current directory belongs to the whole
// process, threads included.
ScopedChdir::ScopedChdir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }

ScopedChdir::~ScopedChdir() {
  std::error_code ec;
  fs::current_path(old_, ec);
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

namespace {
constexpr const char* ResourceNames[] = {"CURVADOR.SCR", "CURVADOR.HLP", "CURVADOR.CFG"};
}

std::set<std::string> FolderEntries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

bool ResourcesBuilt() {
  for (const char* name : ResourceNames)
    if (!fs::exists(fs::path(CURVADOR_SHARE_DIR) / name)) return false;
  return true;
}

bool CopyResources(const fs::path& dir) {
  bool all = true;
  for (const char* name : ResourceNames) {
    fs::path from = fs::path(CURVADOR_SHARE_DIR) / name;
    std::error_code ec;
    // A failed existence check counts as missing, but a failed copy throws.
    if (fs::exists(from, ec))
      fs::copy_file(from, dir / name, fs::copy_options::overwrite_existing);
    else
      all = false;
  }
  return all;
}

}  // namespace cv::test
