#pragma once
// Files of the commands: standard input and output for "-", outputs written whole into a
// temporary file beside their name and renamed over it (so a command that fails half-way
// writes nothing), and private working folders.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "layout/records.h"
#include "platform/files.h"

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

// The largest curve data file: a chart whose header is the last record a directory can name
// (32767) and its ten curves behind it.
inline constexpr size_t CurveFileLimit = static_cast<size_t>(32767 + 1 + CurvesPerChart) * CurveRecordSize;

// The whole of a file, or of standard input for "-", of at most `limit` bytes; a device or a
// pipe is read within the device time-out. DataError naming the file otherwise.
std::string ReadInput(const std::string& name, size_t limit = TextInputLimit);

// Copies a file, or standard input for "-", of at most `limit` bytes into the new file
// `destination`, a piece at a time, as ReadInput reads it.
void CopyInput(const std::string& name, const std::string& destination, size_t limit);

// Writes `bytes` to standard output for "-", else whole into a temporary file beside `name`
// that replaces `name` once complete. DataError naming the file when that fails.
void WriteOutput(const std::string& name, std::string_view bytes);

// Puts the complete file `temporary` (in the same folder) in the place of `destination`:
// replacing an existing file only when `replace`, otherwise DataError when one is there.
void PlaceFile(const std::filesystem::path& temporary, const std::string& destination, bool replace);

// Writes bytes to standard output; DataError when that fails.
void WriteStandardOutput(std::string_view bytes);

}  // namespace cv::datatool
