/*
 * Turns the text of a screen log into snapshots, tones and one ordered list of events, which tests
 * then query by row and column. A single line index moves forward through the log: a tone takes
 * one line, a graphics snapshot its header alone, and a text snapshot its header plus 25 character
 * rows and 25 attribute rows. The shape of the text rows is checked while parsing, so the
 * accessors only have to check their indexes.
 */
#include "support/screen_log.h"

#include <sstream>
#include <stdexcept>

#include "platform/characters/cp437.h"

namespace cv::test {
namespace {

[[noreturn]] void Malformed(size_t line, const std::string& why) {
  throw std::runtime_error("screen log line " + std::to_string(line) + ": " + why);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "wait 7 text cursor=12,30 on border=1" and its graphics and exit forms.
Snapshot ParseHeader(const std::string& inner, size_t lineNo) {
  Snapshot s;
  std::istringstream in(inner);
  std::string mode;
  // The stream test comes first, so a header with fewer than three words, or a number that is not
  // one, fails here too.
  if (!(in >> s.kind >> s.number >> mode) || (s.kind != "wait" && s.kind != "exit"))
    Malformed(lineNo, "bad snapshot header");
  if (mode == "text") {
    std::string cursor, onOff, border;
    if (!(in >> cursor >> onOff >> border) || cursor.rfind("cursor=", 0) != 0 || border.rfind("border=", 0) != 0 ||
        (onOff != "on" && onOff != "off"))
      Malformed(lineNo, "bad text header");
    size_t comma = cursor.find(',');
    if (comma == std::string::npos) Malformed(lineNo, "bad cursor");
    // "cursor=" is 7 characters long, so in "cursor=12,30" the comma is at index 9 and substr(7,
    // 2) gives row 12.
    s.cursorRow = std::stoi(cursor.substr(7, comma - 7));
    s.cursorCol = std::stoi(cursor.substr(comma + 1));
    s.cursorOn = onOff == "on";
    s.border = std::stoi(border.substr(7));
  } else if (mode == "graphics") {
    std::string size, image;
    if (!(in >> size >> image) || image.rfind("image=", 0) != 0) Malformed(lineNo, "bad graphics header");
    size_t x = size.find('x');
    if (x == std::string::npos) Malformed(lineNo, "bad size");
    s.graphics = true;
    s.width = std::stoi(size.substr(0, x));
    s.height = std::stoi(size.substr(x + 1));
    s.image = image.substr(6);
  } else {
    Malformed(lineNo, "unknown mode " + mode);
  }
  return s;
}

}  // namespace

// Row 0 wraps to a huge index and, like any row of a graphics snapshot, makes at() throw
// std::out_of_range.
const std::string& Snapshot::Row(int row) const { return rows.at(static_cast<size_t>(row - 1)); }

// In the result the byte at index col - 1 is the cell of column col, which does not hold for
// UTF-8, where a character may take several bytes.
std::string Snapshot::RowCp437(int row) const {
  auto bytes = Utf8ToCp437(Row(row));
  if (!bytes) throw std::runtime_error("row " + std::to_string(row) + " is not code page 437");
  return *bytes;
}

uint8_t Snapshot::Attribute(int row, int col) const {
  return attributes.at(static_cast<size_t>(row - 1)).at(static_cast<size_t>(col - 1));
}

ScreenLog ParseScreenLog(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ScreenLog log;
  size_t i = 0;
  while (i < lines.size()) {
    const std::string& line = lines[i];
    // The length test keeps size() - 8 below from wrapping: "=== ===" has 7 characters, yet passes
    // both marker tests because they share its blank.
    if (line.size() < 8 || line.rfind("=== ", 0) != 0 || line.substr(line.size() - 4) != " ===")
      Malformed(i + 1, "expected a header line");
    std::string inner = line.substr(4, line.size() - 8);
    if (inner.rfind("tone ", 0) == 0) {
      Tone t;
      std::istringstream tone(inner.substr(5));
      if (!(tone >> t.hz >> t.ms)) Malformed(i + 1, "bad tone line");
      log.tones.push_back(t);
      log.events.push_back(inner);
      ++i;
      continue;
    }
    Snapshot s = ParseHeader(inner, i + 1);
    s.header = line;
    ++i;
    if (!s.graphics) {
      // The index is already past the header, so i is the header's own number counted from 1.
      if (i + 50 > lines.size()) Malformed(i, "snapshot shorter than 50 lines");
      for (int r = 0; r < 25; ++r, ++i) {
        auto cells = Utf8ToCp437(lines[i]);
        // The width is counted after conversion, since 80 characters may be more than 80 UTF-8
        // bytes.
        if (!cells || cells->size() != 80) Malformed(i + 1, "text row that is not 80 code page 437 characters");
        s.rows.push_back(lines[i]);
      }
      for (int r = 0; r < 25; ++r, ++i) {
        const std::string& hex = lines[i];
        if (hex.size() != 160) Malformed(i + 1, "attribute row of " + std::to_string(hex.size()) + " digits");
        std::vector<uint8_t> row;
        for (size_t k = 0; k < 160; k += 2) {
          int hi = HexDigit(hex[k]), lo = HexDigit(hex[k + 1]);
          if (hi < 0 || lo < 0) Malformed(i + 1, "bad hex digit");
          // The high digit comes first: "1F" gives 1 * 16 + 15 = 31.
          row.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        s.attributes.push_back(std::move(row));
      }
    }
    // Must precede the move below, which leaves s.kind unspecified.
    log.events.push_back(s.kind + " " + std::to_string(s.number));
    log.snapshots.push_back(std::move(s));
  }
  return log;
}

}  // namespace cv::test
