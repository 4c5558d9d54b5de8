// The help file: its source, its checks and layout, and its reading back.

#include <algorithm>
#include <map>

#include "platform/values/numbers.h"
#include "rescomp/rescomp.h"
#include "rescomp/source_text.h"

namespace cv::rescomp {

namespace {

// The frame goes one cell around the text area, so the area keeps off the screen's edges and
// row 25, the status line.
constexpr int AreaTopLimit = 2, AreaBottomLimit = 24, AreaLeftLimit = 2, AreaRightLimit = 79;
// A page's start record is stored in the directory as a signed 16-bit word, which can hold nothing
// above 32767.
constexpr long MaxRecordIndex = 32767;

// Both edges belong to the area, hence the + 1: rows 5 to 12 are 8 rows, and columns 10 to 70 are
// 61 columns.
int Rows(const HelpWindowSource& w) { return w.bottom - w.top + 1; }
int Cols(const HelpWindowSource& w) { return w.right - w.left + 1; }
// Rounds up to whole records: with 80-byte records, 488 cells give (488 + 79) / 80 = 7, while 480
// cells give exactly 6.
int Records(int cells) { return (cells + HelpRecordSize - 1) / HelpRecordSize; }

std::string WindowName(const HelpWindowSource& w) {
  std::string name = "help window " + std::to_string(w.number);
  if (!w.origin.empty()) name += " (" + w.origin + ")";
  return name;
}

[[noreturn]] void Refuse(const HelpWindowSource& w, const std::string& message) {
  throw SourceError(WindowName(w) + ": " + message);
}

// Stops at the first line that has no "|" and leaves it for the caller. A blank or comment line
// therefore ends the page, and a "|" line after it is refused as an unknown statement.
void ParseText(SourceLines& src, HelpWindowSource& window) {
  while (src.IsTextLine()) {
    window.lines.push_back(src.TextLine());
    src.Advance();
  }
}

// Needs the finished map of all windows, since a link may name a window that stands later in the
// source. Target 0 means no link and passes.
void CheckLink(const HelpWindowSource& w, const std::map<int, const HelpWindowSource*>& all, int target,
               const char* what) {
  if (target == 0) return;
  if (target < 0 || target > MaxHelpWindows || !all.count(target))
    Refuse(w, std::string(what) + " names window " + std::to_string(target) + ", which the file does not hold");
}

void CheckWindow(const HelpWindowSource& w) {
  if (w.number < 1 || w.number > MaxHelpWindows) Refuse(w, "window number outside 1..50");
  // These bounds come before the size checks, so that Rows and Cols are at least 1 and their
  // product stays small in all that follows.
  if (w.top < AreaTopLimit || w.bottom > AreaBottomLimit || w.left < AreaLeftLimit || w.right > AreaRightLimit ||
      w.top > w.bottom || w.left > w.right)
    Refuse(w, "text area rows " + std::to_string(w.top) + "-" + std::to_string(w.bottom) + ", columns " +
                  std::to_string(w.left) + "-" + std::to_string(w.right) + " is not inside rows 2-24, columns 2-79");
  int cells = Rows(w) * Cols(w);
  // An area can keep to the limits above and still be too big: rows 2-24 by columns 2-79 make 23 *
  // 78 = 1794 cells.
  if (cells > MaxHelpCells) Refuse(w, std::to_string(cells) + " cells, more than 1000");
  if (Records(cells) > MaxHelpRecords) Refuse(w, "a page of more than 25 records");
  if (static_cast<int>(w.lines.size()) > Rows(w))
    Refuse(w, std::to_string(w.lines.size()) + " text lines for an area of " + std::to_string(Rows(w)) + " rows");
  for (size_t i = 0; i < w.lines.size(); ++i)
    if (static_cast<int>(w.lines[i].size()) > Cols(w))
      Refuse(w, "text line " + std::to_string(i + 1) + " is wider than the area's " + std::to_string(Cols(w)) +
                    " columns");
}

// Writes the rows one after another without separators, each exactly Cols wide. The cells start as
// blanks, and the rest of the last record stays zero: 488 cells fill 7 records of 80 bytes and
// leave 72 zero bytes.
std::string Page(const HelpWindowSource& w) {
  int cols = Cols(w);
  int cells = Rows(w) * cols;
  std::string page(static_cast<size_t>(Records(cells) * HelpRecordSize), '\0');
  std::fill_n(page.begin(), cells, ' ');
  // The copy has no bounds of its own. It relies on CheckWindow having refused surplus lines and
  // lines wider than the area, which would run into the next row or past the page.
  for (size_t r = 0; r < w.lines.size(); ++r) std::copy(w.lines[r].begin(), w.lines[r].end(), page.begin() + r * cols);
  return page;
}

}  // namespace

std::vector<HelpWindowSource> ParseHelpSource(std::string_view text, const std::string& origin) {
  SourceLines src(text, origin);
  std::vector<HelpWindowSource> windows;
  while (src.NextStatement()) {
    auto w = src.Words();
    if (w.size() != 2 || w[0] != "window") src.Fail("expected \"window N\"");
    HelpWindowSource window;
    window.number = src.Number(w[1], "window number", 1, MaxHelpWindows);
    window.origin = src.Where();
    src.Advance();
    bool haveArea = false, haveText = false;
    // The inner loop reads one window's statements in whatever order they come. A repeated "area",
    // "next" or "prev" replaces the earlier one, while a second "text" is refused.
    while (src.NextStatement()) {
      w = src.Words();
      // Leaves without Advance, so the outer loop finds this same line as the start of the next
      // window.
      if (w[0] == "window") break;
      if (w.size() == 5 && w[0] == "area") {
        // The order is top, left, bottom, right. The range here only keeps the numbers to a byte;
        // CheckWindow applies the real limits when the file is compiled.
        window.top = src.Number(w[1], "top", 0, 255);
        window.left = src.Number(w[2], "left", 0, 255);
        window.bottom = src.Number(w[3], "bottom", 0, 255);
        window.right = src.Number(w[4], "right", 0, 255);
        haveArea = true;
        src.Advance();
      } else if (w.size() == 2 && w[0] == "next") {
        window.next = src.Number(w[1], "next window", 0, MaxHelpWindows);
        src.Advance();
      } else if (w.size() == 2 && w[0] == "prev") {
        window.prev = src.Number(w[1], "previous window", 0, MaxHelpWindows);
        src.Advance();
      } else if (w.size() == 1 && w[0] == "text" && !haveText) {
        src.Advance();
        ParseText(src, window);
        haveText = true;
      } else {
        src.Fail("expected \"area T L B R\", \"next N\", \"prev N\", \"text\" or the next \"window N\"");
      }
    }
    if (!haveArea) throw SourceError(window.origin + ": window " + std::to_string(window.number) + " has no area");
    windows.push_back(std::move(window));
  }
  return windows;
}

std::string CompileHelp(const std::vector<HelpWindowSource>& windows) {
  // Gives both the lookup for links and the ascending order of the pages. The pointers refer into
  // the caller's vector, which must stay unchanged meanwhile.
  std::map<int, const HelpWindowSource*> byNumber;
  for (const auto& w : windows) {
    CheckWindow(w);
    if (!byNumber.emplace(w.number, &w).second) Refuse(w, "defined twice");
  }
  // A second pass, because links can be judged only once every window is in the map.
  for (const auto& [number, w] : byNumber) {
    CheckLink(*w, byNumber, w->next, "next");
    CheckLink(*w, byNumber, w->prev, "prev");
  }
  // Starts as zeros, so a number without a window keeps an all-zero entry, which ReadHelpFile
  // takes as unused.
  std::string file(HelpDirectorySize, '\0');
  auto* dir = reinterpret_cast<uint8_t*>(file.data());
  for (const auto& [number, w] : byNumber) {
    // Records count from 0 and the directory comes first: its 2320 bytes are 29 records of 80, so
    // the first page starts at record 29.
    long record = static_cast<long>(file.size() / HelpRecordSize);
    if (record > MaxRecordIndex) Refuse(*w, "the page starts past record 32767");
    size_t i = static_cast<size_t>(number - 1);
    std::string page = Page(*w);
    PutInt16(dir + HelpStartOffset + 2 * i, static_cast<int16_t>(record));
    // The directory holds one array per property, indexed by number - 1. The casts to a byte lose
    // nothing, as CheckWindow and CheckLink have bounded these values.
    dir[HelpNextOffset + i] = static_cast<uint8_t>(w->next);
    dir[HelpPrevOffset + i] = static_cast<uint8_t>(w->prev);
    dir[HelpTopOffset + i] = static_cast<uint8_t>(w->top);
    dir[HelpLeftOffset + i] = static_cast<uint8_t>(w->left);
    dir[HelpBottomOffset + i] = static_cast<uint8_t>(w->bottom);
    dir[HelpRightOffset + i] = static_cast<uint8_t>(w->right);
    dir[HelpRecordCountOffset + i] = static_cast<uint8_t>(page.size() / HelpRecordSize);
    file += page;
    dir = reinterpret_cast<uint8_t*>(file.data());  // the append may have moved the block
  }
  return file;
}

std::vector<HelpWindowSource> ReadHelpFile(std::string_view bytes, std::vector<std::string>& warnings) {
  if (bytes.size() < static_cast<size_t>(HelpDirectorySize))
    throw SourceError("the file is shorter than the help directory (2320 bytes)");
  if (bytes.size() % HelpRecordSize != 0) warnings.push_back("the file is not whole 80-byte records");
  auto byte = [&](size_t at) { return static_cast<uint8_t>(bytes[at]); };
  std::vector<HelpWindowSource> windows;
  for (size_t i = 0; i < MaxHelpWindows; ++i) {
    HelpWindowSource w;
    w.number = static_cast<int>(i) + 1;
    int start = GetInt16(reinterpret_cast<const uint8_t*>(bytes.data() + HelpStartOffset + 2 * i));
    w.next = byte(HelpNextOffset + i);
    w.prev = byte(HelpPrevOffset + i);
    w.top = byte(HelpTopOffset + i);
    w.left = byte(HelpLeftOffset + i);
    w.bottom = byte(HelpBottomOffset + i);
    w.right = byte(HelpRightOffset + i);
    int records = byte(HelpRecordCountOffset + i);
    // Start 0 alone does not mark an unused entry; a window is skipped only when its other fields
    // are zero too.
    if (start == 0 && records == 0 && w.next == 0 && w.prev == 0 && w.top == 0 && w.left == 0 && w.bottom == 0 &&
        w.right == 0)
      continue;
    std::string name = "help window " + std::to_string(w.number);
    // Such a window is kept without lines. It must not go on, because a negative row or column
    // count would turn into a huge size_t below.
    if (w.top > w.bottom || w.left > w.right) {
      warnings.push_back(name + ": its text area is empty or upside down");
      windows.push_back(std::move(w));
      continue;
    }
    size_t at = static_cast<size_t>(std::max(start, 0)) * HelpRecordSize;
    size_t size = static_cast<size_t>(records) * HelpRecordSize;
    if (start < 0 || at + size > bytes.size()) {
      warnings.push_back(name + ": its page lies outside the file");
      size = at < bytes.size() ? bytes.size() - at : 0;
    }
    // substr throws when its position is past the end, so an empty page is made without calling
    // it.
    std::string page = size ? std::string(bytes.substr(at, size)) : std::string();
    size_t cols = static_cast<size_t>(Cols(w));
    size_t cells = static_cast<size_t>(Rows(w)) * cols;
    if (page.size() < cells) warnings.push_back(name + ": its page is shorter than its text area");
    // Only zeros within the cells count, as those after them are normal padding. Without any zero,
    // find returns npos, which is never the smaller.
    if (page.find('\0') < std::min(cells, page.size()))
      warnings.push_back(name + ": its text holds byte 0, shown as a blank");
    // Only ever lengthens the page, so that substr finds every row of the area even when the file
    // was cut short.
    page.resize(std::max(page.size(), cells), ' ');
    for (size_t r = 0; r < static_cast<size_t>(Rows(w)); ++r) {
      std::string line = page.substr(r * cols, cols);
      // For a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, which erases
      // the whole line.
      line.erase(line.find_last_not_of(' ') + 1);
      w.lines.push_back(std::move(line));
    }
    while (!w.lines.empty() && w.lines.back().empty()) w.lines.pop_back();
    windows.push_back(std::move(w));
  }
  return windows;
}

// Writes the statements in the form ParseHelpSource reads, with "next" and "prev" present even
// when 0. A blank row between text rows becomes a bare "|", which keeps the rows below it in
// place.
std::string FormatHelpSource(const std::vector<HelpWindowSource>& windows) {
  std::string out;
  for (const auto& w : windows) {
    if (!out.empty()) out += '\n';
    out += "window " + std::to_string(w.number) + "\n";
    out += "area " + std::to_string(w.top) + " " + std::to_string(w.left) + " " + std::to_string(w.bottom) + " " +
           std::to_string(w.right) + "\n";
    out += "next " + std::to_string(w.next) + "\n";
    out += "prev " + std::to_string(w.prev) + "\n";
    out += "text\n";
    for (const auto& line : w.lines) out += TextLineSource(line) + "\n";
  }
  return out;
}

}  // namespace cv::rescomp
