// Placeholders until the forms engine is built; each is replaced by its real definition.
#include "forms/forms.h"

namespace cv {
namespace {
// Gives the forms functions bodies that stop the program with the name of the function that was
// called, so that code using them can link before the real ones exist. Each body only calls
// NotBuilt, which passes the name to RunError and does not return. A stub has to go once its real
// definition is linked in, because two definitions of the same function cannot share a program.
[[noreturn]] void NotBuilt(const char* what) { RunError(RangeCheckError, std::string(what) + ": not built yet"); }
}  // namespace

// A value-returning stub needs no return statement, because NotBuilt is declared as not returning.
std::string_view StatusMessageText(int) { NotBuilt("StatusMessageText"); }
void ResetFormState(Program&) { NotBuilt("ResetFormState"); }
void LoadScreen(Program&) { NotBuilt("LoadScreen"); }
void BlankNonPositiveValues(Program&) { NotBuilt("BlankNonPositiveValues"); }
void PaintForm(Program&) { NotBuilt("PaintForm"); }
void PaintStatusLine(Program&) { NotBuilt("PaintStatusLine"); }
void ShowInvalidMarks(Program&) { NotBuilt("ShowInvalidMarks"); }
uint8_t ReadAllowedKey(Program&) { NotBuilt("ReadAllowedKey"); }
void FlushKeyboard(Program&) { NotBuilt("FlushKeyboard"); }
void ErrorBeep(Program&) { NotBuilt("ErrorBeep"); }
void EditForm(Program&, uint8_t&, bool) { NotBuilt("EditForm"); }
void MoveToItem(Program&, int) { NotBuilt("MoveToItem"); }
void MoveInOptionGrid(Program&, uint8_t) { NotBuilt("MoveInOptionGrid"); }
void PlaceCursorInField(Program&) { NotBuilt("PlaceCursorInField"); }
// The reference parameters stay untouched, as control does not come back to a caller that could
// read them.
void ValidateField(Program&, const ShortString<80>&, bool&) { NotBuilt("ValidateField"); }
void ConvertInteger(ShortString<80>&, int, bool&) { NotBuilt("ConvertInteger"); }
void ConvertReal(ShortString<80>&, int, int, bool&) { NotBuilt("ConvertReal"); }
void UpperCaseText(ShortString<80>&, int) { NotBuilt("UpperCaseText"); }
void RightJustify(ShortString<80>&, int) { NotBuilt("RightJustify"); }
void FieldHelp(Program&) { NotBuilt("FieldHelp"); }
void ShowHelpWindow(Program&, uint8_t, uint8_t&, bool) { NotBuilt("ShowHelpWindow"); }
void SaveWindow(Program&, int, int, int, int, WindowBuffer&) { NotBuilt("SaveWindow"); }
void PutWindow(Program&, int, int, int, int, const WindowBuffer&, uint8_t) { NotBuilt("PutWindow"); }
void DrawBox(Program&, int, int, int, int, uint8_t) { NotBuilt("DrawBox"); }
void GetCell(Program&, int, int, uint8_t&, uint8_t&) { NotBuilt("GetCell"); }
void SetAttributes(Program&, int, int, uint8_t, int) { NotBuilt("SetAttributes"); }
// Character and attribute are neighbours of the same type, so the compiler does not notice when a
// caller swaps them.
void FillCells(Program&, int, int, uint8_t, uint8_t, int) { NotBuilt("FillCells"); }
void ReadCells(Program&, int, int, ShortString<80>&, int) { NotBuilt("ReadCells"); }
void WriteText(Program&, int, int, std::string_view, uint8_t, int) { NotBuilt("WriteText"); }
void SaveScreenChars(Program&, int, int, int, int, WindowBuffer&) { NotBuilt("SaveScreenChars"); }
void CursorOn(Program&) { NotBuilt("CursorOn"); }
void CursorOff(Program&) { NotBuilt("CursorOff"); }
// The column comes first here, unlike the row-first cell functions above, and two ints swapped by
// mistake still compile.
void GotoXY(Program&, int, int) { NotBuilt("GotoXY"); }
void SetBorderColour(Program&, uint8_t) { NotBuilt("SetBorderColour"); }
void ClearWindow(Program&, int, int, int, int, uint8_t, int) { NotBuilt("ClearWindow"); }
void TypeOverChar(Program&, uint8_t, bool&) { NotBuilt("TypeOverChar"); }
void EditKey(Program&, uint8_t) { NotBuilt("EditKey"); }
void MoveCursorInField(Program&, uint8_t) { NotBuilt("MoveCursorInField"); }
void DeleteAtCursor(Program&) { NotBuilt("DeleteAtCursor"); }
void ClearToEndOfField(Program&) { NotBuilt("ClearToEndOfField"); }
void InsertMode(Program&, uint8_t&) { NotBuilt("InsertMode"); }
// Parameter types must match the declaration exactly; a different list would define a new overload
// and leave the declared function without a body.
void PrintTextScreen(Program&) { NotBuilt("PrintTextScreen"); }

}  // namespace cv
