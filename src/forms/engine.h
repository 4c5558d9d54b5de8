#pragma once
// Helpers shared by the parts of the forms engine: the focus, the current field's geometry and
// the signals the editor gives.

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/forms.h"

namespace cv {

inline constexpr int StatusRow = 25;
inline constexpr int StatusWidth = 80;
inline constexpr uint8_t MarkSelected = 0x10;
inline constexpr uint8_t MarkInvalid = 0x11;

// Labels and areas never take the focus.
inline bool IsFocusable(ItemKind kind) { return kind != ItemKind::Label && kind != ItemKind::Area; }

inline ItemKind CurrentKind(const FormsState& f) { return f.ItemKind[f.CurrentItem]; }

// First and last column of the current field.
inline int FieldFirstCol(const FormsState& f) { return f.ItemCol[f.CurrentItem]; }
inline int FieldLastCol(const FormsState& f) { return f.ItemCol[f.CurrentItem] + f.ItemWidth[f.CurrentItem] - 1; }

// The current field's text as the screen shows it (exactly its width).
ShortString<80> ReadCurrentField(FormsContext& fc);
// Sets the attribute of an item's cells over its width.
void SetItemAttributes(FormsContext& fc, int item, uint8_t attr);
// BS in a field: the character left of the cursor is deleted; nothing at the first column.
void BackspaceInField(FormsContext& fc);
// Moves the hardware cursor to (CursorRow, CursorCol).
void PlaceHardwareCursor(FormsContext& fc);
// Paints the check mark of a "$" or "%" item from ItemMark, one column left of the item.
void PaintSelectionMark(FormsContext& fc, int item);
// Shows the general help window (F2) when the form has one, keeping the cursor as it was.
void GeneralHelp(FormsContext& fc);
// Repaints row 25 when StatusDirty is set and clears the flag.
void RefreshStatusLine(FormsContext& fc);
// Stops the program when a rectangle is not on the screen or holds more than maxCells cells.
void CheckRectangle(int top, int left, int bottom, int right, int maxCells, const char* what);
// A FirstItem or LastItem of 0 or past ItemCount becomes the first or the last item.
void ClampActiveRange(FormsState& f);
// A key of ExitKeys[1..ExitKeyCount].
bool IsExitKey(const FormsState& f, uint8_t key);

}  // namespace cv
