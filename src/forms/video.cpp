// Cursor and video services: every screen output of the forms engine goes through these cells.
#include <string>

#include "forms/engine.h"

namespace cv {

namespace {

// Reads, writes, fills and scrolls the cells of the text screen, with rows and columns counted
// from 1. Runs of cells go through CellAfter, which stops a run that would leave the end of the
// screen, while rectangles are checked whole before their first cell is touched. Text transfers
// are first limited to 80 characters, the capacity of the strings that receive them. A count or
// rectangle that does not fit ends in a range error, but a cursor position off the screen is
// simply ignored.
void CheckCount(int count, int limit, const char* what) {
  if (count < 0 || count > limit)
    RunError(RangeCheckError,
             std::string(what) + ": count " + std::to_string(count) + " outside 0.." + std::to_string(limit));
}

}  // namespace

// A run may continue into the next row: on an 80-column screen, k = 3 from row 3 column 79 is row
// 4 column 2.
Cell& TextScreen::CellAfter(int row, int col, int k) {
  int offset = VideoMemory::Offset(row, col) + k;
  if (offset >= ScreenRows * ScreenCols)
    RunError(RangeCheckError, "screen cell " + std::to_string(k + 1) + " after row " + std::to_string(row) +
                                  " column " + std::to_string(col) + " runs past the end of the screen");
  return video_.cells[static_cast<size_t>(offset)];
}

void CheckRectangle(int top, int left, int bottom, int right, int maxCells, const char* what) {
  bool onScreen = top >= 1 && left >= 1 && bottom <= ScreenRows && right <= ScreenCols && top <= bottom &&
                  left <= right;
  // The position is tested first, so the cell count is computed from small numbers only. Rows 1 to
  // 10 by columns 1 to 40 need room for 400 cells.
  if (!onScreen || (bottom - top + 1) * (right - left + 1) > maxCells)
    RunError(RangeCheckError, std::string(what) + ": rectangle rows " + std::to_string(top) + ".." +
                                  std::to_string(bottom) + " columns " + std::to_string(left) + ".." +
                                  std::to_string(right) + " does not fit");
}

void GetCell(TextScreen& screen, int row, int col, uint8_t& ch, uint8_t& attr) {
  const Cell& c = screen.CellAfter(row, col, 0);
  ch = c.ch;
  attr = c.attr;
}

void SetAttributes(TextScreen& screen, int row, int col, uint8_t attr, int count) {
  // A count of 0 or less changes nothing. A run that is too long fails at the first cell past the
  // end, after the cells before it were set.
  for (int k = 0; k < count; ++k) screen.CellAfter(row, col, k).attr = attr;
}

void FillCells(TextScreen& screen, int row, int col, uint8_t ch, uint8_t attr, int count) {
  for (int k = 0; k < count; ++k) screen.CellAfter(row, col, k) = Cell{ch, attr};
}

void ReadCells(TextScreen& screen, int row, int col, ShortString<80>& text, int count) {
  CheckCount(count, 80, "ReadCells");
  text.setLength(count);
  for (int k = 0; k < count; ++k) text[k + 1] = static_cast<char>(screen.CellAfter(row, col, k).ch);
}

void WriteText(TextScreen& screen, int row, int col, std::string_view text, uint8_t attr, int count) {
  CheckCount(count, 80, "WriteText");
  for (int k = 0; k < count; ++k) {
    // Text shorter than the count is filled up with blanks and longer text is cut: "AB" with a
    // count of 4 covers four cells.
    uint8_t ch = k < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[static_cast<size_t>(k)]) : ' ';
    screen.CellAfter(row, col, k) = Cell{ch, attr};
  }
}

// The characters are packed row after row without gaps, so the second row starts at index right -
// left + 1. Attributes are not saved.
void SaveScreenChars(TextScreen& screen, int top, int left, int bottom, int right, WindowBuffer& buffer) {
  CheckRectangle(top, left, bottom, right, static_cast<int>(buffer.size()), "SaveScreenChars");
  size_t k = 0;
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) buffer[k++] = screen.at(row, col).ch;
}

// The state flag follows the hardware cursor; change both together.
void CursorOn(FormsContext& fc) {
  fc.screen.ShowCursor(true);
  fc.forms.CursorVisible = true;
}

void CursorOff(FormsContext& fc) {
  fc.screen.ShowCursor(false);
  fc.forms.CursorVisible = false;
}

void GotoXY(TextScreen& screen, int col, int row) {
  // A position off the screen leaves the cursor where it is.
  if (row < 1 || row > ScreenRows || col < 1 || col > ScreenCols) return;
  screen.PlaceCursor(row, col);
}

void SetBorderColour(TextScreen& screen, uint8_t colour) { screen.SetBorder(colour); }

void ClearWindow(TextScreen& screen, int top, int left, int bottom, int right, uint8_t attr, int lines) {
  CheckRectangle(top, left, bottom, right, ScreenRows * ScreenCols, "ClearWindow");
  int height = bottom - top + 1;
  // Scrolls the rectangle up by `lines` rows; 0 (or a count past its height) blanks it all.
  int shift = (lines <= 0 || lines >= height) ? height : lines;
  // Rows are filled from the top, so each source row is read before it is overwritten. With rows 1
  // to 5 and a shift of 2, rows 1 to 3 take 3 to 5, and rows 4 and 5 are blanked.
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col)
      screen.at(row, col) = row + shift <= bottom ? screen.at(row + shift, col) : Cell{' ', attr};
}

}  // namespace cv
