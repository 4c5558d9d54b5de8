// The screen file: its source, its checks and layout, and its reading back.

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/values/numbers.h"
#include "rescomp/rescomp.h"
#include "rescomp/source_text.h"

namespace cv::rescomp {

namespace {

// Columns 70-80 of the top row carry the firm name, which the program writes over them.
constexpr int FirmNameColumn = 70;
// Directory entries and so the records they name must stay below 32768.
constexpr long MaxRecordNumber = 32767;

// Shared filler for pictures: rows that no text line supplies stay at the full 80 columns, the
// width CheckScreen demands.
const std::string BlankRow(ScreenCols, ' ');

bool IsBlank(std::string_view row) { return row.find_first_not_of(' ') == std::string_view::npos; }

std::string KindText(ItemKind kind) { return std::string(1, static_cast<char>(kind)); }

// The item number is only checked against the expected one and then dropped; the position in the
// vector carries the focus order. The ranges here just keep each number to a byte, and CheckItem
// applies the real limits.
ScreenItem ParseItemLine(const SourceLines& src, const std::vector<std::string>& w, int expected) {
  if (w.size() != 7) src.Fail("an item line has seven fields: number row column width kind slot decimals");
  if (src.Number(w[0], "item number", 0, 255) != expected)
    src.Fail("items are numbered in focus order 1, 2, 3 ...: expected item " + std::to_string(expected));
  ScreenItem item;
  item.row = src.Number(w[1], "row", 0, 255);
  item.col = src.Number(w[2], "column", 0, 255);
  item.width = src.Number(w[3], "width", 0, 255);
  // The size is in bytes, so a character outside ASCII, which takes two or more in UTF-8, is
  // refused as well.
  if (w[4].size() != 1) src.Fail("kind \"" + w[4] + "\" is not one character");
  // An unknown kind is accepted here and refused by CheckItem when the file is compiled.
  item.kind = static_cast<ItemKind>(w[4][0]);
  item.slot = src.Number(w[5], "slot", 0, 255);
  item.decimals = src.Number(w[6], "decimals", 0, 255);
  return item;
}

// Comment lines (a ruler, say) may stand between the rows of a picture.
void SkipComments(SourceLines& src) {
  while (!src.AtEnd() && !src.Line().empty() && src.Line()[0] == '#') src.Advance();
}

// Expects the cursor on the line after "picture". Only comment lines may come between rows: an
// empty line counts as a missing row, so a blank row must be written as "|".
void ParsePicture(SourceLines& src, ScreenSource& screen) {
  for (int r = 0; r < ScreenRows; ++r) {
    SkipComments(src);
    if (!src.IsTextLine()) src.Fail("picture row " + std::to_string(r + 1) + " missing: a picture has 25 \"|\" lines");
    std::string row = src.TextLine();
    // TextLine has already converted the row to code page 437, one byte per character, so the size
    // is the number of columns.
    if (row.size() > ScreenCols) src.Fail("picture row longer than 80 columns");
    // Short rows are filled up with blanks, so trailing blanks can be left out of the source.
    row.resize(ScreenCols, ' ');
    screen.picture[static_cast<size_t>(r)] = std::move(row);
    src.Advance();
  }
  SkipComments(src);
  if (src.IsTextLine()) src.Fail("a picture has 25 rows, this one more");
}

// Reads items until a line that holds just "end". The source running out first is an error, since
// NextStatement then returns false.
void ParseItems(SourceLines& src, ScreenSource& screen) {
  while (true) {
    if (!src.NextStatement()) src.Fail("items without their \"end\"");
    auto w = src.Words();
    if (w.size() == 1 && w[0] == "end") {
      src.Advance();
      return;
    }
    // The count of items so far plus one is the number this line must carry, so gaps, repeats and
    // swapped lines are all refused.
    screen.items.push_back(ParseItemLine(src, w, static_cast<int>(screen.items.size()) + 1));
    src.Advance();
  }
}

std::string ScreenName(const ScreenSource& s) {
  std::string name = "screen " + std::to_string(s.number);
  if (!s.origin.empty()) name += " (" + s.origin + ")";
  return name;
}

[[noreturn]] void Refuse(const ScreenSource& s, const std::string& message) {
  throw SourceError(ScreenName(s) + ": " + message);
}

[[noreturn]] void RefuseItem(const ScreenSource& s, size_t index, const std::string& message) {
  Refuse(s, "item " + std::to_string(index + 1) + ": " + message);
}

// The kind is checked first because the later tests depend on it. Row and column are still counted
// from 1 here.
void CheckItem(const ScreenSource& s, size_t index) {
  const ScreenItem& it = s.items[index];
  if (!IsKnownKind(it.kind)) RefuseItem(s, index, "unknown kind \"" + KindText(it.kind) + "\"");
  if (it.row < 1 || it.row > ScreenRows)
    RefuseItem(s, index, "row " + std::to_string(it.row) + " off the screen (1..25)");
  if (it.col < 1 || it.col > ScreenCols)
    RefuseItem(s, index, "column " + std::to_string(it.col) + " off the screen (1..80)");
  // The last column is col + width - 1: width 32 from column 49 ends at 80 and passes, from column
  // 50 it ends at 81 and is refused.
  if (it.width < 1 || it.col + it.width - 1 > ScreenCols)
    RefuseItem(s, index,
               "width " + std::to_string(it.width) + " from column " + std::to_string(it.col) + " runs off the screen");
  // The invalid mark stands in the column after a data field, the selection mark in the one
  // before a selection item: both must be on the screen.
  if (IsDataField(it.kind) && it.col + it.width - 1 == ScreenCols)
    RefuseItem(s, index, "a data field may not end in column 80 (its invalid mark goes after it)");
  if (IsSelectionItem(it.kind) && it.col == 1)
    RefuseItem(s, index, "a selection item may not stand in column 1 (its mark goes before it)");
  // A table size of 0 means the kind has no value, and its slot must be 0. Other kinds count their
  // slots from 1 up to the table size.
  int table = SlotTableSize(it.kind);
  if (table == 0 && it.slot != 0) RefuseItem(s, index, "a \"^\" area has no value: its slot is 0");
  if (table > 0 && (it.slot < 1 || it.slot > table))
    RefuseItem(s, index,
               "slot " + std::to_string(it.slot) + " outside the table of kind \"" + KindText(it.kind) + "\" (1.." +
                   std::to_string(table) + ")");
  if (it.decimals < 0 || it.decimals > 255) RefuseItem(s, index, "decimals outside 0..255");
}

// Must pass before the screen is laid out: AppendHeader and AppendTextLines cast and copy without
// checks of their own.
void CheckScreen(const ScreenSource& s) {
  if (s.number < 0 || s.number >= ScreenDirectoryWords) Refuse(s, "screen number outside 0..161");
  if (s.gridItems < 0 || s.gridItems > MaxScreenItems) Refuse(s, "grid item count outside 0..50");
  if (s.items.size() > MaxScreenItems) Refuse(s, std::to_string(s.items.size()) + " items, more than 50");
  for (size_t r = 0; r < s.picture.size(); ++r)
    if (s.picture[r].size() != ScreenCols) Refuse(s, "picture row " + std::to_string(r + 1) + " is not 80 columns");
  // The program writes the firm name over the top row only when the first text line is row 0.
  if (IsBlank(s.picture[0])) Refuse(s, "the top row is blank: it must hold text for the firm name to show");
  // Column 70 is index 69, so this looks at the last 11 characters. The width check above has to
  // come first, or substr could start past the end of a short row.
  if (!IsBlank(std::string_view(s.picture[0]).substr(FirmNameColumn - 1)))
    Refuse(s, "columns 70-80 of the top row hold the firm name: leave them blank");
  for (size_t i = 0; i < s.items.size(); ++i) CheckItem(s, i);
}

// Has to skip exactly the rows that AppendTextLines skips. The header stores this count, and
// ReadScreenFile relies on it to know how many text lines follow.
int TextLineCount(const ScreenSource& s) {
  int count = 0;
  for (const auto& row : s.picture) count += IsBlank(row) ? 0 : 1;
  return count;
}

// Item i is spread over six parallel arrays, one byte in each. Entries past the item count stay
// zero.
void AppendHeader(std::string& file, const ScreenSource& s, int textLines) {
  std::string header(ScreenHeaderSize, '\0');
  header[HeaderItemCount] = static_cast<char>(s.items.size());
  header[HeaderGridItemCount] = static_cast<char>(s.gridItems);
  for (size_t i = 0; i < s.items.size(); ++i) {
    const ScreenItem& it = s.items[i];
    // Stored from 0, so source row 4, column 20 become 3 and 19. ReadScreenFile adds the 1 back.
    header[HeaderRows + i] = static_cast<char>(it.row - 1);
    header[HeaderCols + i] = static_cast<char>(it.col - 1);
    header[HeaderWidths + i] = static_cast<char>(it.width);
    header[HeaderKinds + i] = static_cast<char>(it.kind);
    header[HeaderSlots + i] = static_cast<char>(it.slot);
    header[HeaderDecimals + i] = static_cast<char>(it.decimals);
  }
  PutInt16(reinterpret_cast<uint8_t*>(header.data() + HeaderTextLineCount), static_cast<int16_t>(textLines));
  file += header;
}

void AppendTextLines(std::string& file, const ScreenSource& s) {
  for (size_t r = 0; r < s.picture.size(); ++r) {
    if (IsBlank(s.picture[r])) continue;
    // Each text line is one 81-byte record: the row from 0, then its 80 characters. The row byte
    // is what lets blank rows be left out.
    file += static_cast<char>(r);
    file += s.picture[r];
  }
}

// For dumps only. A blank kind would vanish between the fields of the item line, and control or
// non-ASCII bytes would spoil the source text, so these show as "?".
std::string KindWord(ItemKind kind) {
  auto c = static_cast<uint8_t>(kind);
  if (c > ' ' && c < 0x7F) return KindText(kind);
  return "?";
}

}  // namespace

// Collects each screen's statements up to the next "screen" line. "grid" and "items" may be
// missing, and the order is free; the format's finer limits wait for CompileScreens.
std::vector<ScreenSource> ParseScreenSource(std::string_view text, const std::string& origin) {
  SourceLines src(text, origin);
  std::vector<ScreenSource> screens;
  while (src.NextStatement()) {
    auto w = src.Words();
    if (w.size() != 2 || w[0] != "screen") src.Fail("expected \"screen N\"");
    ScreenSource screen;
    screen.number = src.Number(w[1], "screen number", 0, ScreenDirectoryWords - 1);
    screen.origin = src.Where();
    screen.picture.fill(BlankRow);
    src.Advance();
    bool havePicture = false, haveItems = false;
    while (src.NextStatement()) {
      w = src.Words();
      // The cursor stays on this line, so the outer loop reads it again as the next screen's
      // start. w[0] exists because NextStatement stops only at lines with at least one word.
      if (w[0] == "screen") break;
      if (w.size() == 2 && w[0] == "grid") {
        screen.gridItems = src.Number(w[1], "grid item count", 0, 255);
        src.Advance();
      } else if (w.size() == 1 && w[0] == "picture" && !havePicture) {
        src.Advance();
        ParsePicture(src, screen);
        havePicture = true;
      } else if (w.size() == 1 && w[0] == "items" && !haveItems) {
        src.Advance();
        ParseItems(src, screen);
        haveItems = true;
      } else {
        src.Fail("expected \"grid N\", \"picture\", \"items\" or the next \"screen N\"");
      }
    }
    // Can be tested only after the loop, since the picture may come after the items.
    if (!havePicture)
      throw SourceError(screen.origin + ": screen " + std::to_string(screen.number) + " has no picture");
    screens.push_back(std::move(screen));
  }
  return screens;
}

std::string CompileScreens(const std::vector<ScreenSource>& screens) {
  // Pointers are sorted instead of the screens, which leaves the caller's vector as it is and
  // copies no pictures.
  std::vector<const ScreenSource*> order;
  std::set<int> numbers;
  for (const auto& s : screens) {
    CheckScreen(s);
    if (!numbers.insert(s.number).second) Refuse(s, "defined twice");
    order.push_back(&s);
  }
  std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->number < b->number; });

  // The directory is zeroed, and a word left at 0 means that the number has no screen.
  std::string file(ScreenDirectoryRecords * ScreenRecordSize, '\0');
  for (const ScreenSource* s : order) {
    long record = static_cast<long>(file.size() / ScreenRecordSize);  // 0-based
    if (record + 1 > MaxRecordNumber) Refuse(*s, "the file grows past record 32767");
    // The stored record number counts from 1, which keeps 0 free for "no screen". The directory's
    // 324 bytes are 4 records of 81, so the first screen starts at record 4 from 0 and is stored
    // as 5. The address is taken afresh each time, because appending may move the string's block.
    PutInt16(reinterpret_cast<uint8_t*>(file.data() + 2 * s->number), static_cast<int16_t>(record + 1));
    AppendHeader(file, *s, TextLineCount(*s));
    AppendTextLines(file, *s);
  }
  return file;
}

// Rebuilds the screens in ascending number. Only a file too short for its directory is refused;
// other damage adds a warning, and what can be read is kept.
std::vector<ScreenSource> ReadScreenFile(std::string_view bytes, std::vector<std::string>& warnings) {
  if (bytes.size() < static_cast<size_t>(ScreenDirectoryRecords * ScreenRecordSize))
    throw SourceError("the file is shorter than the screen directory (324 bytes)");
  if (bytes.size() % ScreenRecordSize != 0) warnings.push_back("the file is not whole 81-byte records");
  auto byte = [&](size_t at) { return static_cast<uint8_t>(bytes[at]); };
  std::vector<ScreenSource> screens;
  for (int n = 0; n < ScreenDirectoryWords; ++n) {
    int word = GetInt16(reinterpret_cast<const uint8_t*>(bytes.data() + 2 * n));
    if (word == 0) continue;
    std::string name = "screen " + std::to_string(n);
    size_t at = static_cast<size_t>(word - 1) * ScreenRecordSize;
    // For a negative word the offset has wrapped to a meaningless value, so word < 1 is tested
    // first. Such a screen is left out of the result.
    if (word < 1 || at + ScreenHeaderSize > bytes.size()) {
      warnings.push_back(name + ": its directory entry " + std::to_string(word) + " lies outside the file");
      continue;
    }
    ScreenSource s;
    s.number = n;
    s.picture.fill(BlankRow);
    size_t count = byte(at + HeaderItemCount);
    // The cut keeps the loop below within the 50 entries an item array is read for.
    if (count > MaxScreenItems) {
      warnings.push_back(name + ": item count " + std::to_string(count) + " cut to 50");
      count = MaxScreenItems;
    }
    s.gridItems = byte(at + HeaderGridItemCount);
    for (size_t i = 0; i < count; ++i) {
      ScreenItem it;
      it.row = byte(at + HeaderRows + i) + 1;
      it.col = byte(at + HeaderCols + i) + 1;
      it.width = byte(at + HeaderWidths + i);
      it.kind = static_cast<ItemKind>(byte(at + HeaderKinds + i));
      it.slot = byte(at + HeaderSlots + i);
      it.decimals = byte(at + HeaderDecimals + i);
      s.items.push_back(it);
    }
    int lines = GetInt16(reinterpret_cast<const uint8_t*>(bytes.data() + at + HeaderTextLineCount));
    if (lines < 0 || lines > ScreenRows) {
      warnings.push_back(name + ": text-line count " + std::to_string(lines) + " outside 0..25");
      // A negative count becomes 0 and one above 25 becomes 25, so the loop never reads more lines
      // than a screen has rows.
      lines = std::clamp(lines, 0, ScreenRows);
    }
    std::set<int> rowsSeen;
    for (int k = 0; k < lines; ++k) {
      size_t line = at + ScreenHeaderSize + static_cast<size_t>(k) * ScreenRecordSize;
      if (line + ScreenRecordSize > bytes.size()) {
        warnings.push_back(name + ": text line " + std::to_string(k + 1) + " lies past the end of the file");
        // Later text lines lie further on still, so there is no point in trying them.
        break;
      }
      int row = byte(line);
      // The row byte can be up to 255 but picture has 25 entries, so this check guards the index
      // below.
      if (row >= ScreenRows) {
        warnings.push_back(name + ": text line " + std::to_string(k + 1) + " is for row " + std::to_string(row) +
                           ", off the screen");
        continue;
      }
      if (!rowsSeen.insert(row).second)
        warnings.push_back(name + ": row " + std::to_string(row + 1) + " has two text lines; the last one is kept");
      std::string chars(bytes.substr(line + 1, ScreenCols));
      if (chars.find('\0') != std::string::npos)
        warnings.push_back(name + ": row " + std::to_string(row + 1) + " holds byte 0, shown as a blank");
      s.picture[static_cast<size_t>(row)] = chars;
    }
    screens.push_back(std::move(s));
  }
  return screens;
}

// Writes all 25 picture rows, blank ones as a bare "|", because ParsePicture insists on the full
// number. "items" and "end" are written even for a screen without items.
std::string FormatScreenSource(const std::vector<ScreenSource>& screens) {
  std::string out;
  for (const auto& s : screens) {
    if (!out.empty()) out += '\n';
    out += "screen " + std::to_string(s.number) + "\n";
    out += "grid " + std::to_string(s.gridItems) + "\n";
    out += "picture\n";
    for (const auto& row : s.picture) out += TextLineSource(row) + "\n";
    out += "items\n";
    // This ruler starts with "#", so the parser passes over it as a comment.
    out += "#  no row col width kind slot dec\n";
    for (size_t i = 0; i < s.items.size(); ++i) {
      const ScreenItem& it = s.items[i];
      char line[96];
      // i + 1 yields the running numbers that ParseItemLine expects. With values of up to three
      // digits the line takes 34 characters, well within the buffer.
      std::snprintf(line, sizeof line, "%5zu %3d %3d %5d %4s %4d %3d\n", i + 1, it.row, it.col, it.width,
                    KindWord(it.kind).c_str(), it.slot, it.decimals);
      out += line;
    }
    out += "end\n";
  }
  return out;
}

}  // namespace cv::rescomp
