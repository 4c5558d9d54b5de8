#pragma once
// Files of the commands: standard input and output for "-", outputs (written as streams to a
// device or pipe, else whole into a temporary file beside their file and renamed over it, so
// that a command that fails half-way writes nothing), and private working folders.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "layout/records.h"
#include "platform/files/files.h"

namespace cv::datatool {

// A fresh folder ".curvador-data-PID-XXXXXX" in `parent` (the system's temporary folder when
// empty), removed with everything in it at the end of the object; those that killed runs left
// in `parent` are removed first.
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

// A file, or standard input for "-", read a block at a time, each block within the device
// time-out; a device or a pipe may give at most TextInputLimit bytes. DataError naming it when it
// cannot be opened or read.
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
  int fd_;
  std::string name_, shown_;
  size_t limit_ = SIZE_MAX;  // how much the input may give
  size_t read_ = 0;
};

// The whole of a file, or of standard input for "-", of at most `limit` bytes; a device or a
// pipe is read within the device time-out. DataError naming the file otherwise.
std::string ReadInput(const std::string& name, size_t limit = TextInputLimit);

// Copies a file, or standard input for "-", of at most `limit` bytes into the new file
// `destination`, a piece at a time, as ReadInput reads it.
void CopyInput(const std::string& name, const std::string& destination, size_t limit);

// Where a command writes: standard output for "-"; a character device or a named pipe, written
// as it is; else a file, replaced whole. A symbolic link is followed to the file it names, which
// is replaced in its own folder, so that the link stays. Replacement files that killed runs left
// in that folder are removed when the output is taken.
class Output {
 public:
  // DataError when the name cannot be an output: a resource file's name, a link to nothing, a
  // folder or a block device.
  explicit Output(const std::string& name);
  const std::string& name() const { return name_; }
  // Where a file that is to be put in the output's place is made (Place): the folder of the file
  // it replaces; empty for standard output and streams, which take a copy of it.
  std::filesystem::path folder() const;
  // DataError when `input` is the very file the output writes (under any name or link).
  void RequireOtherThan(const std::string& input) const;
  // Writes `bytes` as the whole output; DataError naming it when that fails.
  void Write(std::string_view bytes) const;
  // Puts the complete file `complete` (made in folder()) in the output's place: replacing an
  // existing file only when `replace`, otherwise DataError when one is there.
  void Place(const std::filesystem::path& complete, bool replace) const;

 private:
  enum class Kind { StandardOutput, Stream, File };
  std::string name_;  // as the command line gives it
  std::string path_;  // the file written, links followed
  Kind kind_ = Kind::File;
  void WriteStream(std::string_view bytes) const;
};

// Copies the file `from` to `to` (a file of a private working folder, replaced when it is
// there); DataError naming `from` when that fails, with the reason of the failed read or write.
void CopyInto(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes bytes to standard output; DataError when that fails.
void WriteStandardOutput(std::string_view bytes);

}  // namespace cv::datatool
