// Screen painting: the values of the active range, the status line and the invalid marks.
#include <algorithm>
#include <string>

#include "forms/engine.h"

namespace cv {

namespace {

constexpr std::string_view NoticePrompt = " - Tecle Algo";
static_assert(NoticeWidth + NoticePrompt.size() == StatusWidth && StatusLineWidth == StatusWidth);

// Row 25 blanked, then `text` centred on it (a text of the full width from column 1).
void WriteStatusText(TextScreen& screen, std::string_view text) {
  FillCells(screen, StatusRow, 1, ' ', AttrBackground, StatusWidth);
  int length = std::min(static_cast<int>(text.size()), StatusWidth);
  if (length > 0) WriteText(screen, StatusRow, std::max(1, (StatusWidth + 1 - length) / 2), text, AttrMessage, length);
}

// The notice with the prompt and a blank each side, or as much of that as the line holds.
std::string NoticeLine(std::string_view text) {
  const std::string bare(text);
  const std::string prompted = bare + std::string(NoticePrompt);
  for (const std::string& line : {" " + prompted + " ", prompted, " " + bare + " "})
    if (static_cast<int>(line.size()) <= StatusWidth) return line;
  return bare;
}

// The text of an "i", "r" or "l" item: width blanks unless the value is to be shown; a number
// longer than the width is cut to its first characters by the caller.
std::string NumberOrLogicalText(const FormsState& f, int item) {
  int width = f.ItemWidth[item];
  int slot = f.ItemSlot[item];
  std::string text = Blanks(width);
  switch (f.ItemKind[item]) {
    case ItemKind::Integer:
      if (f.IntValue[slot] >= 0) text = FormatInteger(f.IntValue[slot], width);
      break;
    case ItemKind::Real: {
      long double v = f.RealValue[slot].value();
      if (v > -1E10L) text = FormatFixed(v, width, f.ItemDecimals[item]);
      break;
    }
    case ItemKind::Logical:
      if (width > 0) text[0] = f.LogicalValue[slot] ? 'T' : 'F';
      break;
    default: break;
  }
  return text;
}

void PaintItem(FormsContext& fc, int item) {
  FormsState& f = fc.forms;
  int row = f.ItemRow[item], col = f.ItemCol[item], width = f.ItemWidth[item], slot = f.ItemSlot[item];
  switch (f.ItemKind[item]) {
    case ItemKind::Check:
    case ItemKind::OneOf: PaintSelectionMark(fc, item); break;
    case ItemKind::GridOption: f.ItemMark[slot] = false; break;
    case ItemKind::Text: WriteText(fc.screen, row, col, f.TextValue[slot].view(), AttrField, width); break;
    case ItemKind::Label: WriteText(fc.screen, row, col, f.LabelText[slot].view(), AttrBackground, width); break;
    case ItemKind::Area: break;
    default: WriteText(fc.screen, row, col, NumberOrLogicalText(f, item), AttrField, width); break;
  }
}

}  // namespace

void PaintSelectionMark(FormsContext& fc, int item) {
  const FormsState& f = fc.forms;
  uint8_t ch = f.ItemMark[f.ItemSlot[item]] ? MarkSelected : ' ';
  FillCells(fc.screen, f.ItemRow[item], f.ItemCol[item] - 1, ch, AttrBackground, 1);
}

void RefreshStatusLine(FormsContext& fc) {
  if (!fc.forms.StatusDirty) return;
  PaintStatusLine(fc);
  fc.forms.StatusDirty = false;
}

void SetItemAttributes(FormsContext& fc, int item, uint8_t attr) {
  const FormsState& f = fc.forms;
  SetAttributes(fc.screen, f.ItemRow[item], f.ItemCol[item], attr, f.ItemWidth[item]);
}

void PaintForm(FormsContext& fc) {
  FormsState& f = fc.forms;
  if (f.ScreenPending) {
    LoadScreen(fc);
    BlankNonPositiveValues(f);
  }
  for (int i = f.FirstItem; i <= f.LastItem; ++i) PaintItem(fc, i);
  RefreshStatusLine(fc);
}

void PaintStatusLine(FormsContext& fc) {
  const uint8_t message = fc.forms.StatusMessage;
  WriteStatusText(fc.screen, message == 0 ? std::string_view() : StatusMessageText(message));
}

void ShowNotice(FormsContext& fc, std::string_view text) {
  fc.notices.Show(text);
  WriteStatusText(fc.screen, NoticeLine(text));
  // A key typed before the notice appeared does not take it away unseen.
  FlushKeyboard(fc.keyboard);
  if (fc.keyboard.ReadByte() == 0) fc.keyboard.ReadByte();
  PaintStatusLine(fc);
}

void ShowInvalidMarks(FormsContext& fc) {
  FormsState& f = fc.forms;
  ClampActiveRange(f);
  bool shown = false;
  for (int i = f.FirstItem; i <= f.LastItem; ++i) {
    if (!IsDataField(f.ItemKind[i])) continue;
    int markCol = f.ItemCol[i] + f.ItemWidth[i];
    if (f.ItemInvalid[i]) {
      FillCells(fc.screen, f.ItemRow[i], markCol, MarkInvalid, AttrInvalidMark, 1);
      shown = true;
    } else {
      FillCells(fc.screen, f.ItemRow[i], markCol, ' ', AttrBackground, 1);
    }
  }
  if (shown) ErrorBeep(fc.speaker);
}

}  // namespace cv
