// The field editor: the form-filling loop, focus movement between items and in the option grid,
// and the cursor's place in a field that takes the focus.
#include "forms/engine.h"

namespace cv {

namespace {

constexpr std::string_view InvalidDataText = "*** Dado Invalido ***";
constexpr int InvalidDataCol = 30;

// What a key did to the form: go on reading keys, or end it.
enum class KeyOutcome { Continue, Ended };

// Lives for one EditForm call. The result refers to the caller's key variable, which EndForm sets
// when the form ends.
struct EditSession {
  uint8_t& result;
  bool autoEnter;
};

void InvalidDataSignal(Program& p) {
  ErrorBeep(p);
  FillCells(p, StatusRow, 1, ' ', AttrBackground, StatusWidth);
  WriteText(p, StatusRow, InvalidDataCol, InvalidDataText, AttrMessage,
            static_cast<int>(InvalidDataText.size()));
  // The message covers the status line, so the flag makes the next RefreshStatusLine repaint it.
  p.forms.StatusDirty = true;
}

// A refused field keeps the focus. With AutoEnter the automatic check has failed: from now on
// the user's keys are read, or the form would check the same field for ever.
void RefuseField(Program& p, EditSession& s) {
  InvalidDataSignal(p);
  if (s.autoEnter) p.forms.AutoEnterFailed = true;
}

// While the automatic check is still pending, LF stands in for the keyboard, so each data field is
// treated as if the user had pressed ENTER.
uint8_t NextKeyByte(Program& p, const EditSession& s) {
  if (s.autoEnter && !p.forms.AutoEnterFailed) return keys::LF;
  return p.platform.keyboard.ReadByte();
}

// Must run before a key changes the field, since ValidateField compares against this text. The
// snapshot survives a refused check: a user who types the original text back is again compared
// with that original.
void TakeSnapshotIfNeeded(Program& p) {
  if (!p.forms.NeedSnapshot) return;
  p.forms.FieldSnapshot = ReadCurrentField(p);
  p.forms.NeedSnapshot = false;
}

bool CheckCurrentField(Program& p) {
  bool valid = false;
  ValidateField(p, p.forms.FieldSnapshot, valid);
  // The next key, in this field or another, then takes a fresh snapshot. After a refusal the old
  // one stays in use.
  if (valid) p.forms.NeedSnapshot = true;
  return valid;
}

KeyOutcome EndForm(Program& p, EditSession& s, uint8_t key) {
  s.result = key;
  CursorOff(p);
  return KeyOutcome::Ended;
}

// The row and column must both be set before the hardware cursor is placed. Items that are not
// data fields are shown by their highlight or mark, so the cursor is switched off for them.
void GiveFocusToCurrent(Program& p) {
  FormsState& f = p.forms;
  if (IsDataField(CurrentKind(p))) {
    f.CursorRow = f.ItemRow[f.CurrentItem];
    PlaceCursorInField(p);
    PlaceHardwareCursor(p);
    if (!f.CursorVisible) CursorOn(p);
  } else if (f.CursorVisible) {
    CursorOff(p);
  }
}

// Handles keys that arrive as a single nonzero byte, and also the ending keys that InsertMode
// hands back. On items other than data fields, keys besides ESC and ENTER or LF have no effect.
KeyOutcome HandlePlainKey(Program& p, EditSession& s, uint8_t key) {
  FormsState& f = p.forms;
  ItemKind kind = CurrentKind(p);
  if (key == keys::ESC) {
    if (IsSelectionItem(kind)) SetItemAttributes(p, f.CurrentItem, AttrBackground);
    // ESC leaves without CheckCurrentField, so text typed since the last check does not reach the
    // value table.
    return EndForm(p, s, keys::ESC);
  }
  bool enter = key == keys::ENTER || key == keys::LF;
  if (IsDataField(kind)) {
    TakeSnapshotIfNeeded(p);
    if (enter) {
      if (CheckCurrentField(p)) return EndForm(p, s, keys::Accepted);
      RefuseField(p, s);
    } else if (key == keys::BS) {
      BackspaceInField(p);
    } else if (key != keys::TAB) {
      bool atEnd = false;
      TypeOverChar(p, key, atEnd);
      // A character typed into the last place leaves the field as Down would: the text is checked
      // first, and the focus moves only if it is accepted.
      if (atEnd) {
        if (CheckCurrentField(p))
          MoveToItem(p, +1);
        else
          RefuseField(p, s);
      }
    }
    return KeyOutcome::Continue;
  }
  if ((kind == ItemKind::Label || IsSelectionItem(kind)) && enter) {
    // EditForm cleared the marks of the grid options at the start, so after the return this mark
    // tells the caller which option was chosen.
    if (kind == ItemKind::GridOption) f.ItemMark[f.ItemSlot[f.CurrentItem]] = true;
    if (IsSelectionItem(kind)) SetItemAttributes(p, f.CurrentItem, AttrBackground);
    return EndForm(p, s, keys::Accepted);
  }
  return KeyOutcome::Continue;
}

// All OneOf items of the active range form a single group. Clearing every mark before setting the
// current one keeps at most one of them marked.
void MarkOneOfGroup(Program& p) {
  FormsState& f = p.forms;
  for (int i = f.FirstItem; i <= f.LastItem; ++i) {
    if (f.ItemKind[i] != ItemKind::OneOf) continue;
    f.ItemMark[f.ItemSlot[i]] = false;
    PaintSelectionMark(p, i);
  }
  f.ItemMark[f.ItemSlot[f.CurrentItem]] = true;
  PaintSelectionMark(p, f.CurrentItem);
}

// Declared early because HandleDataFieldKey passes the key that ended insert mode back to this
// function, which in turn calls HandleDataFieldKey.
KeyOutcome HandleExtendedKey(Program& p, EditSession& s, uint8_t key);

KeyOutcome HandleDataFieldKey(Program& p, EditSession& s, uint8_t key) {
  FormsState& f = p.forms;
  TakeSnapshotIfNeeded(p);
  bool isExit = IsExitKey(p, key);
  uint8_t move = key;
  // At the edge of the field a sideways key becomes a move between items. A field at column 10
  // with width 5 ends at column 14, so Right acts as Down there and as a plain cursor move in
  // columns 10 to 13.
  if (key == keys::Right && f.CursorCol == FieldLastCol(p))
    move = keys::Down;
  else if (key == keys::Left && f.CursorCol == FieldFirstCol(p))
    move = keys::Up;
  // An exit key or a move leaves the field, so the text must pass the check first. An exit key
  // takes precedence over a move and is returned unchanged as the form's result.
  if (isExit || move == keys::Down || move == keys::Up) {
    if (!CheckCurrentField(p)) {
      RefuseField(p, s);
      return KeyOutcome::Continue;
    }
    if (isExit) return EndForm(p, s, key);
    MoveToItem(p, move == keys::Down ? +1 : -1);
    return KeyOutcome::Continue;
  }
  if (key == keys::Ins) {
    uint8_t ending = key;
    InsertMode(p, ending);
    // The key that ended insert mode is handled as if it had been pressed outside it, so that it
    // can check the field, move or end the form. Other ending keys are dropped.
    if (ending == keys::ESC || ending == keys::ENTER || ending == keys::LF) return HandlePlainKey(p, s, ending);
    if (ending == keys::Up || ending == keys::Down || ending == keys::Left || ending == keys::Right ||
        IsExitKey(p, ending))
      return HandleExtendedKey(p, s, ending);
    return KeyOutcome::Continue;
  }
  EditKey(p, key);
  return KeyOutcome::Continue;
}

KeyOutcome HandleSelectionKey(Program& p, EditSession& s, uint8_t key) {
  FormsState& f = p.forms;
  ItemKind kind = CurrentKind(p);
  int slot = f.ItemSlot[f.CurrentItem];
  if (kind == ItemKind::GridOption) {
    if (IsExitKey(p, key)) {
      // An exit key chooses the current option just as ENTER does; the caller tells the two apart
      // by the result key.
      f.ItemMark[slot] = true;
      return EndForm(p, s, key);
    }
    if (key == keys::Up || key == keys::Left || key == keys::Right || key == keys::Down)
      MoveInOptionGrid(p, key);
    return KeyOutcome::Continue;
  }
  if (IsExitKey(p, key)) {
    if (kind != ItemKind::Label) SetItemAttributes(p, f.CurrentItem, AttrBackground);
    return EndForm(p, s, key);
  }
  if (key == keys::Down) {
    MoveToItem(p, +1);
  } else if (key == keys::Up) {
    MoveToItem(p, -1);
  } else if (kind == ItemKind::Check && (key == keys::Ins || key == keys::Del)) {
    // Ins sets the mark and Del clears it. A OneOf item reacts only to Ins, so its mark goes away
    // here only when another item of the group is chosen.
    f.ItemMark[slot] = key == keys::Ins;
    PaintSelectionMark(p, f.CurrentItem);
  } else if (kind == ItemKind::OneOf && key == keys::Ins) {
    MarkOneOfGroup(p);
  }
  return KeyOutcome::Continue;
}

// Takes the second byte of an extended key. The help, print and AltR keys are tested before the
// exit keys, so listing one of them in ExitKeys does not make it end the form here.
KeyOutcome HandleExtendedKey(Program& p, EditSession& s, uint8_t key) {
  ItemKind kind = CurrentKind(p);
  if (key == keys::F2) {
    GeneralHelp(p);
    return KeyOutcome::Continue;
  }
  if (key == keys::AltP && IsDataField(kind)) {
    PrintTextScreen(p);
    return KeyOutcome::Continue;
  }
  if (key == keys::F1) {
    FieldHelp(p);
    return KeyOutcome::Continue;
  }
  // The code goes on as a plain key: a data field receives it as a typed character, and other
  // items ignore it.
  if (key == keys::AltR) return HandlePlainKey(p, s, 0xFB);
  if (IsDataField(kind)) return HandleDataFieldKey(p, s, key);
  if (IsSelectionItem(kind) || kind == ItemKind::Label) return HandleSelectionKey(p, s, key);
  return KeyOutcome::Continue;
}

// Puts the focus on a focusable item of the active range; false when the range has none.
bool ClampCurrentItem(Program& p) {
  FormsState& f = p.forms;
  if (f.FirstItem > f.LastItem) return false;
  if (f.CurrentItem < f.FirstItem) f.CurrentItem = f.FirstItem;
  if (f.CurrentItem > f.LastItem) f.CurrentItem = f.LastItem;
  if (IsFocusable(CurrentKind(p))) return true;
  // The search starts at the beginning of the range, not at the current item. With range 1..5, the
  // focus on a label at 4 and a text field at 1, the focus goes to 1.
  for (int i = f.FirstItem; i <= f.LastItem; ++i) {
    if (IsFocusable(f.ItemKind[i])) {
      f.CurrentItem = static_cast<uint8_t>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

void PlaceHardwareCursor(Program& p) { GotoXY(p, p.forms.CursorCol, p.forms.CursorRow); }

// Runs until a handler reports Ended, with the ending key in resultKey. A pending screen must be
// loaded before anything else looks at the items, since the marks, the focus and the highlight all
// depend on the item tables.
void EditForm(Program& p, uint8_t& resultKey, bool autoEnter) {
  FormsState& f = p.forms;
  EditSession s{resultKey, autoEnter};
  f.AutoEnterFailed = false;
  f.NeedSnapshot = true;
  if (f.ScreenPending) LoadScreen(p);
  ShowInvalidMarks(p);
  for (int i = f.FirstItem; i <= f.LastItem; ++i) {
    if (f.ItemKind[i] == ItemKind::Check || f.ItemKind[i] == ItemKind::OneOf) PaintSelectionMark(p, i);
    if (f.ItemKind[i] == ItemKind::GridOption) f.ItemMark[f.ItemSlot[i]] = false;
  }
  // A range without an item that can take the focus ends at once, as ESC would end it.
  if (!ClampCurrentItem(p)) {
    RefreshStatusLine(p);
    EndForm(p, s, keys::ESC);
    return;
  }
  if (IsSelectionItem(CurrentKind(p))) SetItemAttributes(p, f.CurrentItem, AttrField);
  RefreshStatusLine(p);
  GiveFocusToCurrent(p);
  for (;;) {
    uint8_t key = NextKeyByte(p, s);
    // A zero byte announces an extended key, whose code is the next byte. The automatic LF is not
    // zero, so it always takes the plain path.
    KeyOutcome outcome = key != 0 ? HandlePlainKey(p, s, key) : HandleExtendedKey(p, s, NextKeyByte(p, s));
    if (outcome == KeyOutcome::Ended) return;
  }
}

// Moves the focus without checking the field being left; callers do that first. The ends of the
// range do not wrap.
void MoveToItem(Program& p, int step) {
  FormsState& f = p.forms;
  if ((f.CurrentItem == f.FirstItem && step == -1) || (f.CurrentItem == f.LastItem && step == +1)) {
    RefreshStatusLine(p);
    return;
  }
  int candidate = f.CurrentItem + step;
  // Labels and areas are stepped over: from item 3, with a label at 4 and a field at 5, a step of
  // +1 reaches 5. If nothing focusable lies ahead, the focus stays.
  while (candidate >= f.FirstItem && candidate <= f.LastItem && !IsFocusable(f.ItemKind[candidate]))
    candidate += step;
  if (candidate < f.FirstItem || candidate > f.LastItem) return;
  f.CurrentItem = static_cast<uint8_t>(candidate);
  GiveFocusToCurrent(p);
  RefreshStatusLine(p);
}

void MoveInOptionGrid(Program& p, uint8_t key) {
  FormsState& f = p.forms;
  if (f.CursorVisible) CursorOff(p);
  if (key == keys::ENTER) key = keys::Down;
  int n = f.GridItemCount;
  int current = f.CurrentItem;
  // Items 1 and 2 on the same row mean two columns, with odd items on the left and even ones on
  // the right.
  bool twoColumns = f.ItemRow[1] == f.ItemRow[2];
  // The highest odd item number: 7 for n = 7 and 5 for n = 6.
  int lastLeft = n + n % 2 - 1;
  // Zero means no move, and the range test below then leaves the focus where it is.
  int target = 0;
  switch (key) {
    case keys::Right:
      if (twoColumns && current % 2 == 1 && current != n) target = current + 1;
      break;
    case keys::Left:
      if (twoColumns && current % 2 == 0) target = current - 1;
      break;
    case keys::Down:
      // Down runs through the left column, then the right one, and wraps. With n = 7 the order is
      // 1, 3, 5, 7, 2, 4, 6 and back to 1.
      if ((twoColumns && current >= n - 1 && current != lastLeft) || (!twoColumns && current == n))
        target = 1;
      else if (twoColumns)
        target = current == lastLeft ? 2 : current + 2;
      else
        target = current + 1;
      break;
    case keys::Up:
      // Up is the exact reverse of Down: with n = 7, item 1 goes to 6 and item 2 to 7; with n = 6
      // they go to 6 and 5.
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
    SetItemAttributes(p, current, AttrBackground);
    SetItemAttributes(p, target, AttrField);
    f.CurrentItem = static_cast<uint8_t>(target);
  }
  RefreshStatusLine(p);
}

// Puts the cursor on the first nonblank character, or on the first column of a blank field. In a
// field at column 20 holding "   45" it goes to column 23. Only CursorCol changes; the caller
// moves the hardware cursor.
void PlaceCursorInField(Program& p) {
  ShortString<80> text = ReadCurrentField(p);
  int col = FieldFirstCol(p);
  for (int k = 1; k <= text.length(); ++k) {
    if (text[k] != ' ') {
      col = FieldFirstCol(p) + k - 1;
      break;
    }
  }
  p.forms.CursorCol = static_cast<uint8_t>(col);
}

}  // namespace cv
