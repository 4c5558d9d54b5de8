// In-field editing on the screen cells of the current field, the insert mode and the print of
// the text screen.
#include <string>

#include "forms/engine.h"

namespace cv {

namespace {

// Edits a field directly on the text screen: the characters in the cells of the cursor row are
// what these routines change, and the cursor column in the forms state says where the next change
// lands. InsertMode runs its own key loop and sends plain and extended keys to two handlers, which
// share the cursor, delete and clear routines with EditKey. Work is bounded by the field's first
// and last column, so the cells beside it keep their content. The screen print reads the same
// cells and reduces them to plain characters.
constexpr int IndicatorRow = 2;
constexpr int IndicatorCol = 71;
constexpr std::string_view InsertIndicator = " INSERT ";

Cell& FieldCell(FormsContext& fc, int col) { return fc.screen.at(fc.forms.CursorRow, col); }

// Inserts a character at the cursor, pushing the rest of the field right; a field whose last
// column is taken refuses it.
void InsertChar(FormsContext& fc, uint8_t ch) {
  FormsState& f = fc.forms;
  int last = FieldLastCol(f);
  if (FieldCell(fc, last).ch != ' ') return;
  // Copying runs from the right end leftwards, or the cursor's character would be smeared over the
  // rest of the field. In columns 10 to 14 with the cursor on 11, 14 takes 13, 13 takes 12, 12
  // takes 11, and column 11 is free for the new character.
  for (int col = last; col > f.CursorCol; --col) FieldCell(fc, col) = FieldCell(fc, col - 1);
  FieldCell(fc, f.CursorCol).ch = ch;
  if (f.CursorCol < last) {
    ++f.CursorCol;
    PlaceHardwareCursor(fc);
  }
}

// Handles one plain key of insert mode; true when it ends the mode.
bool InsertPlainKey(FormsContext& fc, uint8_t key) {
  if (key == keys::ESC || key == keys::ENTER || key == keys::LF) return true;
  // TAB is swallowed: it neither ends the mode nor enters the field.
  if (key == keys::BS)
    BackspaceInField(fc);
  else if (key != keys::TAB)
    InsertChar(fc, key);
  return false;
}

// Handles one extended key of insert mode; true when it ends the mode.
bool InsertExtendedKey(FormsContext& fc, uint8_t key) {
  const FormsState& f = fc.forms;
  switch (key) {
    case keys::F2: GeneralHelp(fc); return false;
    case keys::F1: FieldHelp(fc); return false;
    case keys::AltP: PrintTextScreen(fc.screen, fc.printer); return false;
    case keys::AltR: InsertChar(fc, 0xFB); return false;
  }
  // The four keys handled above never reach this test, so they cannot end the mode even when they
  // stand in the exit list.
  if (IsExitKey(f, key) || key == keys::Up || key == keys::Down || key == keys::Ins) return true;
  if (key == keys::Left || key == keys::Right) {
    int edge = key == keys::Left ? FieldFirstCol(f) : FieldLastCol(f);
    // An arrow at the edge ends the mode with the key still set, so the caller can act on it.
    if (f.CursorCol == edge) return true;
    MoveCursorInField(fc, key);
    return false;
  }
  if (key == keys::Home || key == keys::End || key == keys::Del || key == keys::CtrlEnd) EditKey(fc, key);
  return false;
}

// Gives exactly one character for each cell, a blank where nothing fits, so the printed columns
// stay aligned.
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

void BackspaceInField(FormsContext& fc) {
  // On the first column the move would do nothing and the delete would take the character under
  // the cursor.
  if (fc.forms.CursorCol <= FieldFirstCol(fc.forms)) return;
  MoveCursorInField(fc, keys::Left);
  DeleteAtCursor(fc);
}

void TypeOverChar(FormsContext& fc, uint8_t key, bool& atEnd) {
  FormsState& f = fc.forms;
  atEnd = false;
  FieldCell(fc, f.CursorCol).ch = key;
  if (f.CursorCol < FieldLastCol(f)) {
    ++f.CursorCol;
    PlaceHardwareCursor(fc);
  } else {
    atEnd = true;
  }
}

void EditKey(FormsContext& fc, uint8_t key) {
  FormsState& f = fc.forms;
  switch (key) {
    case keys::Left:
    case keys::Right: MoveCursorInField(fc, key); break;
    case keys::Del: DeleteAtCursor(fc); break;
    case keys::Home:
      f.CursorCol = static_cast<uint8_t>(FieldFirstCol(f));
      PlaceHardwareCursor(fc);
      break;
    case keys::End:
      f.CursorCol = static_cast<uint8_t>(FieldLastCol(f));
      PlaceHardwareCursor(fc);
      break;
    case keys::CtrlEnd: ClearToEndOfField(fc); break;
  }
}

void MoveCursorInField(FormsContext& fc, uint8_t key) {
  FormsState& f = fc.forms;
  if (key == keys::Left) {
    if (f.CursorCol <= FieldFirstCol(f)) return;
    --f.CursorCol;
  } else {
    if (f.CursorCol >= FieldLastCol(f)) return;
    ++f.CursorCol;
  }
  PlaceHardwareCursor(fc);
}

void DeleteAtCursor(FormsContext& fc) {
  int last = FieldLastCol(fc.forms);
  for (int col = fc.forms.CursorCol; col < last; ++col) FieldCell(fc, col) = FieldCell(fc, col + 1);
  // Only the character is blanked; the last cell keeps its attribute.
  FieldCell(fc, last).ch = ' ';
}

void ClearToEndOfField(FormsContext& fc) {
  uint8_t attr = FieldCell(fc, fc.forms.CursorCol).attr;
  for (int col = fc.forms.CursorCol; col <= FieldLastCol(fc.forms); ++col) FieldCell(fc, col) = Cell{' ', attr};
}

void InsertMode(FormsContext& fc, uint8_t& key) {
  ShortString<80> saved;
  // Only the characters are saved; on leaving they are written back in the background attribute.
  ReadCells(fc.screen, IndicatorRow, IndicatorCol, saved, static_cast<int>(InsertIndicator.size()));
  WriteText(fc.screen, IndicatorRow, IndicatorCol, InsertIndicator, AttrField,
            static_cast<int>(InsertIndicator.size()));
  for (;;) {
    key = fc.keyboard.ReadByte();
    // A zero byte announces an extended key, and the second read overwrites it. Up arrives as 0
    // and 72, and the caller receives 72.
    if (key != 0 ? InsertPlainKey(fc, key) : InsertExtendedKey(fc, key = fc.keyboard.ReadByte())) break;
  }
  WriteText(fc.screen, IndicatorRow, IndicatorCol, saved.view(), AttrBackground, saved.length());
}

void PrintTextScreen(TextScreen& screen, PrinterPort& printer) {
  std::string out;
  out.reserve(1 + ScreenRows * (ScreenCols + 1));
  out += '\f';
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int col = 1; col <= ScreenCols; ++col) out += PrintedChar(screen.at(row, col).ch);
    out += '\n';
  }
  printer.PrintOut(out);
}

}  // namespace cv
