#pragma once
// Reading the headless front-end's screen log back in tests.

#include <cstdint>
#include <string>
#include <vector>

namespace cv::test {

struct Snapshot {
  std::string header;  // the header line without its line end
  std::string kind;    // "wait" or "exit"
  int number = 0;      // the wait counter, or the exit code
  bool graphics = false;
  int cursorRow = 0, cursorCol = 0;
  bool cursorOn = false;
  int border = 0;
  int width = 0, height = 0;                     // graphics only
  std::string image;                             // graphics only: the picture's file name
  std::vector<std::string> rows;                 // text only: 25 rows as UTF-8
  std::vector<std::vector<uint8_t>> attributes;  // text only: 25 rows of 80 attribute bytes

  // Row 1..25 as UTF-8, and as code page 437 bytes.
  const std::string& Row(int row) const;
  std::string RowCp437(int row) const;
  // Attribute of the cell at row 1..25, column 1..80.
  uint8_t Attribute(int row, int col) const;
};

struct Tone {
  int hz = 0, ms = 0;
  bool operator==(const Tone&) const = default;
};

struct ScreenLog {
  std::vector<Snapshot> snapshots;
  std::vector<Tone> tones;
  // Snapshot and tone lines in the order they were logged: "wait 3", "tone 900 250", "exit 0".
  std::vector<std::string> events;
};

// Parses a whole log; a malformed log throws std::runtime_error naming the line.
ScreenLog ParseScreenLog(const std::string& text);

}  // namespace cv::test
