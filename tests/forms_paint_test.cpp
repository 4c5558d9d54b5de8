// Painting the values of a form, the status line and the invalid marks.
#include "support/case_name.h"
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

using testfiles::PrintTo;

struct PaintCase {
  const char* name;
  ItemSpec item;
  std::function<void(FormsState&)> value;
  std::string shown;
};

class FormsPaintValue : public FormsTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(FormsPaintValue, ShowsTheValueInTheFieldWidth) {
  const PaintCase& c = GetParam();
  Use({{0, {c.item}, {}}});
  Run([&](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    LoadScreen(fc);
    // The load above has already cleared ScreenPending, so PaintForm does not load again and does
    // not turn a 0 into an empty value; that is why intZeroWithoutReload shows a 0. The active
    // range is set by hand to the single item.
    p.forms.FirstItem = 1;
    p.forms.LastItem = 1;
    c.value(p.forms);
    // Fills the field with '@' first, so a blank in the expected text must have been written by
    // PaintForm and cannot be left over from the load.
    WriteText(fc.screen, c.item.row, c.item.col, std::string(80, '@'), 0x07, c.item.width);
    PaintForm(fc);
    EXPECT_EQ(ScreenText(p, c.item.row, c.item.col, c.item.width), c.shown) << c.name;
    uint8_t attr = c.item.kind == '#' ? 0x1F : 0x6E;
    EXPECT_TRUE(AttrsAre(p, c.item.row, c.item.col, c.item.width, attr)) << c.name;
    EXPECT_EQ(ScreenText(p, c.item.row, c.item.col + c.item.width, 1), " ") << c.name;
  });
}

Real48 R(long double v) { return Real48::FromValue(v); }

// Each item lists kind, row, column, width, slot and, for reals, decimals. Numbers are
// right-aligned, texts and logicals left-aligned, and whatever is too long loses its right end:
// 1234.5 with 2 decimals becomes "1234.50" and in 5 cells "1234.". With 0 decimals 2.5 shows as 3,
// so this half rounds up. An integer of -1 and EmptyReal paint as blanks.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FormsPaintValue,
    ::testing::Values(
        PaintCase{"int42", {'i', 5, 10, 5, 3}, [](FormsState& f) { f.IntValue[3] = 42; }, "   42"},
        PaintCase{"intEmpty", {'i', 5, 10, 5, 3}, [](FormsState& f) { f.IntValue[3] = -1; }, "     "},
        PaintCase{"intZeroWithoutReload", {'i', 5, 10, 5, 3}, [](FormsState& f) { f.IntValue[3] = 0; }, "    0"},
        PaintCase{"intCutToWidth", {'i', 5, 10, 2, 3}, [](FormsState& f) { f.IntValue[3] = 12345; }, "12"},
        PaintCase{
            "realTwoDecimals", {'r', 5, 10, 8, 2, 2}, [](FormsState& f) { f.RealValue[2] = R(3.14159L); }, "    3.14"},
        PaintCase{"realEmpty", {'r', 5, 10, 8, 2, 2}, [](FormsState& f) { f.RealValue[2] = EmptyReal; }, "        "},
        PaintCase{"realNegative", {'r', 5, 10, 8, 2, 2}, [](FormsState& f) { f.RealValue[2] = R(-5); }, "   -5.00"},
        PaintCase{"realHalfNoDecimals", {'r', 5, 10, 4, 2, 0}, [](FormsState& f) { f.RealValue[2] = R(2.5L); }, "   3"},
        PaintCase{"realCutToWidth", {'r', 5, 10, 5, 2, 2}, [](FormsState& f) { f.RealValue[2] = R(1234.5L); }, "1234."},
        PaintCase{"logicalTrue", {'l', 5, 10, 3, 1}, [](FormsState& f) { f.LogicalValue[1] = true; }, "T  "},
        PaintCase{"logicalFalse", {'l', 5, 10, 3, 1}, [](FormsState& f) { f.LogicalValue[1] = false; }, "F  "},
        PaintCase{"textShorterThanField",
                  {'c', 5, 10, 6, 35},
                  [](FormsState& f) { f.TextValue[35] = "ab\x87"; },
                  "ab\x87   "},
        PaintCase{"textLongerThanField", {'c', 5, 10, 3, 1}, [](FormsState& f) { f.TextValue[1] = "abcdef"; }, "abc"},
        PaintCase{"label", {'#', 5, 10, 4, 20}, [](FormsState& f) { f.LabelText[20] = "Nome"; }, "Nome"}),
    testfiles::CaseName<PaintCase>);

class FormsPaint : public FormsTest {};

TEST_F(FormsPaint, SelectionMarksAndGridItems) {
  Use({{0, {{'$', 5, 10, 4, 1}, {'%', 6, 10, 4, 2}, {'&', 7, 10, 4, 3}, {'^', 8, 10, 4, 0}}, {{8, "         abcd"}}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    p.forms.ItemMark[1] = true;
    p.forms.ItemMark[2] = false;
    p.forms.ItemMark[3] = true;
    PaintForm(fc);
    // The mark stands one column before the item, at 10 - 1 = 9; an unselected item has a blank
    // there.
    EXPECT_EQ(ScreenText(p, 5, 9, 1), "\x10");
    EXPECT_EQ(AttrAt(p, 5, 9), 0x1F);
    EXPECT_EQ(ScreenText(p, 6, 9, 1), " ");
    EXPECT_FALSE(p.forms.ItemMark[3]);  // painting an option grid clears its selection
    EXPECT_EQ(ScreenText(p, 8, 10, 4), "abcd");
    EXPECT_TRUE(AttrsAre(p, 8, 10, 4, 0x6E));
  });
}

TEST_F(FormsPaint, StatusLineCentresTheMessage) {
  Use({{0, {{'c', 5, 10, 4, 1}}, {}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    p.forms.StatusMessage = 1;
    p.forms.StatusDirty = true;
    PaintForm(fc);
    EXPECT_FALSE(p.forms.StatusDirty);
    // The text starts at column (80 - length) / 2: 44 characters give 18, leaving 17 blanks on the
    // left and 19 on the right. Only the message's own cells get 0x70.
    EXPECT_EQ(ScreenRow(p, 25), Pad("", 17) + Pad(" Os Campos Indicados Contem Dados Invalidos ", 63));
    EXPECT_TRUE(AttrsAre(p, 25, 1, 17, 0x1F));
    EXPECT_TRUE(AttrsAre(p, 25, 18, 44, 0x70));
    EXPECT_TRUE(AttrsAre(p, 25, 62, 19, 0x1F));

    p.forms.StatusMessage = 4;  // 78 characters start at column 1
    // StatusDirty is already false here: PaintStatusLine paints whatever the flag says, while
    // PaintForm leaves the line alone unless the flag is set.
    PaintStatusLine(fc);
    EXPECT_EQ(ScreenRow(p, 25),
              Pad(" <ESC> - Retorna, <ENTER> - Processa, <F1> - Ajuda, <F7> - Grava Modificacoes ", 80));
    EXPECT_TRUE(AttrsAre(p, 25, 1, 78, 0x70));
    EXPECT_TRUE(AttrsAre(p, 25, 79, 2, 0x1F));

    p.forms.StatusMessage = 0;
    PaintStatusLine(fc);
    EXPECT_EQ(ScreenRow(p, 25), Pad("", 80));
    EXPECT_TRUE(AttrsAre(p, 25, 1, 80, 0x1F));
  });
}

TEST_F(FormsPaint, StatusLineIsLeftAloneWhenNotDirty) {
  Use({{0, {{'c', 5, 10, 4, 1}}, {{25, "rodape"}}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    p.forms.StatusMessage = 1;
    // StatusMessage alone is not enough: without StatusDirty the form's own text in row 25 stays.
    PaintForm(fc);
    EXPECT_EQ(ScreenText(p, 25, 1, 7), "rodape ");
  });
}

TEST_F(FormsPaint, TwoRejectedFieldsGiveTwoMarksAndOneBeep) {
  Use({{0, {{'c', 5, 10, 4, 1}, {'i', 6, 10, 5, 1}, {'$', 7, 10, 2, 1}, {'r', 8, 10, 6, 1, 2}}, {}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    PaintForm(fc);
    // Puts a stray character into the mark cell of item 4, column 10 + 6 = 16, so that the blank
    // found there later must come from ShowInvalidMarks.
    FillCells(fc.screen, 8, 16, 'z', 0x07, 1);
    p.forms.ItemInvalid[1] = true;
    p.forms.ItemInvalid[2] = true;
    p.forms.ItemInvalid[3] = true;  // a selection item never gets a mark
    // A range of 0..0 is widened to the whole form, items 1 to 4, by ShowInvalidMarks.
    p.forms.FirstItem = 0;
    p.forms.LastItem = 0;
    ShowInvalidMarks(fc);
    EXPECT_EQ(p.forms.FirstItem, 1);
    EXPECT_EQ(p.forms.LastItem, 4);
    EXPECT_EQ(ScreenText(p, 5, 14, 1), "\x11");
    EXPECT_EQ(AttrAt(p, 5, 14), 0x87);
    EXPECT_EQ(ScreenText(p, 6, 15, 1), "\x11");
    EXPECT_EQ(AttrAt(p, 6, 15), 0x87);
    EXPECT_EQ(ScreenText(p, 7, 12, 1), " ");
    EXPECT_EQ(ScreenText(p, 8, 16, 1), " ");  // an unmarked field's mark cell is blanked
    EXPECT_EQ(AttrAt(p, 8, 16), 0x1F);

    p.forms.ItemInvalid[1] = false;
    p.forms.ItemInvalid[2] = false;
    ShowInvalidMarks(fc);
    EXPECT_EQ(ScreenText(p, 5, 14, 1), " ");
    EXPECT_EQ(AttrAt(p, 5, 14), 0x1F);
  });
  // One beep for the whole test: the first call beeps once for two marks, and the second, with no
  // mark to show, is silent.
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(FormsPaint, AMarkPastTheScreenEndStopsTheProgram) {
  // The field fills columns 77 to 80 of the last row, which the load accepts, but its mark would
  // need column 81, one cell past the end of the screen.
  Use({{0, {{'c', 25, 77, 4, 1}}, {}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    PaintForm(fc);
    p.forms.ItemInvalid[1] = true;
    auto stop = RunErrorOf([&] { ShowInvalidMarks(fc); });
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->code, 201);
  });
}

}  // namespace
}  // namespace cv::test
