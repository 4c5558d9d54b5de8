#pragma once
// The forms engine's state: the resource files it reads, the current screen, the value tables
// and the form state. Every variable not given another initial value starts zero, false or blank.

#include <array>
#include <cstdint>

#include "layout/resources.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/types.h"

namespace cv {

// The forms engine: the current screen, the value tables and the form state.
struct FormsState {
  RecordFile ScreenFile;
  RecordFile HelpFile;
  Table<int16_t, 0, ScreenDirectoryWords - 1> ScreenDirectory;
  std::array<uint8_t, HelpDirectorySize> HelpDirectory{};
  std::array<uint8_t, HelpPageSize> HelpPage{};

  // The current screen.
  uint8_t ItemCount = 0;
  uint8_t GridItemCount = 0;
  int16_t TextLineCount = 0;
  Table<uint8_t, 1, MaxScreenItems> ItemRow, ItemCol, ItemWidth, ItemDecimals, ItemSlot;
  Table<cv::ItemKind, 1, MaxScreenItems> ItemKind;
  std::array<std::array<uint8_t, ScreenRecordSize>, MaxTextLines> TextLines{};

  // Value tables.
  Table<ShortString<80>, 1, TextSlots> TextValue;
  Table<ShortString<80>, 1, LabelSlots> LabelText;
  Table<int16_t, 1, IntegerSlots> IntValue;
  Table<Real48, 1, RealSlots> RealValue;
  Table<bool, 1, LogicalSlots> LogicalValue;
  Table<bool, 1, MarkSlots> ItemMark;

  Table<bool, 1, MaxScreenItems> ItemInvalid;
  Table<uint8_t, 1, MaxScreenItems> ItemHelp;

  // Form state.
  uint8_t ScreenNumber = 0;
  bool ScreenPending = false;
  uint8_t FirstItem = 0, LastItem = 0, CurrentItem = 0;
  uint8_t CursorRow = 1, CursorCol = 1;
  bool CursorVisible = true;
  uint8_t StatusMessage = 0;
  bool StatusDirty = false;
  uint8_t ExitKeyCount = 0;
  Table<uint8_t, 1, 6> ExitKeys;
  uint8_t AllowedKeyCount = 0;
  Table<uint8_t, 1, 15> AllowedKeys;
  uint8_t FormResultKey = 0;
  uint8_t GeneralHelpWindow = 0;
  ShortString<11> FirmName;

  // The field editor's snapshot of the current field before the user changed it.
  bool NeedSnapshot = true;
  ShortString<80> FieldSnapshot;
  // EditForm with AutoEnter stops replacing keys after a failed automatic check.
  bool AutoEnterFailed = false;
};

}  // namespace cv
