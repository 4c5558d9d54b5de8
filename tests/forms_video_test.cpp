// Cell operations, the cursor and the two screen services the forms engine writes through.
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

class FormsVideo : public ::testing::Test {
 protected:
  // Declared first, since the three members below refer into it and members are initialised in the
  // order of declaration.
  Harness h{"", false};
  Program& p = h.program();
  VideoMemory& v = h.platform().video;
  FormsContext fc{p.forms, h.platform()};
  void SetUp() override {
    // Every cell starts as 'x' on 0x07, so a test can tell a cell written with a blank from one
    // left alone.
    for (Cell& c : v.cells) c = Cell{'x', 0x07};
  }
};

TEST_F(FormsVideo, FillCellsBlanksExactlyTheBottomRow) {
  FillCells(fc.screen, 25, 1, ' ', 0x1F, 80);
  EXPECT_EQ(ScreenRow(p, 25), Pad("", 80));
  EXPECT_TRUE(AttrsAre(p, 25, 1, 80, 0x1F));
  EXPECT_EQ(ScreenRow(p, 24), std::string(80, 'x'));
  EXPECT_TRUE(AttrsAre(p, 24, 1, 80, 0x07));
}

TEST_F(FormsVideo, WriteTextPadsAShortTextWithBlanks) {
  // Five cells are asked for and the text has three; columns 13 and 14 become blanks, and the 'x'
  // at 9 and 15 stay.
  WriteText(fc.screen, 3, 10, "abc", 0x6E, 5);
  EXPECT_EQ(ScreenText(p, 3, 9, 7), "xabc  x");
  EXPECT_TRUE(AttrsAre(p, 3, 10, 5, 0x6E));
  EXPECT_EQ(AttrAt(p, 3, 15), 0x07);
}

TEST_F(FormsVideo, WriteTextOfCountZeroWritesNothing) {
  WriteText(fc.screen, 3, 10, "abc", 0x6E, 0);
  EXPECT_EQ(ScreenRow(p, 3), std::string(80, 'x'));
}

TEST_F(FormsVideo, ReadCellsReturnsCountCharactersWithTrailingBlanks) {
  WriteText(fc.screen, 4, 1, "ab", 0x1F, 4);
  ShortString<80> text("old text that is longer");
  ReadCells(fc.screen, 4, 1, text, 4);
  EXPECT_EQ(text.length(), 4);
  EXPECT_EQ(text.view(), "ab  ");
}

TEST_F(FormsVideo, CellsRunOnIntoTheNextRow) {
  WriteText(fc.screen, 1, 79, "abcd", 0x70, 4);
  EXPECT_EQ(ScreenText(p, 1, 79, 2), "ab");
  EXPECT_EQ(ScreenText(p, 2, 1, 2), "cd");
  EXPECT_EQ(AttrAt(p, 2, 2), 0x70);
}

TEST_F(FormsVideo, AWritePastTheScreenEndStopsWithoutWriting) {
  auto stop = RunErrorOf([&] { FillCells(fc.screen, 25, 79, '#', 0x1F, 3); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 201);
  // The cells before the end were written one by one; nothing lies outside the screen.
  EXPECT_EQ(ScreenText(p, 25, 79, 2), "##");
  auto before = RunErrorOf([&] { WriteText(fc.screen, 1, 0, "a", 0x1F, 1); });
  ASSERT_TRUE(before);
  EXPECT_EQ(before->code, 201);
  // 81 cells from column 1 would still lie on the screen, running on into row 2; it is the count
  // itself that is refused, being more than one row's width.
  auto tooLong = RunErrorOf([&] { WriteText(fc.screen, 1, 1, "a", 0x1F, 81); });
  ASSERT_TRUE(tooLong);
  EXPECT_EQ(tooLong->code, 201);
}

TEST_F(FormsVideo, GetCellAndSetAttributes) {
  SetAttributes(fc.screen, 7, 5, 0x87, 2);
  uint8_t ch = 0, attr = 0;
  GetCell(fc.screen, 7, 6, ch, attr);
  EXPECT_EQ(ch, 'x');
  EXPECT_EQ(attr, 0x87);
  GetCell(fc.screen, 7, 7, ch, attr);
  EXPECT_EQ(attr, 0x07);
}

TEST_F(FormsVideo, SaveScreenCharsCopiesTheRectangleRowByRow) {
  WriteText(fc.screen, 2, 3, "abc", 0x1F, 3);
  WriteText(fc.screen, 3, 3, "def", 0x6E, 3);
  WindowBuffer buffer{};
  // The rectangle is rows 2 to 3, columns 3 to 5. The rows are packed without gaps, and the zero
  // after them, from the buffer's initial state, shows that the copy stopped there.
  SaveScreenChars(fc.screen, 2, 3, 3, 5, buffer);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 7), std::string("abcdef\0", 7));
}

// The state is kept twice, in the video memory and in the form state, and both must change
// together.
TEST_F(FormsVideo, CursorOffThenOnShowsTheCursorAgain) {
  CursorOff(fc);
  EXPECT_FALSE(v.cursorVisible);
  EXPECT_FALSE(p.forms.CursorVisible);
  CursorOn(fc);
  EXPECT_TRUE(v.cursorVisible);
  EXPECT_TRUE(p.forms.CursorVisible);
}

TEST_F(FormsVideo, GotoXYTakesColumnThenRow) {
  GotoXY(fc.screen, 30, 12);
  EXPECT_EQ(v.cursorRow, 12);
  EXPECT_EQ(v.cursorCol, 30);
  // Column 81 does not exist: the call is ignored and the cursor stays, unlike the cell writes,
  // which stop the program.
  GotoXY(fc.screen, 81, 5);
  EXPECT_EQ(v.cursorRow, 12);
  EXPECT_EQ(v.cursorCol, 30);
}

TEST_F(FormsVideo, BorderColour) {
  SetBorderColour(fc.screen, 1);
  EXPECT_EQ(v.border, 1);
  SetBorderColour(fc.screen, 0);
  EXPECT_EQ(v.border, 0);
}

TEST_F(FormsVideo, ClearWindowWithNoLinesBlanksTheRectangle) {
  // Arguments are top, left, bottom, right, attribute and lines; 0 lines clears the whole
  // rectangle instead of scrolling it.
  ClearWindow(fc.screen, 2, 3, 4, 6, 0x70, 0);
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(ScreenText(p, row, 2, 6), "x    x") << row;
    EXPECT_TRUE(AttrsAre(p, row, 3, 4, 0x70));
    EXPECT_EQ(AttrAt(p, row, 2), 0x07);
    EXPECT_EQ(AttrAt(p, row, 7), 0x07);
  }
  EXPECT_EQ(ScreenRow(p, 1), std::string(80, 'x'));
  EXPECT_EQ(ScreenRow(p, 5), std::string(80, 'x'));
}

TEST_F(FormsVideo, ClearWindowWithLinesScrollsUp) {
  WriteText(fc.screen, 2, 1, "second", 0x1F, 6);
  WriteText(fc.screen, 3, 1, "third", 0x6E, 5);
  ClearWindow(fc.screen, 1, 1, 3, 80, 0x07, 1);
  EXPECT_EQ(ScreenText(p, 1, 1, 6), "second");
  // The row moves up with characters and attributes; the 'x' is the old cell behind the five
  // letters.
  EXPECT_EQ(ScreenText(p, 2, 1, 6), "thirdx");
  EXPECT_EQ(AttrAt(p, 2, 1), 0x6E);
  EXPECT_EQ(ScreenRow(p, 3), Pad("", 80));
}

TEST_F(FormsVideo, ClearWindowOffTheScreenStops) {
  auto stop = RunErrorOf([&] { ClearWindow(fc.screen, 1, 1, 26, 80, 0x1F, 0); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 201);
  // The bounds are checked before the first cell is changed, unlike in FillCells.
  EXPECT_EQ(ScreenRow(p, 1), std::string(80, 'x'));
}

}  // namespace
}  // namespace cv::test
