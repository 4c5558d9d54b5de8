// Cursor and video services: every screen output of the forms engine goes through these cells.
#include <string>

#include "forms/engine.h"

namespace cv {

namespace {

// The cell `k` places after (row, col); cells run along the row and on into the next one.
// A cell off the screen stops the program instead of touching memory outside it.
Cell& CellAfter(Program& p, int row, int col, int k) {
  int offset = VideoMemory::Offset(row, col) + k;
  if (offset >= ScreenRows * ScreenCols)
    RunError(RangeCheckError, "screen cell " + std::to_string(k + 1) + " after row " +
                                  std::to_string(row) + " column " + std::to_string(col) +
                                  " runs past the end of the screen");
  return p.platform.video.cells[static_cast<size_t>(offset)];
}

void CheckCount(int count, int limit, const char* what) {
  if (count < 0 || count > limit)
    RunError(RangeCheckError, std::string(what) + ": count " + std::to_string(count) +
                                  " outside 0.." + std::to_string(limit));
}

}  // namespace

void CheckRectangle(int top, int left, int bottom, int right, int maxCells, const char* what) {
  bool onScreen = top >= 1 && left >= 1 && bottom <= ScreenRows && right <= ScreenCols &&
                  top <= bottom && left <= right;
  if (!onScreen || (bottom - top + 1) * (right - left + 1) > maxCells)
    RunError(RangeCheckError, std::string(what) + ": rectangle rows " + std::to_string(top) + ".." +
                                  std::to_string(bottom) + " columns " + std::to_string(left) +
                                  ".." + std::to_string(right) + " does not fit");
}

void GetCell(Program& p, int row, int col, uint8_t& ch, uint8_t& attr) {
  const Cell& c = CellAfter(p, row, col, 0);
  ch = c.ch;
  attr = c.attr;
}

void SetAttributes(Program& p, int row, int col, uint8_t attr, int count) {
  for (int k = 0; k < count; ++k) CellAfter(p, row, col, k).attr = attr;
}

void FillCells(Program& p, int row, int col, uint8_t ch, uint8_t attr, int count) {
  for (int k = 0; k < count; ++k) CellAfter(p, row, col, k) = Cell{ch, attr};
}

void ReadCells(Program& p, int row, int col, ShortString<80>& text, int count) {
  CheckCount(count, 80, "ReadCells");
  text.setLength(count);
  for (int k = 0; k < count; ++k) text[k + 1] = static_cast<char>(CellAfter(p, row, col, k).ch);
}

void WriteText(Program& p, int row, int col, std::string_view text, uint8_t attr, int count) {
  CheckCount(count, 80, "WriteText");
  for (int k = 0; k < count; ++k) {
    uint8_t ch = k < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[static_cast<size_t>(k)]) : ' ';
    CellAfter(p, row, col, k) = Cell{ch, attr};
  }
}

void SaveScreenChars(Program& p, int top, int left, int bottom, int right, WindowBuffer& buffer) {
  CheckRectangle(top, left, bottom, right, static_cast<int>(buffer.size()), "SaveScreenChars");
  size_t k = 0;
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) buffer[k++] = p.platform.video.at(row, col).ch;
}

void CursorOn(Program& p) {
  p.platform.video.cursorVisible = true;
  p.forms.CursorVisible = true;
}

void CursorOff(Program& p) {
  p.platform.video.cursorVisible = false;
  p.forms.CursorVisible = false;
}

void GotoXY(Program& p, int col, int row) {
  // A position off the screen leaves the cursor where it is.
  if (row < 1 || row > ScreenRows || col < 1 || col > ScreenCols) return;
  p.platform.video.cursorRow = row;
  p.platform.video.cursorCol = col;
}

void SetBorderColour(Program& p, uint8_t colour) { p.platform.video.border = colour; }

void ClearWindow(Program& p, int top, int left, int bottom, int right, uint8_t attr, int lines) {
  CheckRectangle(top, left, bottom, right, ScreenRows * ScreenCols, "ClearWindow");
  int height = bottom - top + 1;
  // Scrolls the rectangle up by `lines` rows; 0 (or a count past its height) blanks it all.
  int shift = (lines <= 0 || lines >= height) ? height : lines;
  VideoMemory& v = p.platform.video;
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col)
      v.at(row, col) = row + shift <= bottom ? v.at(row + shift, col) : Cell{' ', attr};
}

}  // namespace cv
