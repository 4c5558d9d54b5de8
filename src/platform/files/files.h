#pragma once
// Files of fixed-size records and text files read with the system's reading rules.
//
// Names are matched without regard to case, as on the original system: opening an existing file
// takes an exact match first, else the one entry of each path component that matches without
// regard to case (of several, the first in byte order); a new file takes its name as given, in
// the folder that the same rule finds.
// Blanks at the end of a name are ignored, as the system ignores them.
//
// Every failure stops the program with a run-time error whose detail names the file.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/input_files.h"

namespace cv {

// Resolves `name` against the file system as described above; returns the name unchanged when
// a folder on its path matches nothing.
std::string ResolveFileName(const std::string& name);

// How long an input that is a device or a named pipe (a text file, a key script) may go without
// a byte, the device time-out; zero waits for ever. A stop signal ends every such wait at once.
void SetInputTimeout(std::chrono::milliseconds timeout);
// How the program's inputs are waited for: that time-out, and no wait after a stop signal.
InputWait ProgramInputWait();

// The most a text file that is a device or a named pipe may hold, which is read whole when it is
// opened: the text of the rows a chart takes (1535) with the x column and 200 curve columns
// (the twenty charts of a file) of 24 characters each is 7.4 MB.
inline constexpr size_t TextInputLimit = 8 << 20;
// The longest line a text file's ReadLine holds: many times the longest line of names or of
// numbers a text file the program takes can have (a row of 201 numbers of 64 characters is under
// 13 KB); a line is skipped whatever its length.
inline constexpr size_t TextLineLimit = 1 << 20;

// Whether the two names, resolved as above, are one existing file (under any spelling or path).
bool SameFile(const std::string& a, const std::string& b);

// A file of fixed-size records ("file of CurveRecord"). Opening a file variable that is already
// open closes it first.
class RecordFile {
 public:
  enum class Mode { ReadWrite, ReadOnly };
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Opens an existing file (Reset).
  void Open(const std::string& name, int recordSize, Mode mode = Mode::ReadWrite);
  // Same, but reports failure instead of stopping: returns the error number, 0 on success.
  int TryOpen(const std::string& name, int recordSize, Mode mode = Mode::ReadWrite);
  // Creates the file, or empties it when it exists (Rewrite), for reading and writing.
  void Create(const std::string& name, int recordSize);
  int TryCreate(const std::string& name, int recordSize);
  // Creates a file under a name of the program's own (the work file), as Create does but never
  // through a link: a plain file of that name is erased and made anew; a symbolic link or
  // anything else standing there stops the program with run-time error 5 naming it, and is left
  // as it is.
  void CreateOwn(const std::string& name, int recordSize);
  // Creates the file anew as TryCreate does, but writes it under a temporary name in the same
  // folder: a file of that name keeps its contents until Close puts the new one in its place,
  // under the name the existing file has. A replacement that is not closed is never put in
  // place; Discard (or the end of the variable) removes it. The temporary name carries the
  // process id (platform/system/device_files.h), and what killed runs left beside it is removed first.
  int TryCreateReplacement(const std::string& name, int recordSize);
  // Has Close keep the file the replacement takes the place of, under its name followed by
  // `suffix` (an older file of that name gives way), until the variable is opened again.
  void KeepReplacedFileAs(const std::string& suffix) { keepSuffix_ = suffix; }
  // The name Close kept the replaced file under; empty when there was none to keep.
  const std::string& keptName() const { return kept_; }
  // Closes the file; a replacement takes the place of the file it replaces.
  void Close();
  // Drops a replacement that is still open, leaving the file it was to replace as it was.
  void Discard();
  // Erases the named file; the file variable must be closed.
  void Erase();
  // Erases the file last named when the variable is closed, and reports failure instead of
  // stopping: returns whether the file was erased.
  bool TryErase();
  bool IsOpen() const { return file_ != nullptr; }

  // Positions to record n (n >= 0); beyond the end is allowed.
  void Seek(long record);
  // Reads the record at the position into `buffer` (recordSize bytes) and advances. A read at
  // or past the end transfers nothing, reports no error and leaves the buffer as it was.
  // Returns whether a record was transferred. A partial record at the end is error 100.
  bool Read(void* buffer);
  // Reads `count` records in one piece; fewer than count is run-time error 100.
  void ReadBlock(void* buffer, int count);
  // Writes one record at the position and advances; past the end the file grows.
  void Write(const void* buffer);
  // Writes `count` records from the position in one piece and advances. A failure names the
  // first record that was not written whole.
  void WriteBlock(const void* buffer, int count);
  // Gives records first..first+count-1 their room on the disk (the holes of a sparse file
  // included), so that writing them afterwards cannot fail for want of room: a file system
  // that has none stops the program with run-time error 101 before anything is written. A file
  // system that cannot reserve room is left to the writes.
  void ReserveRecords(long first, int count);
  long Position() const { return position_; }
  long RecordCount();  // whole records in the file
  const std::string& name() const { return name_; }

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  std::string path_;
  std::string temporary_;  // the replacement's name until Close puts it in place
  std::string keepSuffix_;
  std::string kept_;
  int recordSize_ = 0;
  long position_ = 0;
  bool readOnly_ = false;
  bool regular_ = false;  // a plain file, whose reads find its end themselves
  int Assign(const std::string& name, int recordSize);
  void TakeDescriptor(int fd);
  void RequireOpen(const char* what) const;
  unsigned long long RecordCountBytes();
};

// A text file read by lines and by numbers. Before a number, blanks, tabs and line ends are
// skipped; code 26 counts as the end of the file. A plain file is read a window at a time, up to
// the size it had when it was opened, so that a large file costs no more memory than a small
// one; a device or a pipe is read to its end when it is opened, up to TextInputLimit and within
// the input time-out for each byte (either failing stops the program with run-time error 100).
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  void Open(const std::string& name);
  int TryOpen(const std::string& name);  // error number, 0 on success
  void Close();
  bool IsOpen() const { return open_; }
  // Back to the start of the file (Reset).
  void Rewind();

  // True at the end of the file (or at code 26).
  bool Eof();
  // Reads the rest of the current line (without its line end) and moves to the next line; a
  // line longer than TextLineLimit stops the program with run-time error 100.
  std::string ReadLine();
  // Skips the rest of the current line and its line end (ReadLn).
  void SkipLine();
  // Moves past `text` when the file goes on with it at the read position (a byte order mark);
  // true then.
  bool SkipText(std::string_view text);
  // Reads a 16-bit integer; a text that is not one stops with run-time error 106 (201 when it
  // does not fit 16 bits). No number left before the end of the file is run-time error 100.
  int16_t ReadInteger();
  // Reads a single-precision real; 106 when it cannot be read or lies outside the single range;
  // 0 at the end of the file.
  float ReadSingle();
  // Reads up to `count` singles into `values`, as ReadSingle does, and returns how many there
  // were before the end of the file; `lastLine` is then the line the read position stood on
  // after the last of them, before the separators that lead to the end were skipped.
  size_t ReadSingles(float* values, size_t count, int& lastLine);
  // Skips the blanks, tabs and line ends before the next number; true when a number follows
  // before the end of the file (so that a missing value can be told from a real 0).
  bool NumberFollows();
  // Characters from the read position to the end of the file (at most: a code 26 may end it
  // sooner).
  size_t CharactersLeft() const;
  // Line number (1-based) of the read position, for error details.
  int LineNumber() const { return line_; }
  const std::string& name() const { return name_; }

 private:
  static constexpr size_t WindowSize = 64 * 1024;
  // The characters of a number's text that count, which the window holds from a number on
  // (unless the file ends sooner): more than the longest plain real and the character after it.
  static constexpr size_t NumberTextLength = 64;
  std::string name_;
  int fd_ = -1;                         // a plain file
  unsigned long long fileSize_ = 0;     // its size when it was opened
  unsigned long long windowStart_ = 0;  // the place in the file of the window's first character
  unsigned long long readOffset_ = 0;   // where the next read of the file starts
  // The characters of the file from windowStart_ on up to end_, where a 0 stands, and room for
  // PlainSinglePadding more behind it.
  std::string window_;
  size_t pos_ = 0;
  size_t end_ = 0;     // code 26, the end of the file or the end of what has been read of it
  bool atEnd_ = true;  // end_ is code 26 or the end of the file
  int line_ = 1;
  bool open_ = false;
  char numberText_[NumberTextLength] = {};

  void Fill(size_t wanted);
  void Refill(size_t wanted);
  int ReadOn();
  int ReadToEnd(int fd);
  void CloseDescriptor();
  void SkipBeforeNumber();
  void SkipSeparators();
  float ReadOtherSingle();
  std::string_view ReadNumberText();
  void SkipLineEnd();
  void PassLine(std::string* text);
  std::string Where() const;
  void RequireOpen() const {
    if (!open_) StopNotOpen();
  }
  [[noreturn]] void StopNotOpen() const;
};

// The whole of a file of at most `limit` bytes, a device or a pipe read within the input
// time-out; nothing when it cannot be read, with `why` saying why (also when a stop signal ended
// the wait).
std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit, std::string& why);

}  // namespace cv
