#pragma once
// Files of the commands: standard input and output for "-", outputs written whole into a
// temporary file beside their name and renamed over it (so a command that fails half-way
// writes nothing), and private working folders.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace cv::datatool {

// A fresh folder ".curvador-data-XXXXXX" in `parent` (the system's temporary folder when
// empty), removed with everything in it at the end of the object.
class TempFolder {
 public:
  explicit TempFolder(const std::filesystem::path& parent = {});
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The folder a file name lies in ("." for a bare name).
std::filesystem::path FolderOfName(const std::string& name);

// A file, or standard input for "-", read a block at a time; DataError naming it when it cannot
// be opened or read.
class InputFile {
 public:
  explicit InputFile(const std::string& name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  // Appends the next block of at most 64 KiB to `bytes`; false at the end of the input.
  bool ReadBlock(std::string& bytes);
  const std::string& shown() const { return shown_; }  // "standard input" for "-"

 private:
  std::FILE* file_;
  std::string shown_;
};

// The whole of a file, or of standard input for "-"; DataError naming the file otherwise.
std::string ReadInput(const std::string& name);

// Writes `bytes` to standard output for "-", else whole into a temporary file beside `name`
// that replaces `name` once complete. DataError naming the file when that fails.
void WriteOutput(const std::string& name, std::string_view bytes);

// Puts the complete file `temporary` (in the same folder) in the place of `destination`:
// replacing an existing file only when `replace`, otherwise DataError when one is there.
void PlaceFile(const std::filesystem::path& temporary, const std::string& destination, bool replace);

// Writes bytes to standard output; DataError when that fails.
void WriteStandardOutput(std::string_view bytes);

}  // namespace cv::datatool
