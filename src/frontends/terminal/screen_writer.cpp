// Minimal updates of a terminal from video memory.
#include "frontends/terminal/screen_writer.h"

#include <algorithm>
#include <vector>

#include "platform/characters/cp437.h"

namespace cv::terminal {
namespace {

std::string Number(int n) { return std::to_string(n); }

// A cursor movement: the sequence itself, or with `n` 1 the short form without a count.
std::string Csi(int n, char final) { return n == 1 ? std::string("\x1b[") + final : "\x1b[" + Number(n) + final; }

std::string CursorPosition(int row, int col) {
  if (col == 1) return row == 1 ? "\x1b[H" : "\x1b[" + Number(row) + "H";
  return "\x1b[" + Number(row) + ";" + Number(col) + "H";
}

// Colours 8 to 15 use the bright codes: 12 becomes 90 + 1 = 91, while 4 becomes 31.
int SgrForeground(int colour) { return colour < 8 ? 30 + PcToAnsiColour(colour) : 90 + PcToAnsiColour(colour - 8); }
int SgrBackground(int colour) { return colour < 8 ? 40 + PcToAnsiColour(colour) : 100 + PcToAnsiColour(colour - 8); }

}  // namespace

int PcToAnsiColour(int pcColour) {
  // PC order: black, blue, green, cyan, red, magenta, brown, grey; ANSI swaps blue and red,
  // cyan and brown (yellow).
  static constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi[pcColour & 7];
}

// Clearing valid_ makes the next Draw repaint everything, and clearing messageShown_ lets
// ShowTooSmall print again with the new size.
void ScreenWriter::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  valid_ = false;
  messageShown_ = false;
}

// Compares the video memory with shown_, the copy of what the terminal holds, and sends only the
// cells that differ. Without a valid copy it sends everything.
void ScreenWriter::Draw(const VideoMemory& video, std::string& out) {
  if (TooSmall()) {
    ShowTooSmall(out);
    return;
  }
  bool everything = !valid_;
  if (everything) {
    ResetPen(out);
    // -1 and 0 stand for "not known": the next ShowCursor then writes its sequence whatever is
    // wanted, and the next MoveTo uses an absolute position.
    cursorShown_ = -1;
    cursorRow_ = cursorCol_ = 0;
    messageShown_ = false;
  }
  if (!video.cursorVisible) ShowCursor(false, out);
  bool framed = rows_ > ScreenRows || cols_ > ScreenCols;
  if (framed && (everything || video.border != shownBorder_)) PaintBorder(video.border, out);
  // Taken before shownBorder_ is updated. PaintBorder blanks whole rows outside the screen, so the
  // notice has to be painted again after it.
  const bool borderChanged = video.border != shownBorder_;
  shownBorder_ = video.border;
  if (noticeRow() > 0 && !notice_.empty() && (everything || borderChanged || !noticeShown_))
    PaintNotice(video.border, out);
  for (int row = 1; row <= ScreenRows; ++row)
    for (int col = 1; col <= ScreenCols; ++col) {
      size_t i = static_cast<size_t>((row - 1) * ScreenCols + (col - 1));
      if (everything || !(video.cells[i] == shown_[i])) WriteCell(row, col, video.cells[i], out);
    }
  valid_ = true;
  if (video.cursorVisible) {
    // The cursor is placed last, as every cell written moves it; clamping keeps it out of the
    // border.
    int row = std::clamp(video.cursorRow, 1, ScreenRows), col = std::clamp(video.cursorCol, 1, ScreenCols);
    MoveTo(top() + row - 1, left() + col - 1, out);
    ShowCursor(true, out);
  }
}

// The text is code page 437, one byte a column, so cutting it at ScreenCols bytes cannot split a
// character.
void ScreenWriter::SetNoticeLine(std::string_view text) {
  notice_.assign(text.substr(0, ScreenCols));
  noticeShown_ = false;
}

void ScreenWriter::PaintNotice(uint8_t border, std::string& out) {
  SetPen(Pen{7, border & 0x0F, false}, out);
  // Blanks the full width first, so that nothing of a longer earlier notice stays behind the new
  // text.
  WriteBlanks(noticeRow(), left(), ScreenCols, out);
  MoveTo(noticeRow(), left(), out);
  for (char c : notice_) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  cursorCol_ = left() + static_cast<int>(notice_.size());
  if (cursorCol_ > cols_) cursorCol_ = 0;
  noticeShown_ = true;
}

// The lines must stay plain ASCII: ShowTooSmall cuts them by bytes, which could split an accented
// letter in UTF-8.
std::vector<std::string> TooSmallMessage(int rows, int cols) {
  const std::string size = Number(cols) + " x " + Number(rows);
  return {
      "Curvador: o terminal precisa de 80 x 25 caracteres (este tem " + size + ").",
      "Aumente a janela do terminal (ou diminua a fonte) ou use --frontend=window,",
      "que abre uma janela propria. O programa segue quando houver espaco.",
      "",
      "Curvador: the terminal needs 80 x 25 characters (this one has " + size + ").",
      "Make the terminal larger (or its font smaller), or use --frontend=window,",
      "which opens a window of its own. The program goes on once there is room.",
      "",
      "ESC ou Ctrl-C: sair / leave.",
  };
}

// Prints once and then does nothing until Resize or a full repaint clears messageShown_, so
// repeated Draw calls send no output while the terminal stays too small.
void ScreenWriter::ShowTooSmall(std::string& out) {
  if (messageShown_) return;
  // The pen is reset before the clear because many terminals erase with the current background
  // colour.
  ResetPen(out);
  out += "\x1b[?25l\x1b[H\x1b[2J";
  // Each line on a row of its own, cut at the terminal's width, as many as it has rows.
  const std::vector<std::string> lines = TooSmallMessage(rows_, cols_);
  for (int row = 1; row <= std::min(rows_, static_cast<int>(lines.size())); ++row) {
    if (row > 1) out += CursorPosition(row, 1);
    out += lines[static_cast<size_t>(row - 1)].substr(0, static_cast<size_t>(std::max(cols_, 1)));
  }
  cursorShown_ = 0;
  cursorRow_ = cursorCol_ = 0;
  messageShown_ = true;
  // The clear wiped the screen, so shown_ no longer matches the terminal and the next real Draw
  // must send every cell.
  valid_ = false;
}

void ScreenWriter::ResetPen(std::string& out) {
  out += "\x1b[0m";
  pen_ = Pen{};
}

// Sends only the attributes that differ from pen_, joined in one sequence: going to attribute 0x1E
// with both colours changed gives "93;44". pen_ must match the terminal's real state, or a needed
// change would be left out.
void ScreenWriter::SetPen(Pen pen, std::string& out) {
  std::string codes;
  auto add = [&codes](int code) {
    if (!codes.empty()) codes += ';';
    codes += Number(code);
  };
  if (pen.fg != pen_.fg) add(SgrForeground(pen.fg));
  if (pen.bg != pen_.bg) add(SgrBackground(pen.bg));
  if (pen.blink != pen_.blink) add(pen.blink ? 5 : 25);
  if (!codes.empty()) out += "\x1b[" + codes + "m";
  pen_ = pen;
}

// Picks the shortest way to a 1-based position, with the absolute sequence as the start. From
// column 10 to 12 in row 5 that takes 7 bytes, "5;12H" form included, and the relative move takes
// 4. A column of 0 with a known row means the right edge was reached, which rules out relative
// column moves.
void ScreenWriter::MoveTo(int row, int col, std::string& out) {
  if (row == cursorRow_ && col == cursorCol_) return;
  std::string best = CursorPosition(row, col);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (cursorRow_ != 0 && col == 1) {
    // Carriage return also works from the right edge, where the column is not known. Line feed
    // moves down without scrolling as long as the row below is on the terminal.
    if (row == cursorRow_) consider("\r");
    if (row == cursorRow_ + 1 && row <= rows_) consider("\r\n");
  }
  if (cursorRow_ == row && cursorCol_ != 0) {
    if (col > cursorCol_)
      consider(Csi(col - cursorCol_, 'C'));
    else
      consider(Csi(cursorCol_ - col, 'D'));
    consider(Csi(col, 'G'));
  } else if (cursorRow_ != 0 && cursorCol_ != 0 && col == cursorCol_) {
    consider(row > cursorRow_ ? Csi(row - cursorRow_, 'B') : Csi(cursorRow_ - row, 'A'));
  }
  // Writing the skipped characters again can be shorter still; RewriteGap then updates cursorCol_
  // itself, and the row stays the same.
  if (cursorRow_ == row && col > cursorCol_ && cursorCol_ != 0 && RewriteGap(row, col, best.size(), out)) return;
  out += best;
  cursorRow_ = row;
  cursorCol_ = col;
}

// Moves right by printing what the terminal already shows there: a gap of 2 costs 2 bytes against
// 4 for the relative move. It returns false, with nothing written, when that would alter the
// screen or save nothing.
bool ScreenWriter::RewriteGap(int row, int col, size_t moveLength, std::string& out) {
  int gap = col - cursorCol_;
  if (gap > 3) return false;
  int screenRow = row - top() + 1, screenCol = cursorCol_ - left() + 1;
  // shown_ covers only the PC screen, so a gap that touches the border cannot be looked up.
  if (screenRow < 1 || screenRow > ScreenRows || screenCol < 1 || screenCol + gap - 1 > ScreenCols) return false;
  std::string text;
  for (int k = 0; k < gap; ++k) {
    const Cell& cell = shown_[static_cast<size_t>((screenRow - 1) * ScreenCols + screenCol - 1 + k)];
    Pen pen{cell.attr & 0x0F, (cell.attr >> 4) & 0x07, (cell.attr & 0x80) != 0};
    // Another pen would recolour the cells, and switching pens would cost more than the move
    // saves.
    if (pen.fg != pen_.fg || pen.bg != pen_.bg || pen.blink != pen_.blink) return false;
    // Only printable ASCII is one byte in UTF-8 and the same character in code page 437.
    if (cell.ch < 0x20 || cell.ch > 0x7E) return false;
    text += static_cast<char>(cell.ch);
  }
  // A cursor movement of the same length is no worse; only a shorter rewrite is taken.
  if (text.size() >= moveLength) return false;
  out += text;
  cursorCol_ = col;
  return true;
}

void ScreenWriter::PaintBorder(uint8_t colour, std::string& out) {
  SetPen(Pen{7, colour & 0x0F, false}, out);
  int first = top(), last = top() + ScreenRows - 1;
  // If left() is 11 on 100 columns, right is 91 and 10 blanks follow on each screen row.
  int right = left() + ScreenCols;  // first column right of the screen
  for (int row = 1; row <= rows_; ++row) {
    if (row < first || row > last) {
      WriteBlanks(row, 1, cols_, out);
    } else {
      if (left() > 1) WriteBlanks(row, 1, left() - 1, out);
      if (right <= cols_) WriteBlanks(row, right, cols_ - right + 1, out);
    }
  }
}

// The count must not run past the terminal's right edge. Ending exactly there leaves the column
// unknown but the row known, so MoveTo can still go on to the next row with CR and LF.
void ScreenWriter::WriteBlanks(int row, int col, int count, std::string& out) {
  MoveTo(row, col, out);
  out.append(static_cast<size_t>(count), ' ');
  cursorCol_ += count;
  if (cursorCol_ > cols_) cursorCol_ = 0;
}

// MoveTo runs before SetPen, so RewriteGap compares the gap with the pen still in use. The
// attribute holds the foreground in bits 0 to 3, the background in bits 4 to 6 and blinking in bit
// 7: 0x9E is foreground 14 on background 1, blinking. Storing the cell in shown_ is what lets the
// next Draw skip it.
void ScreenWriter::WriteCell(int row, int col, const Cell& cell, std::string& out) {
  MoveTo(top() + row - 1, left() + col - 1, out);
  SetPen(Pen{cell.attr & 0x0F, (cell.attr >> 4) & 0x07, (cell.attr & 0x80) != 0}, out);
  AppendUtf8(out, Cp437ToUnicode(cell.ch));
  shown_[static_cast<size_t>((row - 1) * ScreenCols + (col - 1))] = cell;
  ++cursorCol_;
  // At the right edge the terminal keeps the cursor in the last column or waits to wrap: the
  // column is not known for relative moves.
  if (cursorCol_ > cols_) cursorCol_ = 0;
}

void ScreenWriter::ShowCursor(bool visible, std::string& out) {
  int want = visible ? 1 : 0;
  // An unknown state of -1 equals neither value, so the sequence is then sent.
  if (cursorShown_ == want) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursorShown_ = want;
}

}  // namespace cv::terminal
