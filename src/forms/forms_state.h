#pragma once
// The forms engine's state: the resource files it reads, the current screen, the value tables
// and the form state. Every variable not given another initial value starts zero, false or blank.

#include <array>
#include <cstdint>

#include "layout/resources.h"
#include "platform/files/files.h"
#include "platform/values/numbers.h"
#include "platform/values/types.h"

namespace cv {

// The forms engine: the resource files it reads, the current screen, the value tables and the
// form state. Items are numbered 1..ItemCount in the order the focus moves; a value slot indexes
// the table of its item's kind.
struct FormsState {
  // The resource files, open from start-up to the end of the run (F3 opens them again).
  // CURVADOR.SCR: records of 81 bytes, the directory and then each screen's header and lines.
  RecordFile ScreenFile;
  // CURVADOR.HLP: records of 80 bytes, the directory and then each window's page.
  RecordFile HelpFile;
  // Entry n: the record index (from 0) of screen n's header in ScreenFile; -1 for no screen.
  Table<int16_t, 0, ScreenDirectoryWords - 1> ScreenDirectory;
  // The help file's directory records as read: each window's first page record, the windows
  // PgDn and PgUp show, its text area and its record count (offsets in layout/resources.h).
  std::array<uint8_t, HelpDirectorySize> HelpDirectory{};
  // The page of the help window shown last: its text area's characters row by row.
  std::array<uint8_t, HelpPageSize> HelpPage{};

  // The current screen, as LoadScreen read it.
  // Items on the screen, 0..50.
  uint8_t ItemCount = 0;
  // Items 1..GridItemCount are the option grid (the "&" items).
  uint8_t GridItemCount = 0;
  // Background text lines the screen has, 0..25 (TextLines[0..TextLineCount-1]).
  int16_t TextLineCount = 0;
  // Per item 1..50: row 1..25 and column 1..80 of its first cell, its width in cells, the
  // decimals of a real field (0..width) and its value slot (1..the size of its kind's table).
  Table<uint8_t, 1, MaxScreenItems> ItemRow, ItemCol, ItemWidth, ItemDecimals, ItemSlot;
  // Per item: what it is, how it is painted and which value table its slot indexes.
  Table<cv::ItemKind, 1, MaxScreenItems> ItemKind;
  // The background text lines as the file holds them: byte 0 the row from 0, then the row's 80
  // characters (a blank is not written). Line 0 for row 0 carries FirmName in columns 70-80.
  std::array<std::array<uint8_t, ScreenRecordSize>, MaxTextLines> TextLines{};

  // Value tables: what callers hand to the form and read back, by slot. An empty text or label
  // is 80 blanks, an empty integer EmptyInteger (-1), an empty real EmptyReal (-1E11).
  // "c" fields, 1..35; upper-cased when accepted.
  Table<ShortString<80>, 1, TextSlots> TextValue;
  // "#" items, 1..20; shown, never edited.
  Table<ShortString<80>, 1, LabelSlots> LabelText;
  // "i" fields, 1..25; a value from the keyboard is 0..32767, a negative one is shown blank.
  Table<int16_t, 1, IntegerSlots> IntValue;
  // "r" fields, 1..15, as 6-byte reals; a value not above -1E10 is shown blank.
  Table<Real48, 1, RealSlots> RealValue;
  // "l" fields, 1..1: true for "T".
  Table<bool, 1, LogicalSlots> LogicalValue;
  // "$", "%" and "&" items, 1..30: true when the item is marked (an "&" item: chosen).
  Table<bool, 1, MarkSlots> ItemMark;

  // Per item 1..50, set by the caller: a data field whose value it refused (shown with a mark
  // right of the field), and the help window 1..50 that F1 opens for the item (0: none).
  Table<bool, 1, MaxScreenItems> ItemInvalid;
  Table<uint8_t, 1, MaxScreenItems> ItemHelp;

  // Form state.
  // The screen to load, 0..161.
  uint8_t ScreenNumber = 0;
  // ScreenNumber must be loaded before the next paint or edit; LoadScreen clears it.
  bool ScreenPending = false;
  // The active range of items (0: the first, the last item) and the item with the focus.
  uint8_t FirstItem = 0, LastItem = 0, CurrentItem = 0;
  // The editing cursor, row 1..25 and column 1..80, in the current field.
  uint8_t CursorRow = 1, CursorCol = 1;
  // Whether the hardware cursor is shown (CursorOn, CursorOff).
  bool CursorVisible = true;
  // The status text row 25 shows, 1..50 (StatusMessageText); 0: none.
  uint8_t StatusMessage = 0;
  // Row 25 is to be repainted from StatusMessage at the next paint or focus move.
  bool StatusDirty = false;
  // The extended keys (scan codes) that end the form besides ESC and ENTER, 0..6 of them.
  uint8_t ExitKeyCount = 0;
  Table<uint8_t, 1, 6> ExitKeys;
  // The keys ReadAllowedKey takes, 0..15 of them (0: any key).
  uint8_t AllowedKeyCount = 0;
  Table<uint8_t, 1, 15> AllowedKeys;
  // The key that ended the last form: ESC, keys::Accepted or an exit key.
  uint8_t FormResultKey = 0;
  // The help window F2 opens, 1..50; 0: none.
  uint8_t GeneralHelpWindow = 0;
  // The text the top line of every screen carries in columns 70-80.
  ShortString<11> FirmName;

  // The field editor's snapshot of the current field before the user changed it, and whether
  // it is still to be taken (a field that was accepted or left takes a new one).
  bool NeedSnapshot = true;
  ShortString<80> FieldSnapshot;
  // EditForm with AutoEnter stops replacing keys after a failed automatic check.
  bool AutoEnterFailed = false;
};

}  // namespace cv
