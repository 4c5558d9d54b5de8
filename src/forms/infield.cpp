// In-field editing on the screen cells of the current field, the insert mode and the print of
// the text screen.
#include <string>

#include "forms/engine.h"

namespace cv {

namespace {

// Edits the current field directly in the video cells, so the screen row itself serves as the edit
// buffer. CursorRow and CursorCol in FormsState say which cell is meant, and code that moves the
// column also calls PlaceHardwareCursor to keep the visible cursor with it. InsertMode feeds keys
// to two helpers until one returns true, then hands the ending key back to its caller.
// PrintTextScreen turns the whole screen into plain characters for the printer.
constexpr int IndicatorRow = 2;
constexpr int IndicatorCol = 71;
constexpr std::string_view InsertIndicator = " INSERT ";

Cell& FieldCell(Program& p, int col) { return p.platform.video.at(p.forms.CursorRow, col); }

// Inserts a character at the cursor, pushing the rest of the field right; a field whose last
// column is taken refuses it.
void InsertChar(Program& p, uint8_t ch) {
  FormsState& f = p.forms;
  int last = FieldLastCol(p);
  if (FieldCell(p, last).ch != ' ') return;
  // Copying starts at the right so that a cell is read before it is overwritten: with AB and three
  // blanks in the field and the cursor on B, inserting X gives AXB and two blanks.
  for (int col = last; col > f.CursorCol; --col) FieldCell(p, col) = FieldCell(p, col - 1);
  FieldCell(p, f.CursorCol).ch = ch;
  if (f.CursorCol < last) {
    ++f.CursorCol;
    PlaceHardwareCursor(p);
  }
}

// Handles one plain key of insert mode; true when it ends the mode.
bool InsertPlainKey(Program& p, uint8_t key) {
  if (key == keys::ESC || key == keys::ENTER || key == keys::LF) return true;
  if (key == keys::BS)
    BackspaceInField(p);
  else if (key != keys::TAB)
    InsertChar(p, key);
  return false;
}

// Handles one extended key of insert mode; true when it ends the mode.
bool InsertExtendedKey(Program& p, uint8_t key) {
  const FormsState& f = p.forms;
  switch (key) {
    case keys::F2: GeneralHelp(p); return false;
    case keys::F1: FieldHelp(p); return false;
    case keys::AltP: PrintTextScreen(p); return false;
    case keys::AltR: InsertChar(p, 0xFB); return false;
  }
  // The four keys above are handled first, so they do not end the mode even when the exit list
  // holds them.
  if (IsExitKey(p, key) || key == keys::Up || key == keys::Down || key == keys::Ins) return true;
  if (key == keys::Left || key == keys::Right) {
    int edge = key == keys::Left ? FieldFirstCol(p) : FieldLastCol(p);
    // An arrow at the edge of the field ends the mode, and InsertMode's caller receives that arrow
    // in `key`.
    if (f.CursorCol == edge) return true;
    MoveCursorInField(p, key);
    return false;
  }
  if (key == keys::Home || key == keys::End || key == keys::Del || key == keys::CtrlEnd) EditKey(p, key);
  return false;
}

char PrintedChar(uint8_t ch) {
  if (ch < 126) return static_cast<char>(ch);
  switch (ch) {
    case 0xBF:
    case 0xC0:
    case 0xD9:
    case 0xDA: return '+';
    case 0xB3:
    case 0xB4: return '|';
    case 0xC4: return '-';
    case 0x80: return 'C';
    case 0x87: return 'c';
    case 0xFB: return 'R';
    default: return ' ';
  }
}

}  // namespace

void BackspaceInField(Program& p) {
  // Without this guard MoveCursorInField would stay put and DeleteAtCursor would remove the
  // character under the cursor.
  if (p.forms.CursorCol <= FieldFirstCol(p)) return;
  MoveCursorInField(p, keys::Left);
  DeleteAtCursor(p);
}

void TypeOverChar(Program& p, uint8_t key, bool& atEnd) {
  FormsState& f = p.forms;
  atEnd = false;
  FieldCell(p, f.CursorCol).ch = key;
  if (f.CursorCol < FieldLastCol(p)) {
    ++f.CursorCol;
    PlaceHardwareCursor(p);
  } else {
    atEnd = true;
  }
}

void EditKey(Program& p, uint8_t key) {
  FormsState& f = p.forms;
  switch (key) {
    case keys::Left:
    case keys::Right: MoveCursorInField(p, key); break;
    case keys::Del: DeleteAtCursor(p); break;
    case keys::Home:
      f.CursorCol = static_cast<uint8_t>(FieldFirstCol(p));
      PlaceHardwareCursor(p);
      break;
    case keys::End:
      f.CursorCol = static_cast<uint8_t>(FieldLastCol(p));
      PlaceHardwareCursor(p);
      break;
    case keys::CtrlEnd: ClearToEndOfField(p); break;
  }
}

void MoveCursorInField(Program& p, uint8_t key) {
  FormsState& f = p.forms;
  if (key == keys::Left) {
    if (f.CursorCol <= FieldFirstCol(p)) return;
    --f.CursorCol;
  } else {
    if (f.CursorCol >= FieldLastCol(p)) return;
    ++f.CursorCol;
  }
  PlaceHardwareCursor(p);
}

void DeleteAtCursor(Program& p) {
  int last = FieldLastCol(p);
  for (int col = p.forms.CursorCol; col < last; ++col) FieldCell(p, col) = FieldCell(p, col + 1);
  // The last column has no neighbour to copy, so it is blanked with its attribute kept: ABCD with
  // the cursor on B becomes ACD and a blank.
  FieldCell(p, last).ch = ' ';
}

void ClearToEndOfField(Program& p) {
  // Taken before the loop, because writing whole cells replaces the attribute as well.
  uint8_t attr = FieldCell(p, p.forms.CursorCol).attr;
  for (int col = p.forms.CursorCol; col <= FieldLastCol(p); ++col) FieldCell(p, col) = Cell{' ', attr};
}

void InsertMode(Program& p, uint8_t& key) {
  ShortString<80> saved;
  ReadCells(p, IndicatorRow, IndicatorCol, saved, static_cast<int>(InsertIndicator.size()));
  WriteText(p, IndicatorRow, IndicatorCol, InsertIndicator, AttrField, static_cast<int>(InsertIndicator.size()));
  for (;;) {
    key = p.platform.keyboard.ReadByte();
    // A zero byte announces an extended key, whose scan code is the next byte; Down comes as 0 and
    // 80, and `key` ends up as 80.
    if (key != 0 ? InsertPlainKey(p, key) : InsertExtendedKey(p, key = p.platform.keyboard.ReadByte())) break;
  }
  // ReadCells saved characters without attributes, so they all go back in the background colour.
  WriteText(p, IndicatorRow, IndicatorCol, saved.view(), AttrBackground, saved.length());
}

void PrintTextScreen(Program& p) {
  std::string out;
  out.reserve(1 + ScreenRows * (ScreenCols + 1));
  out += '\f';
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int col = 1; col <= ScreenCols; ++col) out += PrintedChar(p.platform.video.at(row, col).ch);
    out += '\n';
  }
  ByteSink& printer = p.platform.printer();
  printer.Write(out);
  printer.Flush();
  p.platform.EndPrintout();
}

}  // namespace cv
