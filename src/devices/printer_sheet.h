#pragma once
// One sheet of the virtual printer's continuous paper: the dots the pins struck and the
// characters printed on it, in the printer's own units, and the page that shows them.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "devices/bilevel.h"
#include "devices/document.h"

namespace cv {

// The printer's units: 1/720 inch across (every bit-image density is a whole number of them),
// 1/216 inch down (the finest paper feed).
inline constexpr int PrinterUnitsAcross = 720;
inline constexpr int PrinterUnitsDown = 216;

// The paper is 10 inches wide: the widest line the program prints, a bit image of 1120 columns at
// 120 per inch (9 1/3 inches), with 1/3 inch free on either side. Column 0 of the print line is
// 1/3 inch from the left edge and the top of form 1/3 inch below the top edge.
inline constexpr int PrinterSheetWidth = 10 * PrinterUnitsAcross;
inline constexpr int PrinterLineLeft = PrinterUnitsAcross / 3;
inline constexpr int PrinterLineWidth = 28 * PrinterUnitsAcross / 3;
inline constexpr int PrinterTopOfForm = PrinterUnitsDown / 3;
// A page length (ESC "C") is at most 22 inches.
inline constexpr int PrinterLongestSheet = 22 * PrinterUnitsDown;

// A pin strikes a round dot of 1/72 inch, the pitch of the pins. Dots that touch or overlap
// (neighbouring pins; columns 1/72 inch apart or closer, so 120 per inch) join into one solid
// mark; at 60 per inch a hair of paper stays between them. A dot at (row, column) covers the
// rows row .. row + 3 and the columns column .. column + 10.
inline constexpr int PinPitch = PrinterUnitsDown / 72;
inline constexpr int DotWidth = PrinterUnitsAcross / 72;

// Characters: 10 per inch in a cell whose top is the head's row; capitals 7 pins tall on a
// baseline 7 pins down, descenders to the 9th pin.
inline constexpr int CharacterWidth = PrinterUnitsAcross / 10;
inline constexpr int CharacterBaseline = 7 * PinPitch;
inline constexpr int CharacterDepth = 9 * PinPitch;

// At most this many characters go on one sheet (more only overprint what is there).
inline constexpr size_t MaxCharactersPerSheet = 1 << 16;

class PrinterSheet {
 public:
  // A sheet `length` rows long (top of form to top of form).
  explicit PrinterSheet(int length);

  int length() const { return length_; }
  // A dot struck at a row counted from the sheet's top edge and a column of the print line.
  // Dots off the print line or off the paper are lost.
  void Dot(int row, int column) {
    if (row < 0 || row >= length_ + Overrun || column < 0 || column >= PrinterLineWidth) return;
    Row(row)[column / 64] |= uint64_t{1} << (column % 64);
    rowInked_[static_cast<size_t>(row)] = 1;
    inkedRows_ = std::max(inkedRows_, row + 1);
    inked_ = true;
  }
  // A character of code page 437 in the cell whose top left is (row, column).
  void Character(int row, int column, uint8_t ch);
  bool inked() const { return inked_; }

  // The page showing this sheet. The sheet then becomes the next one, `nextLength` rows long,
  // holding what was printed across its bottom edge (the paper goes on there).
  Page TakePage(int nextLength);
  // A sheet with nothing on it goes on to the next one without a page.
  void Restart(int nextLength);

  // Dots that touch, drawn as one mark: along the row `line` (columns first to last) or down the
  // column `line` (rows first to last).
  struct DotRun {
    int line, first, last;
  };

 private:
  struct TextRun {
    int row, column;
    std::string text;  // UTF-8
    int cells;
  };
  // Rows kept beyond the bottom edge: what a line printed just above it puts on the next sheet.
  static constexpr int Overrun = 32;
  static constexpr int WordsPerRow = (PrinterLineWidth + 63) / 64;

  void FindDotRuns(std::vector<DotRun>& across, std::vector<DotRun>& down) const;
  uint64_t* Row(int row) const { return static_cast<uint64_t*>(dots_.get()) + static_cast<size_t>(row) * WordsPerRow; }
  int KeepOverrun();
  void ClearRows(int first);

  // The longest sheet and its overrun, rows of WordsPerRow words, zero as the system gives them
  // (its pages are mapped only where dots fall); rowInked_ marks the rows that may hold a dot,
  // all of them above inkedRows_, so that a sheet reads and clears only the rows it inked.
  ZeroedPages dots_;
  std::vector<uint8_t> rowInked_;
  int inkedRows_ = 0;
  std::vector<TextRun> texts_;
  size_t characters_ = 0;
  int length_;
  bool inked_ = false;
};

}  // namespace cv
