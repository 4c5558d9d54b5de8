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

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/numbers.h"

namespace cv {

// Resolves `name` against the file system as described above; returns the name unchanged when
// a folder on its path matches nothing.
std::string ResolveFileName(const std::string& name);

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
  // Creates the file anew as TryCreate does, but writes it under a temporary name in the same
  // folder: a file of that name keeps its contents until Close puts the new one in its place,
  // under the name the existing file has. A replacement that is not closed is never put in
  // place; Discard (or the end of the variable) removes it.
  int TryCreateReplacement(const std::string& name, int recordSize);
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
  int recordSize_ = 0;
  long position_ = 0;
  bool readOnly_ = false;
  bool regular_ = false;  // a plain file, whose reads find its end themselves
  int Assign(const std::string& name, int recordSize);
  void RequireOpen(const char* what) const;
  unsigned long long RecordCountBytes();
};

// A text file read by lines and by numbers. Before a number, blanks, tabs and line ends are
// skipped; code 26 counts as the end of the file.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void Open(const std::string& name);
  int TryOpen(const std::string& name);  // error number, 0 on success
  void Close();
  bool IsOpen() const { return open_; }
  // Back to the start of the file (Reset).
  void Rewind();

  // True at the end of the file (or at code 26).
  bool Eof() const;
  // Reads the rest of the current line (without its line end) and moves to the next line.
  std::string ReadLine();
  // Skips the rest of the current line and its line end (ReadLn).
  void SkipLine();
  // Reads a 16-bit integer; a text that is not one stops with run-time error 106 (201 when it
  // does not fit 16 bits). No number left before the end of the file is run-time error 100.
  int16_t ReadInteger();
  // Reads a single-precision real; 106 when it cannot be read or lies outside the single range;
  // 0 at the end of the file.
  float ReadSingle() {
    RequireOpen();
    // Most numbers are plain reals that end where their text ends, at one of 0..32 (the
    // character at end_ is one); they are read where they stand.
    SkipBeforeNumber();
    const char* const start = data_.data() + pos_;
    if (PlainSingle plain = ReadPlainSingle(start);
        plain.length > 0 && static_cast<unsigned char>(start[plain.length]) <= 32) {
      pos_ += plain.length;
      return plain.value;
    }
    return ReadOtherSingle();
  }
  // Skips the blanks, tabs and line ends before the next number; true when a number follows
  // before the end of the file (so that a missing value can be told from a real 0).
  bool NumberFollows() {
    RequireOpen();
    SkipBeforeNumber();
    return pos_ < end_;
  }
  // Characters from the read position to the end of the file.
  size_t CharactersLeft() const;
  // Line number (1-based) of the read position, for error details.
  int LineNumber() const { return line_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::string data_;
  size_t pos_ = 0;
  size_t end_ = 0;  // position of code 26 or the size
  int line_ = 1;
  bool open_ = false;
  // Skips the characters 0..32 before a number. Between the numbers of a row there is mostly one
  // blank; the character at end_ (code 26 or the string's terminating 0) stops both looks ahead.
  void SkipBeforeNumber() {
    if (pos_ < end_ && static_cast<unsigned char>(data_[pos_]) > 32) return;
    if (pos_ + 1 < end_ && data_[pos_] == ' ' && static_cast<unsigned char>(data_[pos_ + 1]) > 32) {
      ++pos_;
      return;
    }
    SkipSeparators();
  }
  void SkipSeparators();
  float ReadOtherSingle();
  std::string_view ReadNumberText();
  void SkipLineEnd();
  std::string Where() const;
  void RequireOpen() const {
    if (!open_) StopNotOpen();
  }
  [[noreturn]] void StopNotOpen() const;
};

// Whole-file helpers for resource and test tools.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace cv
