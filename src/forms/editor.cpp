// The field editor: the form-filling loop, focus movement between items and in the option grid,
// and the cursor's place in a field that takes the focus.
#include "forms/engine.h"

namespace cv {

namespace {

constexpr std::string_view InvalidDataText = "*** Dado Invalido ***";
constexpr int InvalidDataCol = 30;

// What a key did to the form: go on reading keys, or end it.
enum class KeyOutcome { Continue, Ended };

// What the key handlers share during one EditForm call. `result` refers to the caller's key
// variable, so it must not outlive that call.
struct EditSession {
  uint8_t& result;
  bool autoEnter;
};

// The message overwrites the status line, and StatusDirty records that the line no longer holds
// its usual text.
void InvalidDataSignal(FormsContext& fc) {
  ErrorBeep(fc.speaker);
  FillCells(fc.screen, StatusRow, 1, ' ', AttrBackground, StatusWidth);
  WriteText(fc.screen, StatusRow, InvalidDataCol, InvalidDataText, AttrMessage,
            static_cast<int>(InvalidDataText.size()));
  fc.forms.StatusDirty = true;
}

// A refused field keeps the focus. With AutoEnter the automatic check has failed: from now on
// the user's keys are read, or the form would check the same field for ever.
void RefuseField(FormsContext& fc, EditSession& s) {
  InvalidDataSignal(fc);
  if (s.autoEnter) fc.forms.AutoEnterFailed = true;
}

// With autoEnter the form is fed LF, which HandlePlainKey treats as Enter, so a valid field ends
// it without a key being read.
uint8_t NextKeyByte(FormsContext& fc, const EditSession& s) {
  if (s.autoEnter && !fc.forms.AutoEnterFailed) return keys::LF;
  return fc.keyboard.ReadByte();
}

// Has to run before a key changes the field's cells: ValidateField skips a field equal to its
// snapshot, so one taken after the change would hide the edit.
void TakeSnapshotIfNeeded(FormsContext& fc) {
  if (!fc.forms.NeedSnapshot) return;
  fc.forms.FieldSnapshot = ReadCurrentField(fc);
  fc.forms.NeedSnapshot = false;
}

// A passed check asks for a new snapshot at the next key. A refused one keeps the old snapshot, so
// a number field put back to its earlier text, if not blank, passes as unchanged.
bool CheckCurrentField(FormsContext& fc) {
  bool valid = false;
  ValidateField(fc, fc.forms.FieldSnapshot, valid);
  if (valid) fc.forms.NeedSnapshot = true;
  return valid;
}

// Handlers return this result directly; Ended is what stops the loop in EditForm.
KeyOutcome EndForm(FormsContext& fc, EditSession& s, uint8_t key) {
  s.result = key;
  CursorOff(fc);
  return KeyOutcome::Ended;
}

// A data field gets its row and column first, then the hardware cursor moves there and is shown.
// Other items have no text cursor, so it is hidden.
void GiveFocusToCurrent(FormsContext& fc) {
  FormsState& f = fc.forms;
  if (IsDataField(CurrentKind(f))) {
    f.CursorRow = f.ItemRow[f.CurrentItem];
    PlaceCursorInField(fc);
    PlaceHardwareCursor(fc);
    if (!f.CursorVisible) CursorOn(fc);
  } else if (f.CursorVisible) {
    CursorOff(fc);
  }
}

KeyOutcome HandlePlainKey(FormsContext& fc, EditSession& s, uint8_t key) {
  FormsState& f = fc.forms;
  ItemKind kind = CurrentKind(f);
  // ESC leaves without CheckCurrentField, so what was typed into the field since its last check is
  // not stored.
  if (key == keys::ESC) {
    if (IsSelectionItem(kind)) SetItemAttributes(fc, f.CurrentItem, AttrBackground);
    return EndForm(fc, s, keys::ESC);
  }
  bool enter = key == keys::ENTER || key == keys::LF;
  if (IsDataField(kind)) {
    TakeSnapshotIfNeeded(fc);
    if (enter) {
      if (CheckCurrentField(fc)) return EndForm(fc, s, keys::Accepted);
      RefuseField(fc, s);
    } else if (key == keys::BS) {
      BackspaceInField(fc);
    } else if (key != keys::TAB) {
      bool atEnd = false;
      TypeOverChar(fc, key, atEnd);
      // Once the end of the field is reported, the focus moves on as with Down, and only if the
      // field passes its check.
      if (atEnd) {
        if (CheckCurrentField(fc))
          MoveToItem(fc, +1);
        else
          RefuseField(fc, s);
      }
    }
    return KeyOutcome::Continue;
  }
  if ((kind == ItemKind::Label || IsSelectionItem(kind)) && enter) {
    // EditForm cleared the grid's marks at its start, so this mark tells the caller which option
    // was chosen.
    if (kind == ItemKind::GridOption) f.ItemMark[f.ItemSlot[f.CurrentItem]] = true;
    if (IsSelectionItem(kind)) SetItemAttributes(fc, f.CurrentItem, AttrBackground);
    return EndForm(fc, s, keys::Accepted);
  }
  return KeyOutcome::Continue;
}

// All OneOf items of the active range form a single group: every mark is cleared, then the current
// item's is set, which leaves exactly one.
void MarkOneOfGroup(FormsContext& fc) {
  FormsState& f = fc.forms;
  for (int i = f.FirstItem; i <= f.LastItem; ++i) {
    if (f.ItemKind[i] != ItemKind::OneOf) continue;
    f.ItemMark[f.ItemSlot[i]] = false;
    PaintSelectionMark(fc, i);
  }
  f.ItemMark[f.ItemSlot[f.CurrentItem]] = true;
  PaintSelectionMark(fc, f.CurrentItem);
}

KeyOutcome HandleExtendedKey(FormsContext& fc, EditSession& s, uint8_t key);

KeyOutcome HandleDataFieldKey(FormsContext& fc, EditSession& s, uint8_t key) {
  FormsState& f = fc.forms;
  TakeSnapshotIfNeeded(fc);
  bool isExit = IsExitKey(f, key);
  uint8_t move = key;
  // At the field's edge Right and Left act as Down and Up. `key` itself stays unchanged, since an
  // exit has to report the key that was pressed.
  if (key == keys::Right && f.CursorCol == FieldLastCol(f))
    move = keys::Down;
  else if (key == keys::Left && f.CursorCol == FieldFirstCol(f))
    move = keys::Up;
  // Exit keys and focus moves share one check, so neither can leave a refused field.
  if (isExit || move == keys::Down || move == keys::Up) {
    if (!CheckCurrentField(fc)) {
      RefuseField(fc, s);
      return KeyOutcome::Continue;
    }
    if (isExit) return EndForm(fc, s, key);
    MoveToItem(fc, move == keys::Down ? +1 : -1);
    return KeyOutcome::Continue;
  }
  if (key == keys::Ins) {
    uint8_t ending = key;
    // The key that ended insert mode comes back in `ending` and is handled below as if pressed
    // outside it: a Down there still checks the field and moves the focus.
    InsertMode(fc, ending);
    if (ending == keys::ESC || ending == keys::ENTER || ending == keys::LF) return HandlePlainKey(fc, s, ending);
    if (ending == keys::Up || ending == keys::Down || ending == keys::Left || ending == keys::Right ||
        IsExitKey(f, ending))
      return HandleExtendedKey(fc, s, ending);
    return KeyOutcome::Continue;
  }
  EditKey(fc, key);
  return KeyOutcome::Continue;
}

KeyOutcome HandleSelectionKey(FormsContext& fc, EditSession& s, uint8_t key) {
  FormsState& f = fc.forms;
  ItemKind kind = CurrentKind(f);
  int slot = f.ItemSlot[f.CurrentItem];
  if (kind == ItemKind::GridOption) {
    if (IsExitKey(f, key)) {
      f.ItemMark[slot] = true;
      return EndForm(fc, s, key);
    }
    if (key == keys::Up || key == keys::Left || key == keys::Right || key == keys::Down) MoveInOptionGrid(fc, key);
    return KeyOutcome::Continue;
  }
  if (IsExitKey(f, key)) {
    if (kind != ItemKind::Label) SetItemAttributes(fc, f.CurrentItem, AttrBackground);
    return EndForm(fc, s, key);
  }
  if (key == keys::Down) {
    MoveToItem(fc, +1);
  } else if (key == keys::Up) {
    MoveToItem(fc, -1);
  } else if (kind == ItemKind::Check && (key == keys::Ins || key == keys::Del)) {
    // Ins sets a check mark and Del clears it. A OneOf item answers to Ins alone, so its mark goes
    // only when another of the group is set.
    f.ItemMark[slot] = key == keys::Ins;
    PaintSelectionMark(fc, f.CurrentItem);
  } else if (kind == ItemKind::OneOf && key == keys::Ins) {
    MarkOneOfGroup(fc);
  }
  return KeyOutcome::Continue;
}

// F2, F1 and Alt-R are taken before the item handlers, so they act the same even if IsExitKey
// would accept them. Alt-P prints on data fields only; on other items it goes on to their handler.
KeyOutcome HandleExtendedKey(FormsContext& fc, EditSession& s, uint8_t key) {
  ItemKind kind = CurrentKind(fc.forms);
  if (key == keys::F2) {
    GeneralHelp(fc);
    return KeyOutcome::Continue;
  }
  if (key == keys::AltP && IsDataField(kind)) {
    PrintTextScreen(fc.screen, fc.printer);
    return KeyOutcome::Continue;
  }
  if (key == keys::F1) {
    FieldHelp(fc);
    return KeyOutcome::Continue;
  }
  // Passed on as a plain character: a data field takes it as typed text, other items ignore it.
  if (key == keys::AltR) return HandlePlainKey(fc, s, 0xFB);
  if (IsDataField(kind)) return HandleDataFieldKey(fc, s, key);
  if (IsSelectionItem(kind) || kind == ItemKind::Label) return HandleSelectionKey(fc, s, key);
  return KeyOutcome::Continue;
}

// Puts the focus on a focusable item of the active range; false when the range has none.
bool ClampCurrentItem(FormsContext& fc) {
  FormsState& f = fc.forms;
  if (f.FirstItem > f.LastItem) return false;
  // The current item is first brought into the range and kept if it can take the focus; otherwise
  // the first focusable item of the range gets it.
  if (f.CurrentItem < f.FirstItem) f.CurrentItem = f.FirstItem;
  if (f.CurrentItem > f.LastItem) f.CurrentItem = f.LastItem;
  if (IsFocusable(CurrentKind(f))) return true;
  for (int i = f.FirstItem; i <= f.LastItem; ++i) {
    if (IsFocusable(f.ItemKind[i])) {
      f.CurrentItem = static_cast<uint8_t>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

void PlaceHardwareCursor(FormsContext& fc) { GotoXY(fc.screen, fc.forms.CursorCol, fc.forms.CursorRow); }

void EditForm(FormsContext& fc, uint8_t& resultKey, bool autoEnter) {
  FormsState& f = fc.forms;
  EditSession s{resultKey, autoEnter};
  f.AutoEnterFailed = false;
  f.NeedSnapshot = true;
  if (f.ScreenPending) LoadScreen(fc);
  ShowInvalidMarks(fc);
  for (int i = f.FirstItem; i <= f.LastItem; ++i) {
    if (f.ItemKind[i] == ItemKind::Check || f.ItemKind[i] == ItemKind::OneOf) PaintSelectionMark(fc, i);
    // Option marks start cleared on every run, while Check and OneOf marks keep their state from
    // before.
    if (f.ItemKind[i] == ItemKind::GridOption) f.ItemMark[f.ItemSlot[i]] = false;
  }
  // A range without an item that can take the focus ends at once, as ESC would end it.
  if (!ClampCurrentItem(fc)) {
    RefreshStatusLine(fc);
    EndForm(fc, s, keys::ESC);
    return;
  }
  if (IsSelectionItem(CurrentKind(f))) SetItemAttributes(fc, f.CurrentItem, AttrField);
  RefreshStatusLine(fc);
  GiveFocusToCurrent(fc);
  for (;;) {
    uint8_t key = NextKeyByte(fc, s);
    // A zero byte announces an extended key, whose scan code is the next byte. The LF fed by
    // autoEnter is not zero, so it never takes that path.
    KeyOutcome outcome = key != 0 ? HandlePlainKey(fc, s, key) : HandleExtendedKey(fc, s, NextKeyByte(fc, s));
    if (outcome == KeyOutcome::Ended) return;
  }
}

// Moves one item up (-1) or down (+1), passing over items that cannot take the focus. If none is
// left in that direction, the focus stays where it is.
void MoveToItem(FormsContext& fc, int step) {
  FormsState& f = fc.forms;
  if ((f.CurrentItem == f.FirstItem && step == -1) || (f.CurrentItem == f.LastItem && step == +1)) {
    RefreshStatusLine(fc);
    return;
  }
  int candidate = f.CurrentItem + step;
  while (candidate >= f.FirstItem && candidate <= f.LastItem && !IsFocusable(f.ItemKind[candidate])) candidate += step;
  if (candidate < f.FirstItem || candidate > f.LastItem) return;
  f.CurrentItem = static_cast<uint8_t>(candidate);
  GiveFocusToCurrent(fc);
  RefreshStatusLine(fc);
}

void MoveInOptionGrid(FormsContext& fc, uint8_t key) {
  FormsState& f = fc.forms;
  if (f.CursorVisible) CursorOff(fc);
  if (key == keys::ENTER) key = keys::Down;
  int n = f.GridItemCount;
  int current = f.CurrentItem;
  // Items 1 and 2 on one row mean two columns, with odd numbers on the left and even ones on the
  // right.
  bool twoColumns = f.ItemRow[1] == f.ItemRow[2];
  // The bottom item of the left column, the largest odd number up to n: 7 for both n = 7 and n =
  // 8.
  int lastLeft = n + n % 2 - 1;
  int target = 0;
  switch (key) {
    case keys::Right:
      if (twoColumns && current % 2 == 1 && current != n) target = current + 1;
      break;
    case keys::Left:
      if (twoColumns && current % 2 == 0) target = current - 1;
      break;
    case keys::Down:
      // Down runs through the left column, then the right, then back to 1. With n = 8, item 7
      // leads to 2 and item 8 to 1; with n = 7, item 7 leads to 2 and item 6 to 1.
      if ((twoColumns && current >= n - 1 && current != lastLeft) || (!twoColumns && current == n))
        target = 1;
      else if (twoColumns)
        target = current == lastLeft ? 2 : current + 2;
      else
        target = current + 1;
      break;
    case keys::Up:
      // The reverse of Down: from 1 to the bottom of the right column, 6 for n = 7 and 8 for n =
      // 8, and from 2 to the bottom of the left.
      if (current == 1)
        target = twoColumns ? (n % 2 == 1 ? n - 1 : n) : n;
      else if (twoColumns)
        target = current == 2 ? lastLeft : current - 2;
      else
        target = current - 1;
      break;
  }
  // A move that would leave the grid's "&" items 1..N is refused like Right at the right column.
  if (target >= 1 && target <= n && f.ItemKind[target] == ItemKind::GridOption) {
    SetItemAttributes(fc, current, AttrBackground);
    SetItemAttributes(fc, target, AttrField);
    f.CurrentItem = static_cast<uint8_t>(target);
  }
  RefreshStatusLine(fc);
}

// Puts the cursor on the first character that is not blank, or on the first column of a blank
// field. With first column 10 and two leading blanks, k is 3 and the column 10 + 3 - 1 = 12.
void PlaceCursorInField(FormsContext& fc) {
  ShortString<80> text = ReadCurrentField(fc);
  int col = FieldFirstCol(fc.forms);
  for (int k = 1; k <= text.length(); ++k) {
    if (text[k] != ' ') {
      col = FieldFirstCol(fc.forms) + k - 1;
      break;
    }
  }
  fc.forms.CursorCol = static_cast<uint8_t>(col);
}

}  // namespace cv
