// Help windows: field help with paging, the single general window, the no-help message, and the
// saving, putting back and framing of screen rectangles.
#include <string>

#include "forms/engine.h"

namespace cv {

namespace {

// A saved window holds as many cells as a help window with its frame covers.
constexpr int MaxWindowCells = MaxHelpCells;
constexpr std::string_view NoHelpText = " Nao Existe Tela de Ajuda para Este Campo ";
// The text is 42 characters long, so from column 20 it covers columns 20..61 and leaves 19 blanks
// on either side of the 80-column row.
constexpr int NoHelpCol = 20;

// Does not return, so code after a failed check can rely on the value having passed.
[[noreturn]] void BadWindow(int code, int w, const std::string& what) {
  RunError(code, "help window " + std::to_string(w) + " in CURVADOR.HLP: " + what);
}

// Entry w of a directory array belongs to window w.
uint8_t Entry(const FormsState& f, int array, int w) { return f.HelpDirectory[static_cast<size_t>(array + w - 1)]; }
// An entry of 0 means there is no window in that direction.
uint8_t HelpNext(const FormsState& f, int w) { return Entry(f, HelpNextOffset, w); }
uint8_t HelpPrev(const FormsState& f, int w) { return Entry(f, HelpPrevOffset, w); }

// Entry does not check its index: window 0 would read the byte before the array it was asked for.
// The number is therefore checked before the directory is used.
void CheckWindowNumber(int w) {
  if (w < 1 || w > MaxHelpWindows) BadWindow(RangeCheckError, w, "window number outside 1..50");
}

// The text area of window w; it must hold at most 1000 cells and leave room for its frame.
WindowRect HelpRectangle(const FormsState& f, int w) {
  CheckWindowNumber(w);
  WindowRect r{Entry(f, HelpTopOffset, w), Entry(f, HelpLeftOffset, w), Entry(f, HelpBottomOffset, w),
               Entry(f, HelpRightOffset, w)};
  std::string where = "text area rows " + std::to_string(r.top) + ".." + std::to_string(r.bottom) + " columns " +
                      std::to_string(r.left) + ".." + std::to_string(r.right);
  // The frame lies one cell outside the text area, which limits the text to rows 2..24 and columns
  // 2..79.
  if (r.top < 2 || r.left < 2 || r.bottom > ScreenRows - 1 || r.right > ScreenCols - 1 || r.top > r.bottom ||
      r.left > r.right)
    BadWindow(RangeCheckError, w, where + " leaves no room for its frame on the screen");
  int height = r.bottom - r.top + 1, width = r.right - r.left + 1;
  // The framed rectangle has to fit too, because SaveWindow stores it whole. A text area of 18 x
  // 48 gives 20 x 50 = 1000 cells and passes; 20 x 48 is only 960 cells but 22 x 50 = 1100 with
  // its frame, and is refused.
  if (height * width > MaxWindowCells || (height + 2) * (width + 2) > MaxWindowCells)
    BadWindow(RangeCheckError, w, where + " holds more than 1000 cells");
  return r;
}

// Reads the page of window w into HelpPage.
void ReadHelpPage(FormsState& f, int w) {
  CheckWindowNumber(w);
  // Start records are 16-bit values, two bytes per window, so window 3 is read 4 bytes into the
  // array.
  int start = GetInt16(&f.HelpDirectory[static_cast<size_t>(HelpStartOffset + 2 * (w - 1))]);
  int count = Entry(f, HelpRecordCountOffset, w);
  // Bounds the read into HelpPage: 25 records of 80 bytes fill its 2000 bytes exactly.
  if (count < 1 || count > MaxHelpRecords)
    BadWindow(RangeCheckError, w, std::to_string(count) + " page records (1..25)");
  // Start 10 with 3 records needs records 10..12, hence a file of at least 13. A negative start is
  // reported as a range error, a run past the end as a read error.
  if (start < 0 || start + count > f.HelpFile.RecordCount())
    BadWindow(start < 0 ? RangeCheckError : DiskReadError, w,
              "page records " + std::to_string(start) + ".." + std::to_string(start + count - 1) + " outside the file");
  f.HelpFile.Seek(start);
  f.HelpFile.ReadBlock(f.HelpPage.data(), count);
}

// The nonzero attribute makes PutWindow take characters only, packed at the width of r. The frame
// goes around them, so r must leave a free cell on every side.
void ShowPage(FormsContext& fc, const WindowRect& r) {
  PutWindow(fc.screen, r.top, r.left, r.bottom, r.right, fc.forms.HelpPage, AttrMessage);
  DrawBox(fc.screen, r.top - 1, r.left - 1, r.bottom + 1, r.right + 1, AttrMessage);
}

// Writes over the bottom frame line, so it must follow ShowPage. The text ends one column before
// r.right: with right 70 and 6 characters it covers columns 64..69.
void WriteIndicator(TextScreen& screen, const WindowRect& r, std::string_view text) {
  int length = static_cast<int>(text.size());
  WriteText(screen, r.bottom + 1, r.right - length, text, AttrMessage, length);
}

// The indicator of a page reached by paging.
void ShowPagingIndicator(FormsContext& fc, const WindowRect& r, int w) {
  const FormsState& f = fc.forms;
  // One less than the width. A span above the text's length, 12 or 6, makes the indicator start
  // right of r.left; in a narrower window it is left out.
  int span = r.right - r.left;
  bool next = HelpNext(f, w) != 0, prev = HelpPrev(f, w) != 0;
  if (next && prev) {
    if (span > 12) WriteIndicator(fc.screen, r, " PgDn, PgUp ");
  } else if (next) {
    if (span > 6) WriteIndicator(fc.screen, r, " PgDn ");
  } else if (prev) {
    if (span > 6) WriteIndicator(fc.screen, r, " PgUp ");
  }
}

void ShowNoHelpMessage(FormsContext& fc) {
  WindowBuffer saved{};
  SaveWindow(fc.screen, StatusRow, 1, StatusRow, StatusWidth, saved);
  FillCells(fc.screen, StatusRow, 1, ' ', AttrBackground, StatusWidth);
  WriteText(fc.screen, StatusRow, NoHelpCol, NoHelpText, AttrMessage, static_cast<int>(NoHelpText.size()));
  // The key that dismisses the message is left for the form.
  fc.keyboard.WaitUntilKeyPressed();
  PutWindow(fc.screen, StatusRow, 1, StatusRow, StatusWidth, saved, 0);
}

}  // namespace

// Paging changes only w and HelpPage; r and saved remain those of the first window, so every page
// is drawn inside the area that is put back at the end.
void FieldHelp(FormsContext& fc) {
  FormsState& f = fc.forms;
  int w = f.ItemHelp[f.CurrentItem];
  if (w == 0) {
    ShowNoHelpMessage(fc);
    return;
  }
  CursorOff(fc);
  const WindowRect r = HelpRectangle(f, w);
  ReadHelpPage(f, w);
  WindowBuffer saved{};
  SaveWindow(fc.screen, r.top - 1, r.left - 1, r.bottom + 1, r.right + 1, saved);
  ShowPage(fc, r);
  // The first page announces only PgDn, although PgUp also works from it when the directory names
  // a previous window.
  if (HelpNext(f, w) != 0 && r.right - r.left > 6) WriteIndicator(fc.screen, r, " PgDn ");

  const uint8_t callerCount = f.AllowedKeyCount;
  const auto callerKeys = f.AllowedKeys;
  f.AllowedKeyCount = 3;
  f.AllowedKeys[1] = keys::ESC;
  f.AllowedKeys[2] = keys::PgDn;
  f.AllowedKeys[3] = keys::PgUp;
  for (uint8_t key = ReadAllowedKey(f, fc.keyboard); key != keys::ESC; key = ReadAllowedKey(f, fc.keyboard)) {
    int next = w;
    if (key == keys::PgDn && HelpNext(f, w) != 0) next = HelpNext(f, w);
    if (key == keys::PgUp && HelpPrev(f, w) != 0) next = HelpPrev(f, w);
    // Without a neighbour in the chosen direction w is unchanged, and the page is neither read nor
    // painted again.
    if (next == w) continue;
    w = next;
    ReadHelpPage(f, w);
    ShowPage(fc, r);
    ShowPagingIndicator(fc, r, w);
  }
  CursorOn(fc);
  PutWindow(fc.screen, r.top - 1, r.left - 1, r.bottom + 1, r.right + 1, saved, 0);
  if (callerCount != 0) {
    f.AllowedKeyCount = callerCount;
    f.AllowedKeys = callerKeys;
  }
}

void ShowHelpWindow(FormsContext& fc, uint8_t window, uint8_t& key, bool beep) {
  FormsState& f = fc.forms;
  const WindowRect r = HelpRectangle(f, window);
  ReadHelpPage(f, window);
  WindowBuffer saved{};
  SaveWindow(fc.screen, r.top - 1, r.left - 1, r.bottom + 1, r.right + 1, saved);
  ShowPage(fc, r);
  if (beep) ErrorBeep(fc.speaker);
  f.AllowedKeyCount = 2;
  f.AllowedKeys[1] = keys::ENTER;
  f.AllowedKeys[2] = keys::ESC;
  key = ReadAllowedKey(f, fc.keyboard);
  PutWindow(fc.screen, r.top - 1, r.left - 1, r.bottom + 1, r.right + 1, saved, 0);
  // A count of 0 means any key, so a caller that wants a restricted list has to set it after this
  // call.
  f.AllowedKeyCount = 0;
}

void GeneralHelp(FormsContext& fc) {
  if (fc.forms.GeneralHelpWindow == 0) return;
  // Read before CursorOff, which changes the state being remembered.
  bool shown = fc.forms.CursorVisible;
  CursorOff(fc);
  // Receives ENTER or ESC and is then dropped, as both just close the window.
  uint8_t key = 0;
  ShowHelpWindow(fc, fc.forms.GeneralHelpWindow, key, false);
  if (shown) CursorOn(fc);
}

// Characters go into the first 1000 bytes and attributes into the second 1000, packed row by row.
// For a width of 10, the second row starts at k = 10 with its attribute at 1010, so PutWindow must
// be given the same rectangle.
void SaveWindow(TextScreen& screen, int top, int left, int bottom, int right, WindowBuffer& buffer) {
  CheckRectangle(top, left, bottom, right, MaxWindowCells, "SaveWindow");
  size_t k = 0;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col, ++k) {
      const Cell& c = screen.at(row, col);
      buffer[k] = c.ch;
      buffer[MaxWindowCells + k] = c.attr;
    }
  }
}

// Attribute 0 puts back a SaveWindow buffer with its own attributes; another value paints the
// characters in that single attribute and ignores the buffer's second half.
void PutWindow(TextScreen& screen, int top, int left, int bottom, int right, const WindowBuffer& buffer,
               uint8_t attribute) {
  CheckRectangle(top, left, bottom, right, MaxWindowCells, "PutWindow");
  // With a nonzero attribute the loop below writes characters only, so the colour has to come from
  // this call.
  ClearWindow(screen, top, left, bottom, right, attribute == 0 ? AttrBackground : attribute, 0);
  size_t k = 0;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col, ++k) {
      Cell& c = screen.at(row, col);
      c.ch = buffer[k];
      if (attribute == 0) c.attr = buffer[MaxWindowCells + k];
    }
  }
}

void DrawBox(TextScreen& screen, int top, int left, int bottom, int right, uint8_t attribute) {
  // Nothing is buffered here, so the limit is the whole screen and not the size of a saved window.
  CheckRectangle(top, left, bottom, right, ScreenRows * ScreenCols, "DrawBox");
  for (int col = left + 1; col < right; ++col) {
    FillCells(screen, top, col, 0xC4, attribute, 1);
    FillCells(screen, bottom, col, 0xC4, attribute, 1);
  }
  // FillCells runs along a row, so the sides are set one cell at a time. The inside is left
  // untouched, which lets the frame be drawn after the text.
  for (int row = top + 1; row < bottom; ++row) {
    FillCells(screen, row, left, 0xB3, attribute, 1);
    FillCells(screen, row, right, 0xB3, attribute, 1);
  }
  FillCells(screen, top, left, 0xDA, attribute, 1);
  FillCells(screen, top, right, 0xBF, attribute, 1);
  FillCells(screen, bottom, left, 0xC0, attribute, 1);
  FillCells(screen, bottom, right, 0xD9, attribute, 1);
}

}  // namespace cv
