#pragma once
// Brings a terminal from what it shows to the contents of video memory, writing only the cells
// that changed. The 80 x 25 screen sits in the middle of a larger terminal, framed by cells in
// the border colour (the PC's overscan); a terminal of exactly 80 x 25 shows no border, and a
// smaller one shows a short message instead of the screen.
//
// Colours are the 16 of the terminal's palette: foreground SGR 30-37 and 90-97, background
// 40-47 (100-107 for the bright border colours), blink SGR 5 from bit 7 of the attribute. The
// writer keeps a copy of every cell, of the pen (colours, blink) and of the cursor, and moves the
// cursor with the shortest sequence it knows.

#include <array>
#include <string>
#include <vector>

#include "platform/machine/platform.h"

namespace cv::terminal {

class ScreenWriter {
 public:
  // The terminal's size; what it shows becomes unknown.
  void Resize(int rows, int cols);
  // The terminal shows something else (after a suspension or the graphics screen): the next Draw
  // paints everything.
  void Invalidate() { valid_ = false; }
  // Appends to `out` the bytes that make the terminal show `video`.
  void Draw(const VideoMemory& video, std::string& out);

  // A line of the front-end's own (code page 437) on the terminal row below the screen, in the
  // border's colours, when the terminal has that row; the next Draw shows it.
  void SetNoticeLine(std::string_view text);
  // The terminal row of that line, 0 when there is none.
  int noticeRow() const { return rows_ > ScreenRows && !TooSmall() ? top() + ScreenRows : 0; }

  bool TooSmall() const { return rows_ < ScreenRows || cols_ < ScreenCols; }
  // Terminal row and column (1-based) of screen cell (1, 1).
  int top() const { return (rows_ - ScreenRows) / 2 + 1; }
  int left() const { return (cols_ - ScreenCols) / 2 + 1; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  struct Pen {
    int fg = -1, bg = -1;  // -1: the terminal's default colour
    bool blink = false;
  };
  int rows_ = ScreenRows, cols_ = ScreenCols;
  bool valid_ = false;
  bool messageShown_ = false;
  std::string notice_;
  bool noticeShown_ = false;
  std::array<Cell, ScreenRows * ScreenCols> shown_{};
  uint8_t shownBorder_ = 0;
  Pen pen_;
  int cursorRow_ = 0, cursorCol_ = 0;  // where the terminal's cursor is; 0 when not known
  int cursorShown_ = -1;               // 1 shown, 0 hidden, -1 not known

  void ShowTooSmall(std::string& out);
  void ResetPen(std::string& out);
  void SetPen(Pen pen, std::string& out);
  void MoveTo(int row, int col, std::string& out);
  void PaintNotice(uint8_t border, std::string& out);
  void PaintBorder(uint8_t colour, std::string& out);
  // Blanks in the pen's colours from terminal cell (row, col) on.
  void WriteBlanks(int row, int col, int count, std::string& out);
  void WriteCell(int row, int col, const Cell& cell, std::string& out);
  void ShowCursor(bool visible, std::string& out);
  // Writes the unchanged cells up to (row, col) again when that is shorter than moving.
  bool RewriteGap(int row, int col, size_t moveLength, std::string& out);
};

// What a terminal of `rows` x `cols` shows instead of the screen, a line a row: the size needed,
// how to get it, in Portuguese and in English.
std::vector<std::string> TooSmallMessage(int rows, int cols);

// The pen of a PC attribute byte: foreground low nibble, background bits 4-6, blink bit 7.
int PcToAnsiColour(int pcColour);

}  // namespace cv::terminal
