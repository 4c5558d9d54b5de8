#pragma once
// The resource files the program reads from the current directory: the screen file, the help
// file and the settings file. Numbers are little-endian 16-bit integers.

#include <cstdint>
#include <string_view>

#include "layout/text_screen.h"

namespace cv {

inline constexpr std::string_view ScreenFileName = "CURVADOR.SCR";
inline constexpr std::string_view HelpFileName = "CURVADOR.HLP";
inline constexpr std::string_view SettingsFileName = "CURVADOR.CFG";

// ---- The screen file ----------------------------------------------------------------------------
// Records of 81 bytes. Records 0-3 are the directory: 162 words, word n the record of screen n's
// header counted from 1 (0: no such screen). A screen is its 324-byte header (4 records), then
// its text lines, one record each: the row, then the row's 80 characters (blanks are
// transparent). Rows and columns are stored from 0.

inline constexpr int ScreenRecordSize = 81;
inline constexpr int ScreenDirectoryWords = 162;
inline constexpr int ScreenDirectoryRecords = 4;
inline constexpr int ScreenHeaderRecords = 4;
inline constexpr int ScreenHeaderSize = ScreenHeaderRecords * ScreenRecordSize;
inline constexpr int MaxScreenItems = 50;
inline constexpr int MaxTextLines = ScreenRows;

// The screen header: two counts, six arrays of one byte per item 1..50, the text-line count.
inline constexpr int HeaderItemCount = 0;
inline constexpr int HeaderGridItemCount = 1;
inline constexpr int HeaderRows = 2;
inline constexpr int HeaderCols = 52;
inline constexpr int HeaderWidths = 102;
inline constexpr int HeaderKinds = 152;
inline constexpr int HeaderSlots = 202;
inline constexpr int HeaderDecimals = 252;
inline constexpr int HeaderTextLineCount = 302;  // 16-bit

// The kind of a screen item, stored as its character. Data fields take the focus and are edited;
// selection items are marked; labels and areas never take the focus.
enum class ItemKind : uint8_t {
  Text = 'c',
  Integer = 'i',
  Real = 'r',
  Logical = 'l',
  Label = '#',       // a text of LabelText, shown and never edited
  Check = '$',       // marked or not on its own
  OneOf = '%',       // marked alone among the "%" items of the form
  GridOption = '&',  // an option of the option grid, items 1..GridItemCount
  Area = '^',        // colours the capitals of its cells; no value
};

constexpr bool IsDataField(ItemKind k) {
  return k == ItemKind::Text || k == ItemKind::Integer || k == ItemKind::Logical || k == ItemKind::Real;
}
constexpr bool IsSelectionItem(ItemKind k) {
  return k == ItemKind::Check || k == ItemKind::OneOf || k == ItemKind::GridOption;
}
constexpr bool IsKnownKind(ItemKind k) {
  return IsDataField(k) || IsSelectionItem(k) || k == ItemKind::Label || k == ItemKind::Area;
}

// The value tables an item's slot indexes, 1..size.
inline constexpr int TextSlots = 35;
inline constexpr int LabelSlots = 20;
inline constexpr int IntegerSlots = 25;
inline constexpr int RealSlots = 15;
inline constexpr int LogicalSlots = 1;
inline constexpr int MarkSlots = 30;

// The size of the table an item of this kind takes its value from; 0 for an area, which has
// none, and for a kind the format does not know.
constexpr int SlotTableSize(ItemKind k) {
  switch (k) {
    case ItemKind::Text: return TextSlots;
    case ItemKind::Label: return LabelSlots;
    case ItemKind::Integer: return IntegerSlots;
    case ItemKind::Real: return RealSlots;
    case ItemKind::Logical: return LogicalSlots;
    case ItemKind::Check:
    case ItemKind::OneOf:
    case ItemKind::GridOption: return MarkSlots;
    default: return 0;
  }
}

// ---- The help file ------------------------------------------------------------------------------
// Records of 80 bytes. Records 0-28 are the directory: arrays of one entry per window 1..50.
// A window's page is its text area's characters row by row, in whole records from its start.

inline constexpr int HelpRecordSize = 80;
inline constexpr int HelpDirectoryRecords = 29;
inline constexpr int HelpDirectorySize = HelpDirectoryRecords * HelpRecordSize;
inline constexpr int MaxHelpWindows = 50;
inline constexpr int MaxHelpCells = 1000;  // of the text area, and of the area with its frame
inline constexpr int MaxHelpRecords = 25;  // of a page
inline constexpr int HelpPageSize = MaxHelpRecords * HelpRecordSize;

inline constexpr int HelpStartOffset = 0;   // 16-bit: the page's first record, from 0
inline constexpr int HelpNextOffset = 100;  // the window PgDn shows, 0 for none
inline constexpr int HelpPrevOffset = 150;  // the window PgUp shows, 0 for none
inline constexpr int HelpTopOffset = 200;   // the text area, rows and columns from 1
inline constexpr int HelpLeftOffset = 250;
inline constexpr int HelpBottomOffset = 300;
inline constexpr int HelpRightOffset = 350;
inline constexpr int HelpRecordCountOffset = 400;  // records of the page

// ---- The settings file --------------------------------------------------------------------------
// A text file of four lines: a comment, the colours of curves 1..5 of a page, a comment, the
// background colour and the drawing colour (of the frame and the texts).

inline constexpr int ConfiguredCurveColours = 5;

}  // namespace cv
