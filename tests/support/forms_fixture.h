#pragma once
// Screen and help files built byte by byte from their record layouts, and a Program on a headless
// platform that has them open, for the tests of the forms engine.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "layout/resources.h"
#include "support/expect_error.h"
#include "support/harness.h"

namespace cv::test {

// One item as it stands on the screen: row 1..25 and column 1..80 (the file holds them 0-based).
// The kind is the byte the file holds, known to the engine or not.
struct ItemSpec {
  char kind;
  int row, col, width, slot;
  int decimals = 0;
};

// A background text line: screen row 1..25 and up to 80 characters from column 1.
struct TextLineSpec {
  int row;
  std::string text;
};

struct ScreenSpec {
  int number = 0;
  std::vector<ItemSpec> items;
  std::vector<TextLineSpec> lines;
  int gridItems = 0;
};

inline constexpr size_t ScreenRecord = ScreenRecordSize;
inline constexpr size_t HelpRecord = HelpRecordSize;

inline void PutWord(std::string& b, size_t at, size_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The screen header of one screen.
inline std::string ScreenHeader(const ScreenSpec& s) {
  std::string h(ScreenHeaderSize, '\0');
  h[HeaderItemCount] = static_cast<char>(s.items.size());
  h[HeaderGridItemCount] = static_cast<char>(s.gridItems);
  for (size_t k = 0; k < s.items.size() && k < MaxScreenItems; ++k) {
    const ItemSpec& it = s.items[k];
    h[HeaderRows + k] = static_cast<char>(it.row - 1);
    h[HeaderCols + k] = static_cast<char>(it.col - 1);
    h[HeaderWidths + k] = static_cast<char>(it.width);
    h[HeaderKinds + k] = it.kind;
    h[HeaderSlots + k] = static_cast<char>(it.slot);
    h[HeaderDecimals + k] = static_cast<char>(it.decimals);
  }
  PutWord(h, HeaderTextLineCount, s.lines.size());
  return h;
}

inline std::string TextLineRecord(const TextLineSpec& line) {
  std::string r(ScreenRecord, ' ');
  r[0] = static_cast<char>(line.row - 1);
  r.replace(1, std::min<size_t>(line.text.size(), ScreenCols), line.text.substr(0, ScreenCols));
  return r;
}

// A whole screen file: the directory, then each screen's header and text lines. Screens without
// an entry get directory word 0.
inline std::string ScreenFileBytes(const std::vector<ScreenSpec>& screens) {
  std::string dir(ScreenDirectoryRecords * ScreenRecord, '\0');
  std::string body;
  size_t record = ScreenDirectoryRecords;
  for (const ScreenSpec& s : screens) {
    PutWord(dir, 2 * static_cast<size_t>(s.number), record + 1);  // counted from 1
    body += ScreenHeader(s);
    for (const TextLineSpec& line : s.lines) body += TextLineRecord(line);
    record += ScreenHeaderRecords + s.lines.size();
  }
  return dir + body;
}

// Byte offset of the first screen's header in a file built by ScreenFileBytes.
inline constexpr size_t FirstHeaderAt = ScreenDirectoryRecords * ScreenRecord;

struct HelpSpec {
  int window;
  int top, left, bottom, right;
  int next = 0, prev = 0;
  std::string page;  // the characters of the text area, row by row
  int records = 0;   // page records; 0: as many as the page needs
};

// A whole help file: the directory records, then each window's page records in order.
inline std::string HelpFileBytes(const std::vector<HelpSpec>& windows) {
  std::string dir(HelpDirectorySize, '\0');
  std::string pages;
  size_t record = HelpDirectoryRecords;
  for (const HelpSpec& w : windows) {
    size_t k = static_cast<size_t>(w.window - 1);
    size_t count = w.records ? static_cast<size_t>(w.records) : (w.page.size() + HelpRecord - 1) / HelpRecord;
    if (count == 0) count = 1;
    PutWord(dir, HelpStartOffset + 2 * k, record);
    dir[HelpNextOffset + k] = static_cast<char>(w.next);
    dir[HelpPrevOffset + k] = static_cast<char>(w.prev);
    dir[HelpTopOffset + k] = static_cast<char>(w.top);
    dir[HelpLeftOffset + k] = static_cast<char>(w.left);
    dir[HelpBottomOffset + k] = static_cast<char>(w.bottom);
    dir[HelpRightOffset + k] = static_cast<char>(w.right);
    dir[HelpRecordCountOffset + k] = static_cast<char>(count);
    std::string page = w.page;
    page.resize(count * HelpRecord, ' ');
    pages += page;
    record += count;
  }
  return dir + pages;
}

// Opens the files the test wrote and reads their directories as the resource loader does.
inline void OpenFormFiles(Program& p) {
  FormsState& f = p.forms;
  f.ScreenFile.Open(std::string(ScreenFileName), ScreenRecordSize, RecordFile::Mode::ReadOnly);
  std::array<uint8_t, ScreenDirectoryRecords * ScreenRecordSize> dir{};
  f.ScreenFile.ReadBlock(dir.data(), ScreenDirectoryRecords);
  for (int n = 0; n < ScreenDirectoryWords; ++n)
    f.ScreenDirectory[n] = static_cast<int16_t>(GetInt16(&dir[2 * static_cast<size_t>(n)]) - 1);
  if (f.HelpFile.TryOpen(std::string(HelpFileName), HelpRecordSize, RecordFile::Mode::ReadOnly) == 0)
    f.HelpFile.ReadBlock(f.HelpDirectory.data(), HelpDirectoryRecords);
  f.FirmName = " SULENERGIA";
}

// Runs a form as the program's callers do: screen chosen and pending, state reset.
inline void StartForm(Program& p, int screen) {
  p.forms.ScreenNumber = static_cast<uint8_t>(screen);
  p.forms.GeneralHelpWindow = 0;
  p.forms.ScreenPending = true;
  p.forms.AllowedKeyCount = 0;
  ResetFormState(p.forms);
}

// Screen cells as code page 437 bytes.
inline std::string ScreenText(Program& p, int row, int col, int count) {
  std::string s;
  for (int k = 0; k < count; ++k) s += static_cast<char>(p.platform.video.at(row, col + k).ch);
  return s;
}
inline std::string ScreenRow(Program& p, int row) { return ScreenText(p, row, 1, 80); }
inline uint8_t AttrAt(Program& p, int row, int col) { return p.platform.video.at(row, col).attr; }
// Whether every cell of the range has the attribute.
inline bool AttrsAre(Program& p, int row, int col, int count, uint8_t attr) {
  for (int k = 0; k < count; ++k)
    if (AttrAt(p, row, col + k) != attr) return false;
  return true;
}

inline std::string Pad(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// A test that runs the forms engine inside a headless program run.
class FormsTest : public ::testing::Test {
 protected:
  std::unique_ptr<Harness> h;

  void Use(const std::vector<ScreenSpec>& screens, const std::vector<HelpSpec>& help = {}) {
    UseBytes(ScreenFileBytes(screens), help.empty() ? std::string() : HelpFileBytes(help));
  }
  void UseBytes(const std::string& screenFile, const std::string& helpFile = {}) {
    if (!h) h = std::make_unique<Harness>("", false);
    h->WriteFile("CURVADOR.SCR", screenFile);
    if (!helpFile.empty()) h->WriteFile("CURVADOR.HLP", helpFile);
  }
  void Keys(const std::string& keys) {
    if (!h) h = std::make_unique<Harness>("", false);
    h->Type(keys);
  }
  // Runs `body` with the files the test wrote open; the run must end normally.
  int Run(const std::function<void(Program&)>& body) {
    if (!h) h = std::make_unique<Harness>("", false);
    int code = h->Run([&](Program& p) {
      if (h->FileExists("CURVADOR.SCR")) OpenFormFiles(p);
      body(p);
    });
    EXPECT_EQ(code, 0) << "the run stopped before its checks ended";
    return code;
  }
  int Beeps() const {
    int n = 0;
    for (const Tone& t : h->Tones()) n += t == Tone{900, 250};
    return n;
  }
};

}  // namespace cv::test
