#pragma once
// The forms engine: screens and value tables, painting, keyboard and sound, the field editor,
// field conversion, help windows, video services and in-field editing. An operation takes the
// forms state, the services it uses (forms/forms_context.h), or the context that holds both.

#include <array>
#include <cstdint>
#include <string_view>

#include "forms/forms_context.h"
#include "platform/machine/keys.h"

namespace cv {

namespace keys {
// The result key of an accepted form (ENTER or LF, or the automatic acceptance).
inline constexpr uint8_t Accepted = LF;
}  // namespace keys

// Screen attributes of the engine.
inline constexpr uint8_t AttrBackground = 0x1F;
inline constexpr uint8_t AttrField = 0x6E;
inline constexpr uint8_t AttrMessage = 0x70;
inline constexpr uint8_t AttrInvalidMark = 0x87;

inline constexpr int16_t EmptyInteger = -1;

// A rectangle of the text screen, rows and columns from 1.
struct WindowRect {
  uint8_t top, left, bottom, right;
};
inline constexpr WindowRect FullScreenWindow{1, 1, ScreenRows, ScreenCols};

// Status line texts 1..50 (entries 7 to 50 are empty).
std::string_view StatusMessageText(int n);
// The texts of StatusMessage.
struct StatusText {
  enum : uint8_t {
    InvalidEntries = 1,   // the marked entries are refused
    TitleScreenLine = 2,  // not TitleScreen and OptionsForm, the forms of control.h
    OptionsFormLine = 3,
    ChartForm = 4,
    Printer = 5,  // the printer has a problem
    ConversionForm = 6,
  };
};

// Screen definitions and value tables.
void ResetFormState(FormsState& f);
void LoadScreen(FormsContext& fc);
void BlankNonPositiveValues(FormsState& f);
// Writes `text` over characters 1.. of a value text, which keeps its length.
void OverwriteText(ShortString<80>& value, std::string_view text);

// Painting.
void PaintForm(FormsContext& fc);
void PaintStatusLine(FormsContext& fc);
void ShowInvalidMarks(FormsContext& fc);
// Shows `text` on the status line, with the prompt for a key as far as the line holds it, and
// hands it to the front-end (a headless run writes it on standard error); waits for a key, which
// is read and not used, and repaints the status line from StatusMessage.
void ShowNotice(FormsContext& fc, std::string_view text);
// The longest notice the status line shows with that prompt, and the status line's width.
inline constexpr size_t NoticeWidth = 67;
inline constexpr size_t StatusLineWidth = 80;

// Keyboard and sound.
uint8_t ReadAllowedKey(const FormsState& f, Keyboard& keyboard);
void FlushKeyboard(Keyboard& keyboard);
void ErrorBeep(Speaker& speaker);

// Field editor and navigation.
void EditForm(FormsContext& fc, uint8_t& resultKey, bool autoEnter);
void MoveToItem(FormsContext& fc, int step);
void MoveInOptionGrid(FormsContext& fc, uint8_t key);
void PlaceCursorInField(FormsContext& fc);

// Field value conversion and validation.
void ValidateField(FormsContext& fc, const ShortString<80>& snapshot, bool& valid);
void ConvertInteger(ShortString<80>& text, int width, bool& error);
void ConvertReal(ShortString<80>& text, int width, int decimals, bool& error);
void UpperCaseText(ShortString<80>& text, int count);
void RightJustify(ShortString<80>& text, int width);
// Sets the text's length to width, then drops trailing blanks.
template <int N>
void TrimRight(ShortString<N>& text, int width) {
  text.setLength(width);
  while (text.length() > 0 && text[text.length()] == ' ') text.setLength(text.length() - 1);
}

// Help windows.
using WindowBuffer = std::array<uint8_t, 2000>;
void FieldHelp(FormsContext& fc);
void ShowHelpWindow(FormsContext& fc, uint8_t window, uint8_t& key, bool beep);
void SaveWindow(TextScreen& screen, int top, int left, int bottom, int right, WindowBuffer& buffer);
void PutWindow(TextScreen& screen, int top, int left, int bottom, int right, const WindowBuffer& buffer,
               uint8_t attribute);
void DrawBox(TextScreen& screen, int top, int left, int bottom, int right, uint8_t attribute);

// Cursor and video services (rows and columns 1-based; cells run on into the next row).
void GetCell(TextScreen& screen, int row, int col, uint8_t& ch, uint8_t& attr);
void SetAttributes(TextScreen& screen, int row, int col, uint8_t attr, int count);
void FillCells(TextScreen& screen, int row, int col, uint8_t ch, uint8_t attr, int count);
void ReadCells(TextScreen& screen, int row, int col, ShortString<80>& text, int count);
void WriteText(TextScreen& screen, int row, int col, std::string_view text, uint8_t attr, int count);
void SaveScreenChars(TextScreen& screen, int top, int left, int bottom, int right, WindowBuffer& buffer);
void CursorOn(FormsContext& fc);
void CursorOff(FormsContext& fc);
void GotoXY(TextScreen& screen, int col, int row);
void SetBorderColour(TextScreen& screen, uint8_t colour);
void ClearWindow(TextScreen& screen, int top, int left, int bottom, int right, uint8_t attr, int lines);

// In-field editing, insert mode and screen print.
void TypeOverChar(FormsContext& fc, uint8_t key, bool& atEnd);
void EditKey(FormsContext& fc, uint8_t key);
void MoveCursorInField(FormsContext& fc, uint8_t key);
void DeleteAtCursor(FormsContext& fc);
void ClearToEndOfField(FormsContext& fc);
void InsertMode(FormsContext& fc, uint8_t& key);
void PrintTextScreen(TextScreen& screen, PrinterPort& printer);

}  // namespace cv
