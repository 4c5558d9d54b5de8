// rescomp refuses sources that break the screen and help formats' limits, naming the screen or
// window and the item, and accepts the values right at each limit.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rescomp/rescomp.h"
#include "support/case_name.h"

namespace cv::rescomp {
namespace {

using testfiles::PrintTo;

// A valid screen 4: a heading on the top row and one text field.
ScreenSource BaseScreen() {
  ScreenSource s;
  // Screen 4 is neither the first nor the last number allowed, so the number itself never causes a
  // refusal unless a case changes it.
  s.number = 4;
  s.picture.fill(std::string(80, ' '));
  // The top row may not be blank, so the heading is needed for the base to compile. It fills
  // columns 2 to 8, clear of the reserved columns 70 to 80.
  s.picture[0].replace(1, 7, "Heading");
  // This is item 1. A case that appends its bad item therefore expects "item 2" in the message,
  // and one that alters this field expects "item 1".
  s.items.push_back({3, 10, 5, ItemKind::Text, 1, 0});
  return s;
}

// The kind as the source gives it, known to the format or not.
ScreenItem Item(int row, int col, int width, char kind, int slot) {
  // The cast lets through a character that has no enumerator, which is how the 'x' case reaches
  // the compiler's own check of kinds. Decimals stay 0.
  return {row, col, width, static_cast<ItemKind>(kind), slot, 0};
}

// One refused screen: the base screen plus a change that pushes one value over a limit.
struct ScreenCase {
  const char* name;
  // Works in place on a fresh base screen, so nothing carries over from one case to the next.
  std::function<void(ScreenSource&)> change;
  // Searched for anywhere in the message, so a case can leave out the leading screen name or the
  // end of the sentence.
  const char* expected;  // part of the message
};

class RescompRefusedScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(RescompRefusedScreen, IsRefusedNamingScreenAndItem) {
  ScreenSource s = BaseScreen();
  GetParam().change(s);
  try {
    CompileScreens({s});
    // Reached when the compile throws nothing. FAIL records the failure and returns without
    // throwing a SourceError, so the handler below doesn't run for it.
    FAIL() << "compiled";
  } catch (const SourceError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
  }
}

// The appended items are otherwise valid, so the rule under test is the one that answers. Last
// columns are column + width - 1: 75 + 7 - 1 = 81 runs off the screen, while 71 + 10 - 1 = 80 fits
// the screen but is refused for a data field. The width and column cases use '#' because a label
// may end in column 80, which keeps the data field rule out of play. The firm name case writes
// index 74, which is column 75.
INSTANTIATE_TEST_SUITE_P(
    Limits, RescompRefusedScreen,
    testing::Values(
        ScreenCase{"MoreThan50Items", [](ScreenSource& s) { s.items.assign(51, Item(3, 10, 1, 'c', 1)); },
                   "screen 4: 51 items, more than 50"},
        ScreenCase{"RowBelowScreen", [](ScreenSource& s) { s.items.push_back(Item(26, 10, 1, 'c', 1)); },
                   "item 2: row 26 off the screen"},
        ScreenCase{"RowZero", [](ScreenSource& s) { s.items.push_back(Item(0, 10, 1, 'c', 1)); },
                   "item 2: row 0 off the screen"},
        ScreenCase{"ColumnZero", [](ScreenSource& s) { s.items.push_back(Item(5, 0, 1, '#', 1)); },
                   "item 2: column 0 off the screen"},
        ScreenCase{"Column81", [](ScreenSource& s) { s.items.push_back(Item(5, 81, 1, '#', 1)); },
                   "item 2: column 81 off the screen"},
        ScreenCase{"WidthPastColumn80", [](ScreenSource& s) { s.items.push_back(Item(5, 75, 7, '#', 1)); },
                   "item 2: width 7 from column 75 runs off the screen"},
        ScreenCase{"UnknownKind", [](ScreenSource& s) { s.items.push_back(Item(5, 5, 1, 'x', 1)); },
                   "item 2: unknown kind \"x\""},
        ScreenCase{"TextSlot36", [](ScreenSource& s) { s.items[0].slot = 36; }, "item 1: slot 36 outside"},
        ScreenCase{"TextSlot0", [](ScreenSource& s) { s.items[0].slot = 0; }, "item 1: slot 0 outside"},
        ScreenCase{"LabelSlot21", [](ScreenSource& s) { s.items.push_back(Item(5, 5, 3, '#', 21)); },
                   "item 2: slot 21 outside the table of kind \"#\" (1..20)"},
        ScreenCase{"IntegerSlot26", [](ScreenSource& s) { s.items.push_back(Item(5, 5, 3, 'i', 26)); },
                   "item 2: slot 26 outside the table of kind \"i\" (1..25)"},
        ScreenCase{"RealSlot16", [](ScreenSource& s) { s.items.push_back(Item(5, 5, 3, 'r', 16)); },
                   "item 2: slot 16 outside the table of kind \"r\" (1..15)"},
        ScreenCase{"LogicalSlot2", [](ScreenSource& s) { s.items.push_back(Item(5, 5, 1, 'l', 2)); },
                   "item 2: slot 2 outside the table of kind \"l\" (1..1)"},
        ScreenCase{"MarkSlot31", [](ScreenSource& s) { s.items.push_back(Item(5, 5, 1, '$', 31)); },
                   "item 2: slot 31 outside the table of kind \"$\" (1..30)"},
        ScreenCase{"AreaWithSlot", [](ScreenSource& s) { s.items.push_back(Item(5, 5, 1, '^', 1)); },
                   "item 2: a \"^\" area has no value"},
        ScreenCase{"TextEndsInColumn80", [](ScreenSource& s) { s.items.push_back(Item(5, 71, 10, 'c', 2)); },
                   "item 2: a data field may not end in column 80"},
        ScreenCase{"IntegerEndsInColumn80", [](ScreenSource& s) { s.items.push_back(Item(5, 80, 1, 'i', 2)); },
                   "item 2: a data field may not end in column 80"},
        ScreenCase{"RealEndsInColumn80", [](ScreenSource& s) { s.items.push_back(Item(5, 73, 8, 'r', 2)); },
                   "item 2: a data field may not end in column 80"},
        ScreenCase{"LogicalEndsInColumn80", [](ScreenSource& s) { s.items.push_back(Item(5, 80, 1, 'l', 1)); },
                   "item 2: a data field may not end in column 80"},
        ScreenCase{"CheckItemInColumn1", [](ScreenSource& s) { s.items.push_back(Item(5, 1, 3, '$', 1)); },
                   "item 2: a selection item may not stand in column 1"},
        ScreenCase{"GroupItemInColumn1", [](ScreenSource& s) { s.items.push_back(Item(5, 1, 3, '%', 1)); },
                   "item 2: a selection item may not stand in column 1"},
        ScreenCase{"GridItemInColumn1", [](ScreenSource& s) { s.items.push_back(Item(5, 1, 3, '&', 1)); },
                   "item 2: a selection item may not stand in column 1"},
        ScreenCase{"BlankTopRow", [](ScreenSource& s) { s.picture[0] = std::string(80, ' '); },
                   "screen 4: the top row is blank"},
        ScreenCase{"TextUnderFirmName", [](ScreenSource& s) { s.picture[0][74] = 'X'; },
                   "screen 4: columns 70-80 of the top row"},
        ScreenCase{"ScreenNumber162", [](ScreenSource& s) { s.number = 162; }, "screen number outside 0..161"},
        ScreenCase{"GridCount51", [](ScreenSource& s) { s.gridItems = 51; }, "grid item count outside 0..50"}),
    testfiles::CaseName<ScreenCase>);

// The accepting side of the refusal cases above. Nine items sit at limits of their kinds, then 41
// identical fillers bring the list to exactly 50. The fillers share one cell and one slot, so this
// test also relies on the compiler accepting such repeats.
TEST(RescompLimits, ScreenValuesRightAtTheLimitsCompile) {
  ScreenSource s = BaseScreen();
  s.items.clear();
  s.items.push_back(Item(25, 70, 10, 'c', 35));  // ends in column 79
  s.items.push_back(Item(24, 2, 1, '$', 30));    // column 2: the mark goes in column 1
  s.items.push_back(Item(23, 80, 1, '#', 20));   // a label may end in column 80
  s.items.push_back(Item(22, 5, 2, 'i', 25));
  s.items.push_back(Item(21, 5, 8, 'r', 15));
  s.items.push_back(Item(20, 5, 1, 'l', 1));
  // An area may start in column 1, unlike the selection items, and 1 + 80 - 1 = 80 may be its last
  // column, unlike a data field. Its slot must be 0 because it has no value.
  s.items.push_back(Item(19, 1, 80, '^', 0));
  s.items.push_back(Item(18, 2, 1, '%', 1));
  s.items.push_back(Item(17, 2, 1, '&', 1));
  s.gridItems = 50;
  // Index 60 is column 61, so nine characters end at column 69, the last one before the reserved
  // columns. Replacing nine with nine keeps the row 80 long.
  s.picture[0].replace(60, 9, "ninechars");  // up to column 69
  while (s.items.size() < 50) s.items.push_back(Item(3, 3, 1, 'c', 1));
  // The highest number accepted; 162 is among the refused cases.
  s.number = 161;
  EXPECT_NO_THROW(CompileScreens({s}));
}

TEST(RescompLimits, AScreenDefinedTwiceIsRefused) {
  ScreenSource s = BaseScreen();
  // Both copies are valid alone, so the repeated number 4 is what gets refused. The message text
  // is not checked here.
  EXPECT_THROW(CompileScreens({s, s}), SourceError);
}

// Source texts the reader refuses, with the line it names.
struct TextCase {
  const char* name;
  std::string source;
  // Where a case gives "src.txt:N", N counts from 1 over the whole source text, so adding a line
  // to a source shifts it.
  const char* expected;
};

std::string Picture(const std::string& top, int rows = 25) {
  std::string p = "picture\n|" + top + "\n";
  for (int r = 1; r < rows; ++r) p += "|\n";
  return p;
}

class RescompRefusedText : public testing::TestWithParam<TextCase> {};

TEST_P(RescompRefusedText, IsRefusedNamingTheLine) {
  try {
    // Either step may throw, and the handler treats both alike. The last case below has
    // well-formed text whose item 2 ends in column 75 + 6 - 1 = 80; its message must still carry
    // the source name and the line where the screen began.
    CompileScreens(ParseScreenSource(GetParam().source, "src.txt"));
    FAIL() << "compiled";
  } catch (const SourceError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Source, RescompRefusedText,
    testing::Values(
        TextCase{"PictureOf26Rows", "screen 0\n" + Picture("T", 26) + "items\nend\n",
                 "src.txt:28: a picture has 25 rows"},
        TextCase{"PictureOf24Rows", "screen 0\n" + Picture("T", 24) + "items\nend\n", "picture row 25 missing"},
        TextCase{"RowOf81Columns", "screen 0\n" + Picture(std::string(81, 'x')) + "items\nend\n",
                 "src.txt:3: picture row longer than 80 columns"},
        TextCase{"TabInPicture", "screen 0\n" + Picture("a\tb") + "items\nend\n", "src.txt:3: a control character"},
        TextCase{"CharacterNotInCodePage", "screen 0\n" + Picture("€") + "items\nend\n", "src.txt:3: a character that"},
        TextCase{"ItemsOutOfOrder", "screen 0\n" + Picture("T") + "items\n 2 3 3 1 c 1 0\nend\n",
                 "src.txt:29: items are numbered in focus order 1, 2, 3 ...: expected item 1"},
        TextCase{"ItemLineShort", "screen 0\n" + Picture("T") + "items\n 1 3 3 1 c 1\nend\n", "seven fields"},
        TextCase{"KindOfTwoCharacters", "screen 0\n" + Picture("T") + "items\n 1 3 3 1 cc 1 0\nend\n",
                 "kind \"cc\" is not one character"},
        TextCase{"ItemsWithoutEnd", "screen 0\n" + Picture("T") + "items\n 1 3 3 1 c 1 0\n", "without their \"end\""},
        TextCase{"NoPicture", "screen 0\nitems\nend\n", "screen 0 has no picture"},
        TextCase{"NotANumber", "screen x\n", "screen number \"x\" is not a whole number"},
        TextCase{"UnknownStatement", "screen 0\ncolour 3\n", "src.txt:2: expected"},
        TextCase{"ItemNamedInCompile", "screen 7\n" + Picture("T") + "items\n 1 3 3 1 c 1 0\n 2 3 75 6 i 1 0\nend\n",
                 "screen 7 (src.txt:1): item 2: a data field may not end in column 80"}),
    testfiles::CaseName<TextCase>);

// ---- Help ----

HelpWindowSource BaseWindow() {
  HelpWindowSource w;
  w.number = 5;
  // Both ends belong to the area: rows 10 to 12 make 3 rows and columns 10 to 40 make 31 columns.
  // The messages about too many or too wide lines depend on these two sizes.
  w.top = 10, w.left = 10, w.bottom = 12, w.right = 40;
  w.lines = {"Ajuda"};
  return w;
}

struct HelpCase {
  const char* name;
  // Takes the whole list rather than one window, so that a case can add a second window with the
  // same number.
  std::function<void(std::vector<HelpWindowSource>&)> change;
  const char* expected;
};

class RescompRefusedHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(RescompRefusedHelp, IsRefusedNamingTheWindow) {
  std::vector<HelpWindowSource> windows{BaseWindow()};
  GetParam().change(windows);
  try {
    CompileHelp(windows);
    FAIL() << "compiled";
  } catch (const SourceError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
  }
}

// The area cases step one past an edge of rows 2-24 or columns 2-79, or put the top row 13 below
// the bottom row 12. The cell case stays inside those edges: 23 rows of 44 columns give 1012. The
// link cases fail because the list holds window 5 alone.
INSTANTIATE_TEST_SUITE_P(
    Limits, RescompRefusedHelp,
    testing::Values(HelpCase{"TopRow1", [](auto& w) { w[0].top = 1; }, "help window 5: text area rows 1-12"},
                    HelpCase{"BottomRow25", [](auto& w) { w[0].bottom = 25; }, "not inside rows 2-24, columns 2-79"},
                    HelpCase{"LeftColumn1", [](auto& w) { w[0].left = 1; }, "not inside rows 2-24, columns 2-79"},
                    HelpCase{"RightColumn80", [](auto& w) { w[0].right = 80; }, "not inside rows 2-24, columns 2-79"},
                    HelpCase{"UpsideDown", [](auto& w) { w[0].top = 13; }, "not inside rows 2-24, columns 2-79"},
                    HelpCase{"Cells1012",
                             [](auto& w) { w[0].top = 2, w[0].bottom = 24, w[0].left = 2, w[0].right = 45; },
                             "help window 5: 1012 cells, more than 1000"},
                    HelpCase{"MoreLinesThanRows",
                             [](auto& w) {
                               w[0].lines = {"a", "b", "c", "d"};
                             },
                             "4 text lines for an area of 3 rows"},
                    HelpCase{"LineWiderThanArea",
                             [](auto& w) {
                               w[0].lines = {"", std::string(32, 'x')};
                             },
                             "text line 2 is wider than the area's 31 columns"},
                    HelpCase{"NextToMissingWindow", [](auto& w) { w[0].next = 6; },
                             "next names window 6, which the file does not hold"},
                    HelpCase{"PrevToMissingWindow", [](auto& w) { w[0].prev = 9; },
                             "prev names window 9, which the file does not hold"},
                    HelpCase{"WindowNumber51", [](auto& w) { w[0].number = 51; }, "window number outside 1..50"},
                    HelpCase{"DefinedTwice", [](auto& w) { w.push_back(w[0]); }, "help window 5: defined twice"}),
    testfiles::CaseName<HelpCase>);

TEST(RescompLimits, HelpValuesRightAtTheLimitsCompile) {
  HelpWindowSource big = BaseWindow();
  big.top = 2, big.bottom = 21, big.left = 2, big.right = 51;  // 20 x 50 = 1000 cells
  big.lines.assign(20, std::string(50, 'x'));
  // The two windows name each other, 5 to 50 and 50 back to 5, so both links resolve as long as
  // they are compiled together.
  big.next = 50;
  HelpWindowSource edge = BaseWindow();
  edge.number = 50;
  // A single cell in the bottom right corner of the permitted region; top equal to bottom and left
  // equal to right is still a valid area.
  edge.top = 24, edge.bottom = 24, edge.left = 79, edge.right = 79;
  edge.lines = {"z"};
  edge.prev = 5;
  std::string file;
  ASSERT_NO_THROW(file = CompileHelp({big, edge}));
  // 1000 cells take 13 records; the one-cell page one more.
  EXPECT_EQ(file.size(), (29u + 13u + 1u) * 80u);
  // The record counts start at byte 400 with one byte per window, so window 5 is at offset 4. Its
  // 1000 cells fill 12.5 records of 80 bytes, rounded up to 13.
  EXPECT_EQ(static_cast<uint8_t>(file[400 + 4]), 13);
}

}  // namespace
}  // namespace cv::rescomp
