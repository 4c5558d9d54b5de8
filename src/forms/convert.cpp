// Field value conversion and validation: the check and store of a field the user leaves, and the
// text operations it uses.
#include <cmath>

#include "forms/engine.h"

namespace cv {

namespace {

// An empty text counts as blank too, since the loop then has nothing to test.
bool AllBlank(const ShortString<80>& text) {
  for (int k = 1; k <= text.length(); ++k)
    if (text[k] != ' ') return false;
  return true;
}

// Stores a logical field's value from its upper-cased text; a blank reads as "F".
bool StoreLogical(FormsState& f, int slot, ShortString<80>& text) {
  if (text.length() == 0) return false;
  // Texts count from 1, and the first character alone decides: "T" and "TRUE" both store true.
  switch (text[1]) {
    case 'F': f.LogicalValue[slot] = false; return true;
    case 'T': f.LogicalValue[slot] = true; return true;
    case ' ':
      text[1] = 'F';
      f.LogicalValue[slot] = false;
      return true;
    default: return false;
  }
}

}  // namespace

ShortString<80> ReadCurrentField(FormsContext& fc) {
  const FormsState& f = fc.forms;
  ShortString<80> text;
  ReadCells(fc.screen, f.ItemRow[f.CurrentItem], f.ItemCol[f.CurrentItem], text, f.ItemWidth[f.CurrentItem]);
  return text;
}

// Converts the current field's screen text by its kind, stores the value and writes the text back
// in its final form. A refused field keeps both its old value and the text the user typed.
void ValidateField(FormsContext& fc, const ShortString<80>& snapshot, bool& valid) {
  FormsState& f = fc.forms;
  valid = true;
  int item = f.CurrentItem;
  ShortString<80> text = ReadCurrentField(fc);
  // The conversions below rewrite `text`, so the characters as they stood are kept for the blank
  // test at the end.
  const ShortString<80> asRead = text;
  ItemKind kind = f.ItemKind[item];
  // An unchanged field needs no work, except a blank one that is not text: it goes on so that its
  // value becomes 0 or false even if it was blank from the start.
  if (text == snapshot && (kind == ItemKind::Text || !AllBlank(text))) return;

  int slot = f.ItemSlot[item], width = f.ItemWidth[item];
  bool error = false;
  switch (kind) {
    case ItemKind::Text:
      UpperCaseText(text, width);
      f.TextValue[slot] = text;
      break;
    case ItemKind::Integer:
      ConvertInteger(text, width, error);
      // Reading the optional without a test relies on ConvertInteger, which sets `error` unless
      // its final text parses; its limit of 32767 makes the cast fit.
      if (!error) f.IntValue[slot] = static_cast<int16_t>(*ParseInteger(text.view()));
      break;
    case ItemKind::Logical:
      UpperCaseText(text, width);
      error = !StoreLogical(f, slot, text);
      break;
    case ItemKind::Real:
      ConvertReal(text, width, f.ItemDecimals[item], error);
      if (!error) f.RealValue[slot] = Real48::FromValue(*ParseReal(text.view()));
      break;
    default: return;
  }
  if (error) {
    valid = false;
    return;
  }
  int row = f.ItemRow[item], col = f.ItemCol[item];
  // A blank number or logical field has stored 0 or false by now but stays blank on the screen.
  if (AllBlank(asRead))
    WriteText(fc.screen, row, col, Blanks(width), AttrField, width);
  else
    WriteText(fc.screen, row, col, text.view(), AttrField, width);
}

void ConvertInteger(ShortString<80>& text, int width, bool& error) {
  error = false;
  TrimRight(text, width);
  if (text.length() == 0) text = "0";
  std::optional<long> value = ParseInteger(text.view());
  // A value past 32767 does not fit the integer table and is refused like any bad number.
  if (!value || *value < 0 || *value > 32767) {
    error = true;
    return;
  }
  text = FormatInteger(*value, width);
  // The caller stores what the formatted text says, not `value`, so that text has to parse as
  // well.
  if (!ParseInteger(text.view())) error = true;
}

void ConvertReal(ShortString<80>& text, int width, int decimals, bool& error) {
  error = false;
  TrimRight(text, width);
  if (text.length() == 0) text = "0";
  std::optional<long double> parsed = ParseReal(text.view());
  if (!parsed) {
    error = true;
    return;
  }
  // The limits and the text below work on the number as Real48 holds it, not on the longer parsed
  // one.
  long double v = Real48::FromValue(*parsed).value();
  // Digits left before the point: width 8 with 2 decimals gives 8 - 2 - 1 = 5, so values from
  // 100000 up are refused.
  int digits = decimals > 0 ? width - decimals - 1 : width;
  if (decimals == 0) {
    // The whole part must fit 32 bits, as the truncation of the system holds it.
    if (!(std::fabs(v) < 2147483648.0L)) {
      error = true;
      return;
    }
    v = std::trunc(v);
    if (v == 0) v = 0;  // no "-0" from a small negative value
  }
  long double bound = digits > 0 ? std::pow(10.0L, digits) : 1.0L;
  // Negative numbers are refused; the negated comparison also refuses a NaN, which `v >= bound`
  // would let through.
  if (v < 0 || !(v < bound)) {
    error = true;
    return;
  }
  text = FormatFixed(v, width, decimals);
  if (!ParseReal(text.view())) error = true;
}

void UpperCaseText(ShortString<80>& text, int count) {
  for (int k = 1; k <= std::min(count, text.length()); ++k)
    if (text[k] >= 'a' && text[k] <= 'z') text[k] = static_cast<char>(text[k] - 'a' + 'A');
}

// Drops inner blanks as well as outer ones: "1 2" at width 5 becomes three blanks and "12".
// Characters past `width` are lost.
void RightJustify(ShortString<80>& text, int width) {
  width = std::clamp(width, 0, 80);
  ShortString<80> result(Blanks(width));
  int to = width;
  for (int from = std::min(width, text.length()); from >= 1; --from)
    if (text[from] != ' ') result[to--] = text[from];
  text = result;
}

}  // namespace cv
