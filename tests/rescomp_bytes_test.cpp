// rescomp's output checked byte by byte against files worked out by hand from the formats:
// the screen file (81-byte records, 1-based directory, 324-byte headers, text lines) and the
// help file (80-byte records, 29-record directory block, pages row by row).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rescomp/rescomp.h"

namespace cv::rescomp {
namespace {

std::string Rows(const std::vector<std::string>& rows) {
  std::string picture;
  for (const auto& r : rows) picture += "|" + r + "\n";
  return picture;
}

std::string BlankRows(int n) { return Rows(std::vector<std::string>(static_cast<size_t>(n), "")); }

void Put(std::string& file, size_t at, std::initializer_list<int> bytes) {
  for (int b : bytes) file[at++] = static_cast<char>(b);
}

std::string TextLineRecord(int row, const std::string& chars) {
  std::string rec(81, ' ');
  rec[0] = static_cast<char>(row);
  rec.replace(1, chars.size(), chars);
  return rec;
}

// Screen 1 is given first but laid out after screen 0: the file holds screens by number.
const std::string TinyScreens =
    "screen 1\n"
    "grid 2\n"
    "picture\n" +
    Rows({"AB", "", "  ╔x"}) + BlankRows(22) +
    "items\n"
    "  1  3 10 4 c  7 0\n"
    "  2 25 79 1 $ 30 0\n"
    "  3  2  5 6 r 15 2\n"
    "end\n"
    "screen 0\n"
    "picture\n" +
    Rows({"Z"}) + BlankRows(24) + "items\nend\n";

TEST(RescompScreenBytes, TinyScreensMatchTheHandWorkedFile) {
  std::string expected(15 * 81, '\0');
  // Directory: screen 0 starts at record 4 (number 5), screen 1 after screen 0's header and
  // its one text line, at record 9 (number 10).
  Put(expected, 0, {5, 0, 10, 0});
  // Screen 0: no items, one text line.
  Put(expected, 324 + 302, {1, 0});
  expected.replace(648, 81, TextLineRecord(0, "Z"));
  // Screen 1 header at record 9 = byte 729.
  const size_t h = 729;
  Put(expected, h + 0, {3, 2});
  Put(expected, h + 2, {2, 24, 1});   // rows, from 0
  Put(expected, h + 52, {9, 78, 4});  // columns, from 0
  Put(expected, h + 102, {4, 1, 6});  // widths
  Put(expected, h + 152, {'c', '$', 'r'});
  Put(expected, h + 202, {7, 30, 15});  // slots
  Put(expected, h + 252, {0, 0, 2});    // decimals
  Put(expected, h + 302, {2, 0});       // text-line count; the blank row 2 makes no line
  expected.replace(h + 324, 81, TextLineRecord(0, "AB"));
  expected.replace(h + 405, 81, TextLineRecord(2, "  \xC9x"));

  std::string file = CompileScreens(ParseScreenSource(TinyScreens, "tiny"));
  ASSERT_EQ(file.size(), expected.size());
  for (size_t i = 0; i < file.size(); ++i)
    ASSERT_EQ(static_cast<uint8_t>(file[i]), static_cast<uint8_t>(expected[i])) << "byte " << i;
}

TEST(RescompHelpBytes, TinyHelpMatchesTheHandWorkedFile) {
  const std::string source =
      "window 2\n"
      "area 3 5 4 8\n"
      "prev 1\n"
      "text\n"
      "|Ab\n"
      "|çx\n"
      "window 1\n"
      "area 2 2 4 41\n"
      "next 2\n"
      "text\n"
      "|Um\n"
      "|\n"
      "|fim\n";
  std::string expected(32 * 80, '\0');
  // Directory block (records 0-28).
  Put(expected, 0, {29, 0, 31, 0});  // HelpStart of windows 1 and 2
  Put(expected, 100, {2, 0});        // HelpNext
  Put(expected, 150, {0, 1});        // HelpPrev
  Put(expected, 200, {2, 3});        // HelpTop
  Put(expected, 250, {2, 5});        // HelpLeft
  Put(expected, 300, {4, 4});        // HelpBottom
  Put(expected, 350, {41, 8});       // HelpRight
  Put(expected, 400, {2, 1});        // HelpRecordCount: 120 cells, 8 cells
  // Window 1 at record 29: 3 rows of 40 cells, then zeros to the end of record 30.
  const size_t w1 = 29 * 80;
  expected.replace(w1, 120, std::string(120, ' '));
  expected.replace(w1, 2, "Um");
  expected.replace(w1 + 80, 3, "fim");
  // Window 2 at record 31: 2 rows of 4 cells.
  const size_t w2 = 31 * 80;
  expected.replace(w2, 8, "Ab  \x87x  ");

  std::string file = CompileHelp(ParseHelpSource(source, "tiny"));
  ASSERT_EQ(file.size(), expected.size());
  for (size_t i = 0; i < file.size(); ++i)
    ASSERT_EQ(static_cast<uint8_t>(file[i]), static_cast<uint8_t>(expected[i])) << "byte " << i;
}

TEST(RescompScreenBytes, DumpReadsTheItemsAndPictureBack) {
  std::vector<std::string> warnings;
  auto screens = ReadScreenFile(CompileScreens(ParseScreenSource(TinyScreens, "tiny")), warnings);
  EXPECT_TRUE(warnings.empty());
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].number, 0);
  const ScreenSource& s = screens[1];
  EXPECT_EQ(s.number, 1);
  EXPECT_EQ(s.gridItems, 2);
  ASSERT_EQ(s.items.size(), 3u);
  EXPECT_EQ(s.items[1].row, 25);
  EXPECT_EQ(s.items[1].col, 79);
  EXPECT_EQ(s.items[1].kind, ItemKind::Check);
  EXPECT_EQ(s.items[1].slot, 30);
  EXPECT_EQ(s.items[2].decimals, 2);
  EXPECT_EQ(s.picture[2].substr(0, 4), "  \xC9x");
  EXPECT_EQ(s.picture[1], std::string(80, ' '));
}

}  // namespace
}  // namespace cv::rescomp
