// Screen definitions and value tables: the status texts, the reset of the form state, the loading
// of one screen from the screen file and the blanking of empty numbers after a load.
#include <array>
#include <string>

#include "forms/engine.h"

namespace cv {

namespace {

// Turns one numbered screen of the screen file into the item tables, background text and colours
// of the shared forms state. LoadScreen finds the first record in the directory, has the header
// checked and copied, reads the text lines, draws them and then colours the items by kind.
// Positions in the file count from 0 and on the screen from 1, so item positions are shifted once,
// right after the copy. Clamping the active range belongs after a load because it relies on the
// new item count.
constexpr std::array<std::string_view, 6> StatusMessages = {
    " Os Campos Indicados Contem Dados Invalidos ",
    " <ESC> - Fim do Programa, <ENTER> - Prossegue, <F5> - Gera Arquivo CVD ",
    " <ESC> - Fim do Programa, <ENTER> - Processa a Op\x87"
    "ao, <F1> - Ajuda de Campo ",
    " <ESC> - Retorna, <ENTER> - Processa, <F1> - Ajuda, <F7> - Grava Modificacoes ",
    " Problemas com a Impressora. Verifique e Tecle <ENTER>.",
    " <ESC> - Retorna, <ENTER> - Processa, <F1> - Ajuda ",
};

// Since this does not return, the code after each check can rely on the tested value being in
// range.
[[noreturn]] void BadScreen(int code, int screen, const std::string& what) {
  RunError(code, "screen " + std::to_string(screen) + " in CURVADOR.SCR: " + what);
}

// A screen file that breaks the format's limits is refused before anything is taken from it.
using ScreenHeader = std::array<uint8_t, ScreenHeaderSize>;

void CheckScreenHeader(int screen, const ScreenHeader& h) {
  int count = h[HeaderItemCount];
  // The count is bounded first because the loop below uses it to index the header's tables.
  if (count > MaxScreenItems) BadScreen(RangeCheckError, screen, std::to_string(count) + " items (at most 50)");
  if (h[HeaderGridItemCount] > count)
    BadScreen(RangeCheckError, screen,
              "option grid of " + std::to_string(h[HeaderGridItemCount]) + " items on a screen of " +
                  std::to_string(count));
  int lines = GetInt16(&h[HeaderTextLineCount]);
  if (lines < 0 || lines > MaxTextLines)
    BadScreen(RangeCheckError, screen, std::to_string(lines) + " text lines (at most 25)");
  for (int i = 1; i <= count; ++i) {
    size_t k = static_cast<size_t>(i - 1);
    std::string item = "item " + std::to_string(i) + ": ";
    // Row and column are still counted from 0 here, which is why the limits are one lower and the
    // messages add 1.
    int row = h[HeaderRows + k], col = h[HeaderCols + k], width = h[HeaderWidths + k];
    ItemKind kind = static_cast<ItemKind>(h[HeaderKinds + k]);
    int slot = h[HeaderSlots + k], decimals = h[HeaderDecimals + k];
    if (!IsKnownKind(kind))
      BadScreen(RangeCheckError, screen, item + "unknown kind " + std::to_string(h[HeaderKinds + k]));
    // A limit of 0 switches the slot check off for that kind.
    int limit = SlotTableSize(kind);
    if (row > ScreenRows - 1 || col > ScreenCols - 1)
      BadScreen(RangeCheckError, screen,
                item + "row " + std::to_string(row + 1) + " column " + std::to_string(col + 1) + " off the screen");
    // The column counts from 0, so on an 80-column row column 70 with width 10 gives 80 and just
    // fits, while column 71 gives 81 and is refused.
    if (col + width > ScreenCols)
      BadScreen(RangeCheckError, screen, item + "width " + std::to_string(width) + " runs off its row");
    if (IsDataField(kind) && width == 0) BadScreen(RangeCheckError, screen, item + "a field of width 0");
    if (limit > 0 && (slot < 1 || slot > limit))
      BadScreen(RangeCheckError, screen,
                item + "slot " + std::to_string(slot) + " outside 1.." + std::to_string(limit));
    if (kind == ItemKind::Real && decimals > width)
      BadScreen(RangeCheckError, screen,
                item + std::to_string(decimals) + " decimals in width " + std::to_string(width));
  }
}

void ReadScreenRecords(FormsState& f, int screen) {
  int first = f.ScreenDirectory[screen];
  long records = f.ScreenFile.RecordCount();
  // A negative entry is reported as a range error, one whose header would run past the last record
  // as a read error.
  if (first < 0 || first + ScreenHeaderRecords > records)
    BadScreen(first < 0 ? RangeCheckError : DiskReadError, screen,
              "directory entry " + std::to_string(first + 1) + " outside the file");
  ScreenHeader header{};
  f.ScreenFile.Seek(first);
  f.ScreenFile.ReadBlock(header.data(), ScreenHeaderRecords);
  CheckScreenHeader(screen, header);

  f.ItemCount = header[HeaderItemCount];
  f.GridItemCount = header[HeaderGridItemCount];
  f.TextLineCount = GetInt16(&header[HeaderTextLineCount]);
  // All table entries are copied, but only the first ItemCount of them are shifted and used
  // afterwards.
  for (int i = 1; i <= MaxScreenItems; ++i) {
    size_t k = static_cast<size_t>(i - 1);
    f.ItemRow[i] = header[HeaderRows + k];
    f.ItemCol[i] = header[HeaderCols + k];
    f.ItemWidth[i] = header[HeaderWidths + k];
    f.ItemKind[i] = static_cast<ItemKind>(header[HeaderKinds + k]);
    f.ItemSlot[i] = header[HeaderSlots + k];
    f.ItemDecimals[i] = header[HeaderDecimals + k];
  }
  // Row 4 and column 9 in the file become row 5 and column 10 here. Invalid marks left by the
  // screen before are cleared in the same pass.
  for (int i = 1; i <= f.ItemCount; ++i) {
    ++f.ItemRow[i];
    ++f.ItemCol[i];
    f.ItemInvalid[i] = false;
  }
  for (int n = 0; n < f.TextLineCount; ++n) {
    auto& line = f.TextLines[static_cast<size_t>(n)];
    // Each text line is one record: byte 0 holds the row counted from 0, and byte n holds the
    // character for column n.
    if (!f.ScreenFile.Read(line.data()))
      BadScreen(DiskReadError, screen, "text line " + std::to_string(n + 1) + " missing");
    if (line[0] > ScreenRows - 1)
      BadScreen(RangeCheckError, screen,
                "text line " + std::to_string(n + 1) + " for row " + std::to_string(line[0] + 1) + " off the screen");
  }
}

void DrawBackground(FormsContext& fc) {
  FormsState& f = fc.forms;
  // Keys typed ahead for the screen before are dropped, so they cannot act on the new one.
  FlushKeyboard(fc.keyboard);
  ClearWindow(fc.screen, 1, 1, ScreenRows, ScreenCols, AttrBackground, 0);
  // The name goes into the stored line, not onto the screen, so the loop below draws it with the
  // rest. It replaces what the file held there, and a name shorter than 11 characters is filled up
  // with blanks.
  if (f.TextLineCount > 0 && f.TextLines[0][0] == 0) {
    // The firm name stands in columns 70-80 of the top line.
    for (int k = 1; k <= 11; ++k)
      f.TextLines[0][static_cast<size_t>(69 + k)] = static_cast<uint8_t>(k <= f.FirmName.length() ? f.FirmName[k]
                                                                                                  : ' ');
  }
  for (int n = 0; n < f.TextLineCount; ++n) {
    const auto& line = f.TextLines[static_cast<size_t>(n)];
    for (int col = 1; col <= ScreenCols; ++col) {
      uint8_t ch = line[static_cast<size_t>(col)];
      // Only the character is set; the attribute stays as the clearing left it.
      if (ch != ' ') fc.screen.at(line[0] + 1, col).ch = ch;
    }
  }
}

void ColourItems(FormsContext& fc) {
  FormsState& f = fc.forms;
  for (int i = 1; i <= f.ItemCount; ++i) {
    ItemKind kind = f.ItemKind[i];
    if (IsDataField(kind)) {
      SetItemAttributes(fc, i, AttrField);
    } else if (kind == ItemKind::Area) {
      for (int k = 0; k < f.ItemWidth[i]; ++k) {
        uint8_t ch, attr;
        GetCell(fc.screen, f.ItemRow[i], f.ItemCol[i] + k, ch, attr);
        // The colour depends on the characters already drawn, so the background must come first.
        // For "A 12" the letter keeps the background colour, while the blank and both digits get
        // the field colour.
        bool capital = ch >= 'A' && ch <= 'Z';
        SetAttributes(fc.screen, f.ItemRow[i], f.ItemCol[i] + k, capital ? AttrBackground : AttrField, 1);
      }
    }
  }
}

}  // namespace

// Numbers 7 to 50 are accepted but have no text, which leaves the status line blank. Number 0 is
// refused here, so PaintStatusLine handles it before calling.
std::string_view StatusMessageText(int n) {
  if (n < 1 || n > 50) RunError(RangeCheckError, "status message " + std::to_string(n) + " outside 1..50");
  return n <= static_cast<int>(StatusMessages.size()) ? StatusMessages[static_cast<size_t>(n - 1)] : std::string_view();
}

// A first and last item of 0 stand for the whole screen; ClampActiveRange puts in the real limits
// once the item count is known.
void ResetFormState(FormsState& f) {
  f.ExitKeyCount = 0;
  f.StatusMessage = 0;
  f.StatusDirty = false;
  f.FirstItem = 0;
  f.LastItem = 0;
  f.CurrentItem = 0;
  f.ItemInvalid.fill(false);
  f.ItemHelp.fill(0);
  f.RealValue.fill(EmptyReal);
  f.IntValue.fill(EmptyInteger);
  f.TextValue.fill(ShortString<80>(Blanks(80)));
  f.LabelText.fill(ShortString<80>(Blanks(80)));
}

void LoadScreen(FormsContext& fc) {
  FormsState& f = fc.forms;
  int screen = f.ScreenNumber;
  // The number is tested before it is used as an index into the directory.
  if (!decltype(f.ScreenDirectory)::InRange(screen)) BadScreen(RangeCheckError, screen, "screen number outside 0..161");
  ReadScreenRecords(f, screen);
  DrawBackground(fc);
  f.ScreenPending = false;
  // Colouring comes last because drawing the background resets the attribute of every cell.
  ColourItems(fc);
}

// The length of the value never changes: "XY" over "ABCDE" gives "XYCDE", and text past the end is
// dropped.
void OverwriteText(ShortString<80>& value, std::string_view text) {
  for (size_t k = 0; k < text.size() && static_cast<int>(k) < value.length(); ++k)
    value[static_cast<int>(k) + 1] = text[k];
}

// With 12 items, a range of 0 to 0 becomes 1 to 12 and 5 to 20 becomes 5 to 12. A screen without
// items yields 1 to 0, so loops over the range do nothing.
void ClampActiveRange(FormsState& f) {
  if (f.FirstItem == 0 || f.FirstItem > f.ItemCount) f.FirstItem = 1;
  if (f.LastItem == 0 || f.LastItem > f.ItemCount) f.LastItem = f.ItemCount;
}

// Zero and negative numbers in the active range are replaced by the empty value, while items
// outside the range are not looked at.
void BlankNonPositiveValues(FormsState& f) {
  ClampActiveRange(f);
  for (int i = f.FirstItem; i <= f.LastItem; ++i) {
    int slot = f.ItemSlot[i];
    if (f.ItemKind[i] == ItemKind::Real && !(f.RealValue[slot].value() > 0)) f.RealValue[slot] = EmptyReal;
    if (f.ItemKind[i] == ItemKind::Integer && !(f.IntValue[slot] > 0)) f.IntValue[slot] = EmptyInteger;
  }
}

}  // namespace cv
