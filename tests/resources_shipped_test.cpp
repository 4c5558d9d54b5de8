// The resource files the build ships in the share folder: the four screens hold exactly the
// items the program's forms use, laid out so that every field, mark, the firm name, the
// insert indicator and the status line have their cells; the help file holds windows 1 to 10
// with pages that fit their frames; the settings file holds five curve colours that print.
// The files are read here straight from their bytes, so the offsets are spelt out; the item
// names are the program's own.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout/resources.h"
#include "layout/screens.h"

namespace cv {
namespace {

// Reads from the share folder the build fills, not from the source tree. A missing file comes back
// as an empty string, which the size checks and at() in the callers turn into a failure.
std::string ShippedFile(const char* name) {
  std::ifstream in(std::string(CURVADOR_SHARE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The cast keeps bytes from 0x80 up positive where char is signed. at() throws past the end of the
// file, so a wrong offset fails the test instead of reading stray memory.
int Byte(const std::string& f, size_t at) { return static_cast<uint8_t>(f.at(at)); }
// Low byte first, then taken as a signed 16-bit number: 05 00 gives 5, FF FF gives -1.
int Word(const std::string& f, size_t at) { return static_cast<int16_t>(Byte(f, at) | (Byte(f, at + 1) << 8)); }

struct Item {
  int row, col, width;  // 1-based
  ItemKind kind;
  int slot;
};

struct Screen {
  std::vector<Item> items;
  std::vector<int> lineRows;  // 0-based rows of the text lines, in file order
  // Rows without a text line in the file stay blank, so the layout checks can index any of the 25
  // rows.
  std::vector<std::string> picture = std::vector<std::string>(25, std::string(80, ' '));
};

// The directory word of a screen counts records from 1, with 0 for no screen. Word 5 means record
// 4, and the header starts at byte 4 * 81 = 324, just behind the four directory records. A smaller
// word fails the expectation and gives a screen without items, so no directory bytes are read as a
// header.
Screen ReadScreen(const std::string& f, int number) {
  int record = Word(f, 2 * static_cast<size_t>(number)) - 1;
  EXPECT_GE(record, 4) << "screen " << number;
  Screen s;
  if (record < 4) return s;
  size_t h = static_cast<size_t>(record) * 81;
  int count = Byte(f, h);
  // The header holds one table of 50 bytes per property, not one block per item: rows from offset
  // 2, columns from 52, widths from 102, kinds from 152, slots from 202. The third item thus has
  // its row at h + 4 and its column at h + 54. Rows and columns are stored from 0 and become
  // 1-based here.
  for (int i = 0; i < count; ++i) {
    size_t k = static_cast<size_t>(i);
    s.items.push_back({Byte(f, h + 2 + k) + 1, Byte(f, h + 52 + k) + 1, Byte(f, h + 102 + k),
                       static_cast<ItemKind>(Byte(f, h + 152 + k)), Byte(f, h + 202 + k)});
  }
  int lines = Word(f, h + 302);
  // Text lines follow the four header records, one record each: a row byte, then 80 characters. If
  // two lines name the same row, the later one stays in the picture while lineRows keeps both.
  for (int k = 0; k < lines; ++k) {
    size_t at = h + 324 + static_cast<size_t>(k) * 81;
    int row = Byte(f, at);
    s.lineRows.push_back(row);
    // A row off the screen is still listed in lineRows, where the layout test can catch it, but
    // has no place in the picture.
    if (row < 25) s.picture[static_cast<size_t>(row)] = f.substr(at + 1, 80);
  }
  return s;
}

class ResourcesScreens : public testing::Test {
 protected:
  // The file is read once and shared by the tests of this suite, which only read it; each test
  // builds its own Screen from it.
  static void SetUpTestSuite() { file = new std::string(ShippedFile("CURVADOR.SCR")); }
  static void TearDownTestSuite() { delete file; }
  static std::string* file;
};
std::string* ResourcesScreens::file = nullptr;

// number counts from 1, as the program's item names do. The ASSERT leaves only this helper, so the
// calling test goes on to its next item.
void ExpectItem(const Screen& s, int number, ItemKind kind, int width, int slot) {
  ASSERT_LE(static_cast<size_t>(number), s.items.size());
  const Item& it = s.items[static_cast<size_t>(number - 1)];
  EXPECT_EQ(it.kind, kind) << "item " << number;
  EXPECT_EQ(it.width, width) << "item " << number;
  EXPECT_EQ(it.slot, slot) << "item " << number;
}

TEST_F(ResourcesScreens, FileIsWholeRecordsWithScreensZeroToThree) {
  ASSERT_GE(file->size(), 324u);
  EXPECT_EQ(file->size() % 81, 0u);
  // The directory's 324 bytes are 162 words of two bytes, so this loop covers the whole of it.
  for (int n = 0; n < 162; ++n) {
    int word = Word(*file, 2 * static_cast<size_t>(n));
    if (n <= 3) {
      EXPECT_GE(word, 5) << "screen " << n;
      // The four header records must lie inside the file: word 5 needs (5 - 1 + 4) * 81 = 648
      // bytes.
      EXPECT_LE(static_cast<size_t>(word - 1 + 4) * 81, file->size()) << "screen " << n;
    } else {
      EXPECT_EQ(word, 0) << "screen " << n;
    }
  }
}

TEST_F(ResourcesScreens, OptionsFormHasItsThirtyOneItems) {
  Screen s = ReadScreen(*file, OptionsScreenNumber);
  // Data file, chart, port and batch are 4 items, the pens 5, the list slots 20 and the two x
  // limits 2, which makes 31.
  ASSERT_EQ(s.items.size(), 31u);
  ExpectItem(s, OptionsItem::DataFile, ItemKind::Text, 32, OptionsText::DataFile);
  ExpectItem(s, OptionsItem::Chart, ItemKind::Integer, 2, OptionsInteger::Chart);
  ExpectItem(s, OptionsItem::Port, ItemKind::Text, 4, OptionsText::Port);
  for (int i = 1; i <= 5; ++i) ExpectItem(s, OptionsItem::Pen(i), ItemKind::Text, 1, OptionsText::Pen(i));
  ExpectItem(s, OptionsItem::Batch, ItemKind::Text, 1, OptionsText::Batch);
  for (int n = 1; n <= 20; ++n)
    ExpectItem(s, OptionsItem::ListSlot(n), ItemKind::Integer, 2, OptionsInteger::ListSlot(n));
  ExpectItem(s, OptionsItem::XFrom, ItemKind::Text, 5, OptionsText::XFrom);
  ExpectItem(s, OptionsItem::XTo, ItemKind::Text, 5, OptionsText::XTo);
}

// The word just left of an item's first cell, with blanks and a colon dropped.
std::string WordBefore(const Screen& s, const Item& it) {
  // The row's text up to the cell before the item; row and column count from 1, string positions
  // from 0.
  std::string before = s.picture[static_cast<size_t>(it.row - 1)].substr(0, static_cast<size_t>(it.col - 1));
  // With "  12: " in front of the item, the last character that is neither blank nor colon is at 3
  // and the blank before the word at 1, so the word is "12".
  size_t end = before.find_last_not_of(" :");
  if (end == std::string::npos) return "";
  size_t start = before.find_last_of(' ', end);
  // Without a blank before it, the word starts at the row's first cell. Only a blank parts words,
  // so a frame character touching a label would count as part of it.
  start = start == std::string::npos ? 0 : start + 1;
  return before.substr(start, end - start + 1);
}

TEST_F(ResourcesScreens, OptionsChartListSlotsAndPensAreLabelledWithTheirNumbers) {
  Screen s = ReadScreen(*file, OptionsScreenNumber);
  // Stops the test here if items are missing, since the loops below index the list directly.
  ASSERT_EQ(s.items.size(), 31u);
  for (int p = 1; p <= 20; ++p)
    EXPECT_EQ(WordBefore(s, s.items[static_cast<size_t>(OptionsItem::ListSlot(p) - 1)]), std::to_string(p))
        << "chart list slot " << p;
  for (int c = 1; c <= 5; ++c)
    EXPECT_EQ(WordBefore(s, s.items[static_cast<size_t>(OptionsItem::Pen(c) - 1)]), std::to_string(c))
        << "pen of curve " << c;
}

TEST_F(ResourcesScreens, ChartFormHasItsFortyTwoItems) {
  Screen s = ReadScreen(*file, ChartScreenNumber);
  // Two titles, then low, high and label for ten curves, then two pages of five letters: 2 + 30 +
  // 10 = 42.
  ASSERT_EQ(s.items.size(), 42u);
  ExpectItem(s, ChartItem::Title1, ItemKind::Text, 55, ChartText::Title1);
  ExpectItem(s, ChartItem::Title2, ItemKind::Text, 55, ChartText::Title2);
  // Title lines start at column 24 or less, so they end before column 80.
  EXPECT_LE(s.items[0].col, 24);
  EXPECT_LE(s.items[1].col, 24);
  for (int i = 1; i <= 10; ++i) {
    ExpectItem(s, ChartItem::Low(i), ItemKind::Text, 8, ChartText::Low(i));
    ExpectItem(s, ChartItem::High(i), ItemKind::Text, 8, ChartText::High(i));
    ExpectItem(s, ChartItem::Label(i), ItemKind::Label, 33, i);
    const Item& low = s.items[static_cast<size_t>(ChartItem::Low(i) - 1)];
    const Item& high = s.items[static_cast<size_t>(ChartItem::High(i) - 1)];
    const Item& label = s.items[static_cast<size_t>(ChartItem::Label(i) - 1)];
    // One line per curve, headed by its letter, low value, high value and label left to right.
    EXPECT_EQ(high.row, low.row) << "curve " << i;
    EXPECT_EQ(label.row, low.row) << "curve " << i;
    EXPECT_LT(low.col, high.col);
    EXPECT_LT(high.col, label.col);
    // Curve 1 is headed by A and curve 10 by J.
    EXPECT_EQ(WordBefore(s, low), std::string(1, static_cast<char>('A' + i - 1))) << "curve " << i;
  }
  for (int page = 1; page <= 2; ++page)
    for (int k = 1; k <= 5; ++k)
      ExpectItem(s, ChartItem::Letter(page, k), ItemKind::Text, 1, ChartText::Letter(page, k));
}

std::string PictureText(const Screen& s) {
  std::string all;
  // The line break after each row keeps a search from matching text that runs from the end of one
  // row into the next.
  for (const auto& row : s.picture) all += row + "\n";
  return all;
}

TEST_F(ResourcesScreens, TitleScreenHasTheDocumentCodeLabel) {
  Screen s = ReadScreen(*file, TitleScreenNumber);
  int labels = 0;
  for (size_t i = 0; i < s.items.size(); ++i) {
    const Item& it = s.items[i];
    if (it.kind == ItemKind::Label) {
      // Counted so that a title screen without any label fails too; the checks inside this branch
      // would not run then.
      ++labels;
      EXPECT_EQ(static_cast<int>(i) + 1, TitleItem::DocumentCode);
      EXPECT_EQ(it.width, 24);
      EXPECT_EQ(it.slot, TitleLabel::DocumentCode);
    } else {
      EXPECT_EQ(it.kind, ItemKind::Area);
    }
  }
  EXPECT_EQ(labels, 1);
  std::string text = PictureText(s);
  EXPECT_NE(text.find("CURVADOR"), std::string::npos);
  EXPECT_NE(text.find("Gera Arquivo CVD"), std::string::npos);
}

TEST_F(ResourcesScreens, ConversionFormHasItsFourteenItems) {
  Screen s = ReadScreen(*file, ConversionScreenNumber);
  // Two file names, the mode and the chart, then ten columns: 4 + 10 = 14.
  ASSERT_EQ(s.items.size(), 14u);
  ExpectItem(s, ConversionItem::TextFile, ItemKind::Text, 32, ConversionText::TextFile);
  ExpectItem(s, ConversionItem::DataFile, ItemKind::Text, 32, ConversionText::DataFile);
  ExpectItem(s, ConversionItem::Mode, ItemKind::Text, 1, ConversionText::Mode);
  ExpectItem(s, ConversionItem::Chart, ItemKind::Integer, 2, ConversionInteger::Chart);
  for (int a = 1; a <= 10; ++a)
    ExpectItem(s, ConversionItem::Column(a), ItemKind::Integer, 3, ConversionInteger::Column(a));
  for (int a = 1; a <= 10; ++a)
    EXPECT_EQ(WordBefore(s, s.items[static_cast<size_t>(ConversionItem::Column(a) - 1)]), std::to_string(a))
        << "curve " << a;
}

// The cells an item paints: the field itself, and for a data field the mark column after it.
std::vector<std::pair<int, int>> ItemCells(const Item& it) {
  std::vector<std::pair<int, int>> cells;
  // Areas have no cells of their own here, so they may overlap other items and background text.
  if (it.kind == ItemKind::Area) return cells;
  for (int c = it.col; c < it.col + it.width; ++c) cells.emplace_back(it.row, c);
  // A data field of width 32 at column 10 covers columns 10 to 41, and its mark takes column 42.
  if (IsDataField(it.kind)) cells.emplace_back(it.row, it.col + it.width);
  return cells;
}

TEST_F(ResourcesScreens, LayoutLeavesEveryPaintedCellFree) {
  for (int n = 0; n <= 3; ++n) {
    SCOPED_TRACE("screen " + std::to_string(n));
    Screen s = ReadScreen(*file, n);
    // Text lines in row order, the first for the top row (so the firm name shows), none for
    // the status line.
    ASSERT_FALSE(s.lineRows.empty());
    EXPECT_EQ(s.lineRows.front(), 0);
    // Strictly rising rows also rule out two text lines for one row.
    for (size_t k = 1; k < s.lineRows.size(); ++k) EXPECT_LT(s.lineRows[k - 1], s.lineRows[k]);
    // Rows count from 0 here, so 24 is the status line, row 25 of the screen.
    EXPECT_LT(s.lineRows.back(), 24);
    EXPECT_EQ(s.picture[0].substr(69), std::string(11, ' ')) << "firm name columns 70-80";
    EXPECT_EQ(s.picture[1].substr(70, 8), std::string(8, ' ')) << "insert indicator columns 71-78";

    // Shared by the items of one screen and begun anew for the next, so a cell claimed by two
    // items shows up.
    std::set<std::pair<int, int>> taken;
    for (size_t i = 0; i < s.items.size(); ++i) {
      const Item& it = s.items[i];
      SCOPED_TRACE("item " + std::to_string(i + 1));
      EXPECT_GE(it.row, 1);
      EXPECT_LE(it.row, 24) << "row 25 is the status line";
      EXPECT_GE(it.col, 1);
      EXPECT_LE(it.col + it.width - 1, 80);
      // A data field has to end at column 79 or earlier, as its mark needs the column after it.
      if (IsDataField(it.kind)) {
        EXPECT_LT(it.col + it.width - 1, 80);
      }
      if (it.row == 2) {
        EXPECT_TRUE(it.col + it.width - 1 < 71 || it.col > 78);
      }
      for (auto [r, c] : ItemCells(it)) {
        // insert reports false in second when the cell is already in the set, that is, when an
        // earlier item covers it.
        EXPECT_TRUE(taken.insert({r, c}).second) << "cell " << r << "," << c << " painted twice";
        EXPECT_EQ(s.picture[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)], ' ')
            << "cell " << r << "," << c << " under an item holds background text";
      }
    }
  }
}

// Background texts are ASCII, "ç" and the box-drawing and block characters 0xB0-0xDF.
TEST_F(ResourcesScreens, BackgroundUsesOnlyTheProgramsCharacters) {
  // The picture's bytes are taken as unsigned below; as signed char, 0x87 and the box characters
  // would be negative and fail each comparison.
  for (int n = 0; n <= 3; ++n) {
    Screen s = ReadScreen(*file, n);
    for (size_t r = 0; r < s.picture.size(); ++r)
      for (unsigned char ch : s.picture[r])
        EXPECT_TRUE((ch >= 0x20 && ch < 0x7F) || ch == 0x87 || (ch >= 0xB0 && ch <= 0xDF))
            << "screen " << n << " row " << r + 1 << " byte " << int(ch);
  }
}

// ---- Help file ----

struct HelpEntry {
  int start, next, prev, top, left, bottom, right, records;
};

// The directory has room for 50 windows: 50 words with the page's first record, then tables of 50
// bytes each for the other values. Window 10 has its start at byte 18, its next window at 109 and
// its record count at 449.
HelpEntry ReadWindow(const std::string& f, int w) {
  size_t i = static_cast<size_t>(w - 1);
  return {Word(f, 2 * i),   Byte(f, 100 + i), Byte(f, 150 + i), Byte(f, 200 + i),
          Byte(f, 250 + i), Byte(f, 300 + i), Byte(f, 350 + i), Byte(f, 400 + i)};
}

// A record count of zero marks a window the file does not have; its other values are then not
// looked at.
bool Present(const HelpEntry& h) { return h.records > 0; }

TEST(ResourcesHelp, WindowsOneToTenHavePagesThatFitTheirFrames) {
  std::string f = ShippedFile("CURVADOR.HLP");
  ASSERT_GE(f.size(), 2320u);
  EXPECT_EQ(f.size() % 80, 0u);
  for (size_t b = 450; b < 2320; ++b) ASSERT_EQ(f[b], '\0') << "unused directory byte " << b;
  for (int w = 1; w <= 50; ++w) {
    HelpEntry h = ReadWindow(f, w);
    if (w <= 10) {
      EXPECT_TRUE(Present(h)) << "window " << w;
    }
    // Windows 11 to 50 may be absent, but one that is there has to meet the same rules as the
    // first ten.
    if (!Present(h)) continue;
    SCOPED_TRACE("window " + std::to_string(w));
    // These limits leave at least one cell free on each side of the text on a screen of 25 rows by
    // 80 columns.
    EXPECT_GE(h.top, 2);
    EXPECT_LE(h.bottom, 24);
    EXPECT_GE(h.left, 2);
    EXPECT_LE(h.right, 79);
    // Checked before the subtraction below: a frame turned inside out would become a huge unsigned
    // size.
    ASSERT_LE(h.top, h.bottom);
    ASSERT_LE(h.left, h.right);
    size_t cols = static_cast<size_t>(h.right - h.left + 1);
    size_t cells = static_cast<size_t>(h.bottom - h.top + 1) * cols;
    EXPECT_LE(cells, 1000u);
    // Cells rounded up to whole records of 80: 5 rows of 40 columns are 200 cells, and (200 + 79)
    // / 80 gives 3.
    EXPECT_EQ(h.records, static_cast<int>((cells + 79) / 80));
    // Help pages count their records from 0, unlike the screen directory. Records 0 to 28 are the
    // directory's 2320 bytes, so 29 is the first a page can use.
    EXPECT_GE(h.start, 29);
    ASSERT_LE(static_cast<size_t>(h.start + h.records) * 80, f.size());
    // The page's rows lie end to end, each as wide as the frame and with nothing between them, so
    // the first cols characters are the top row.
    std::string page = f.substr(static_cast<size_t>(h.start) * 80, cells);
    // A heading on the first row, help text in ASCII and "ç".
    EXPECT_NE(page.substr(0, cols).find_first_not_of(' '), std::string::npos);
    for (unsigned char ch : page) EXPECT_TRUE((ch >= 0x20 && ch < 0x7F) || ch == 0x87) << int(ch);
    // Paging shows the next page in this window's frame: both must have the same area, and
    // the way back must lead here.
    for (int target : {h.next, h.prev}) {
      // Zero means there is no page in that direction.
      if (target == 0) continue;
      HelpEntry t = ReadWindow(f, target);
      ASSERT_TRUE(Present(t)) << "pages to window " << target;
      EXPECT_EQ(std::vector<int>({t.top, t.left, t.bottom, t.right}),
                std::vector<int>({h.top, h.left, h.bottom, h.right}));
    }
    if (h.next) {
      // The links have to agree from both ends: if window 3 pages on to window 7, window 7 must
      // page back to window 3.
      EXPECT_EQ(ReadWindow(f, h.next).prev, w);
    }
    if (h.prev) {
      EXPECT_EQ(ReadWindow(f, h.prev).next, w);
    }
  }
}

TEST(ResourcesHelp, FileNamesScalesOrChartListPageOnToASecondWindow) {
  std::string f = ShippedFile("CURVADOR.HLP");
  ASSERT_GE(f.size(), 2320u);
  int chained = 0;
  // Counts how many of the three windows have a following page; one is enough.
  for (int w : {HelpWindow::FileName, HelpWindow::ScaleValues, HelpWindow::ChartNumber})
    chained += ReadWindow(f, w).next != 0;
  EXPECT_GE(chained, 1);
}

// ---- Settings file ----

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF";
    // Without a closing CR LF the rest is dropped and the loop ends; going on would compute the
    // next start from npos.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Reading stops at the first word that is not a number, so "1 9 x 3" gives 1 and 9, and a line
// that opens with text gives nothing.
std::vector<int> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<int> v;
  int n;
  while (in >> n) v.push_back(n);
  return v;
}

TEST(ResourcesSettings, FiveDistinctPrintableCurveColoursOnTheBackground) {
  std::string text = ShippedFile("CURVADOR.CFG");
  // The first line feed must belong to the first CR LF. A text with neither fails as well, since
  // npos + 1 is 0 and not npos.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  auto lines = CrLfLines(text);
  ASSERT_EQ(lines.size(), 4u);
  // CrLfLines splits at CR LF only, so a lone line feed would still be inside a line.
  for (const auto& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos);
  // The colours the hardcopy prints as dots.
  const std::set<int> printed{1, 9, 10, 11, 12, 13, 15};
  std::vector<int> curves = Numbers(lines[1]);
  std::vector<int> screen = Numbers(lines[3]);
  // Both sizes are asserted because screen[0] and screen[1] are read below.
  ASSERT_EQ(curves.size(), 5u);
  ASSERT_EQ(screen.size(), 2u);
  // The set drops repeats, so a size of 5 means that the five colours differ.
  EXPECT_EQ(std::set<int>(curves.begin(), curves.end()).size(), 5u);
  for (int c : curves) {
    EXPECT_TRUE(printed.count(c)) << c;
    EXPECT_NE(c, screen[0]) << "curve colour equals the background";
  }
  // The second number is held to the rules of the curve colours: it must print and differ from the
  // background, the first number.
  EXPECT_TRUE(printed.count(screen[1])) << screen[1];
  EXPECT_NE(screen[0], screen[1]);
  EXPECT_GE(screen[0], 0);
  EXPECT_LE(screen[0], 15);
  // Lines 1 and 3 are comments, not numbers.
  EXPECT_TRUE(Numbers(lines[0]).empty());
  EXPECT_TRUE(Numbers(lines[2]).empty());
}

}  // namespace
}  // namespace cv
