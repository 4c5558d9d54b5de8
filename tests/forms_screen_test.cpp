// Screen definitions: status texts, the reset of the form state, loading a screen and refusing a
// screen file that breaks the format's limits.
#include "support/case_name.h"
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

using testfiles::PrintTo;

TEST(FormsStatusText, EntriesAsTheProgramShowsThem) {
  EXPECT_EQ(StatusMessageText(1), " Os Campos Indicados Contem Dados Invalidos ");
  // The length counts the blanks at both ends; the status line centres the message by it and
  // colours exactly that many cells.
  EXPECT_EQ(StatusMessageText(1).size(), 44u);
  // The byte 0x87 is joined as a separate char because in one literal the hex escape would run on
  // and take the 'a' of "ao" as another digit.
  EXPECT_EQ(StatusMessageText(3),
            std::string(" <ESC> - Fim do Programa, <ENTER> - Processa a Op") + '\x87' + "ao, <F1> - Ajuda de Campo ");
  EXPECT_EQ(StatusMessageText(2), " <ESC> - Fim do Programa, <ENTER> - Prossegue, <F5> - Gera Arquivo CVD ");
  EXPECT_EQ(StatusMessageText(4), " <ESC> - Retorna, <ENTER> - Processa, <F1> - Ajuda, <F7> - Grava Modificacoes ");
  EXPECT_EQ(StatusMessageText(4).size(), 78u);
  EXPECT_EQ(StatusMessageText(5), " Problemas com a Impressora. Verifique e Tecle <ENTER>.");
  EXPECT_EQ(StatusMessageText(6), " <ESC> - Retorna, <ENTER> - Processa, <F1> - Ajuda ");
  // Numbers 7 to 50 are valid but hold no text; 51 is past the table and stops the program instead
  // of returning an empty string.
  for (int n = 7; n <= 50; ++n) EXPECT_TRUE(StatusMessageText(n).empty()) << n;
  auto stop = RunErrorOf([] { StatusMessageText(51); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 201);
}

class FormsScreen : public FormsTest {};

// Changes entries all over the form state, resets it, and checks both what is cleared and what
// survives. Empty is -1 for an integer and 80 blanks, not length 0, for a text. The logicals, the
// item marks, the count of allowed keys and the item kinds keep their values, so a caller that
// wants them cleared must do it itself.
TEST_F(FormsScreen, ResetFormStateEmptiesTheTablesButKeepsMarksAndLogicals) {
  Run([](Program& p) {
    FormsState& f = p.forms;
    f.ExitKeyCount = 2;
    f.StatusMessage = 4;
    f.StatusDirty = true;
    f.FirstItem = 3, f.LastItem = 7, f.CurrentItem = 5;
    f.ItemInvalid[50] = true;
    f.ItemHelp[1] = 9;
    f.IntValue[25] = 12;
    f.RealValue[15] = Real48::FromValue(2.5L);
    f.TextValue[35] = "abc";
    f.LabelText[20] = "x";
    f.LogicalValue[1] = true;
    f.ItemMark[30] = true;
    f.AllowedKeyCount = 2;
    f.ItemKind[1] = ItemKind::Text;
    ResetFormState(p.forms);
    EXPECT_EQ(f.ExitKeyCount, 0);
    EXPECT_EQ(f.StatusMessage, 0);
    EXPECT_FALSE(f.StatusDirty);
    EXPECT_EQ(f.FirstItem + f.LastItem + f.CurrentItem, 0);
    EXPECT_FALSE(f.ItemInvalid[50]);
    EXPECT_EQ(f.ItemHelp[1], 0);
    EXPECT_EQ(f.IntValue[25], -1);
    EXPECT_EQ(f.RealValue[15].bytes, (std::array<uint8_t, 6>{0xA5, 0x00, 0x40, 0xB7, 0x43, 0xBA}));
    EXPECT_EQ(f.TextValue[35].view(), Pad("", 80));
    EXPECT_EQ(f.LabelText[20].view(), Pad("", 80));
    EXPECT_TRUE(f.LogicalValue[1]);
    EXPECT_TRUE(f.ItemMark[30]);
    EXPECT_EQ(f.AllowedKeyCount, 2);
    EXPECT_EQ(f.ItemKind[1], ItemKind::Text);
  });
}

// Columns 70 to 80 of row 1 are taken over by the firm name, 11 characters with its leading blank:
// the line's own "ABCDEFGHIJK" there is cleared before the name is drawn. This depends on the
// first text line in the file being the one for row 1.
TEST_F(FormsScreen, FirmNameReplacesTheTopLineEndWhenTheFirstLineIsRowOne) {
  Use({{2, {}, {{1, Pad("Curvador", 69) + "ABCDEFGHIJK"}, {3, "linha"}}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 2);
    LoadScreen(fc);
    EXPECT_EQ(ScreenRow(p, 1), Pad("Curvador", 69) + " SULENERGIA");
    // The firm name's leading blank is transparent like any blank: column 70 stays cleared.
    EXPECT_EQ(AttrAt(p, 1, 70), 0x1F);
    EXPECT_EQ(ScreenRow(p, 3), Pad("linha", 80));
    EXPECT_FALSE(p.forms.ScreenPending);
  });
}

TEST_F(FormsScreen, NoFirmNameWhenTheFirstLineIsForAnotherRow) {
  // The same two lines in the other order. LoadScreen looks only at the row of the first text
  // line, here 3, so row 1 keeps its end.
  Use({{2, {}, {{3, "linha"}, {1, Pad("Curvador", 69) + "ABCDEFGHIJK"}}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 2);
    LoadScreen(fc);
    EXPECT_EQ(ScreenRow(p, 1), Pad("Curvador", 69) + "ABCDEFGHIJK");
  });
}

TEST_F(FormsScreen, BlanksInTextLinesAreTransparent) {
  Use({{0, {}, {{4, "ab  cd"}, {4, "  XY"}}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    LoadScreen(fc);
    EXPECT_EQ(ScreenText(p, 4, 1, 7), "abXYcd ");
    EXPECT_TRUE(AttrsAre(p, 4, 1, 80, 0x1F));
    EXPECT_EQ(ScreenRow(p, 5), Pad("", 80));
    EXPECT_TRUE(AttrsAre(p, 25, 1, 80, 0x1F));
  });
}

TEST_F(FormsScreen, ItemsAreColouredAtLoad) {
  // The '^' item is coloured by the characters that stand on the screen, so the text lines must be
  // drawn before the items are coloured. Four blanks put the 'A' at column 5, the item's first.
  ScreenSpec s{0,
               {{'^', 3, 5, 8, 0}, {'i', 4, 10, 5, 1}, {'c', 5, 10, 3, 1}, {'#', 6, 10, 4, 1}, {'$', 7, 10, 2, 1}},
               {{3, "    Ab1 .Cz"}}};
  Use({s});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    LoadScreen(fc);
    // "^" over "Ab1 .Cz" from column 5: capitals white on blue, everything else yellow on brown.
    const uint8_t expected[8] = {0x1F, 0x6E, 0x6E, 0x6E, 0x6E, 0x1F, 0x6E, 0x6E};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(AttrAt(p, 3, 5 + k), expected[k]) << k;
    EXPECT_EQ(AttrAt(p, 3, 13), 0x1F);
    EXPECT_TRUE(AttrsAre(p, 4, 10, 5, 0x6E));
    EXPECT_EQ(AttrAt(p, 4, 15), 0x1F);
    EXPECT_TRUE(AttrsAre(p, 5, 10, 3, 0x6E));
    EXPECT_TRUE(AttrsAre(p, 6, 9, 6, 0x1F));
    EXPECT_TRUE(AttrsAre(p, 7, 9, 4, 0x1F));
  });
}

TEST_F(FormsScreen, ItemArraysHoldOneBasedPositions) {
  // The items sit on the screen's edges: the first starts at row 1, column 1, and the second ends
  // at column 71 + 10 - 1 = 80 of row 25. The file counts rows and columns from 0 and the load
  // adds 1.
  Use({{1, {{'r', 1, 1, 6, 15, 2}, {'&', 25, 71, 10, 30}}, {}, 0}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 1);
    p.forms.ItemInvalid[1] = true;
    p.forms.ItemInvalid[3] = true;
    LoadScreen(fc);
    const FormsState& f = p.forms;
    EXPECT_EQ(f.ItemCount, 2);
    EXPECT_EQ(f.ItemRow[1], 1);
    EXPECT_EQ(f.ItemCol[1], 1);
    EXPECT_EQ(f.ItemWidth[1], 6);
    EXPECT_EQ(f.ItemKind[1], ItemKind::Real);
    EXPECT_EQ(f.ItemSlot[1], 15);
    EXPECT_EQ(f.ItemDecimals[1], 2);
    EXPECT_EQ(f.ItemRow[2], 25);
    EXPECT_EQ(f.ItemCol[2], 71);
    EXPECT_FALSE(f.ItemInvalid[1]);
    EXPECT_TRUE(f.ItemInvalid[3]);  // beyond the item count
  });
}

TEST_F(FormsScreen, LoadDiscardsTypeAheadAndChangesNoValues) {
  Use({{0, {{'i', 4, 10, 5, 1}}, {}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    p.forms.IntValue[1] = 0;
    p.forms.CurrentItem = 1;
    p.platform.keyboard.Push('z');
    // LoadScreen draws the form but not its values: a 0 stays 0, the field stays blank and the
    // active range stays at 0. PaintForm does the rest.
    LoadScreen(fc);
    EXPECT_TRUE(p.platform.keyboard.Empty());
    EXPECT_EQ(p.forms.IntValue[1], 0);
    EXPECT_EQ(p.forms.FirstItem, 0);
    EXPECT_EQ(ScreenText(p, 4, 10, 5), "     ");
  });
}

TEST_F(FormsScreen, BlankNonPositiveValuesAfterLoad) {
  Use({{0, {{'i', 4, 10, 5, 1}, {'i', 5, 10, 5, 2}, {'r', 6, 10, 6, 1, 2}, {'r', 7, 10, 6, 2, 2}}, {}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    p.forms.IntValue[1] = 0;
    p.forms.IntValue[2] = 7;
    p.forms.RealValue[1] = Real48::FromValue(-2.0L);
    p.forms.RealValue[2] = Real48::FromValue(0.5L);
    // StartForm leaves the load pending, so this PaintForm loads the screen first, sets the active
    // range to all 4 items, turns the 0 and the -2.0 into empty values and only then paints. The
    // values 7 and 0.5 are positive and stay.
    PaintForm(fc);
    EXPECT_EQ(p.forms.IntValue[1], -1);
    EXPECT_EQ(p.forms.IntValue[2], 7);
    EXPECT_EQ(p.forms.RealValue[1], EmptyReal);
    EXPECT_EQ(p.forms.RealValue[2], Real48::FromValue(0.5L));
    EXPECT_EQ(p.forms.FirstItem, 1);
    EXPECT_EQ(p.forms.LastItem, 4);
    EXPECT_EQ(ScreenText(p, 4, 10, 5), "     ");
    EXPECT_EQ(ScreenText(p, 5, 10, 5), "    7");
    EXPECT_EQ(ScreenText(p, 6, 10, 6), "      ");
    EXPECT_EQ(ScreenText(p, 7, 10, 6), "  0.50");
  });
}

TEST_F(FormsScreen, BlankNonPositiveValuesOnlyInTheActiveRange) {
  Use({{0, {{'i', 4, 10, 5, 1}, {'i', 5, 10, 5, 2}}, {}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    LoadScreen(fc);
    p.forms.FirstItem = 2;
    // The range's end is past the last item and gets cut from 9 to 2. Item 1 lies before the range
    // and keeps its 0.
    p.forms.LastItem = 9;
    p.forms.IntValue[1] = 0;
    p.forms.IntValue[2] = 0;
    BlankNonPositiveValues(p.forms);
    EXPECT_EQ(p.forms.LastItem, 2);
    EXPECT_EQ(p.forms.IntValue[1], 0);
    EXPECT_EQ(p.forms.IntValue[2], -1);
  });
}

// A malformed screen: the header patched at an offset, and what the refusal must name.
struct BadScreenCase {
  const char* name;
  size_t offset;  // in the header; SIZE_MAX: no patch
  // The byte as stored in the file, where rows and columns count from 0: 25 means row 26 and 80
  // means column 81.
  uint8_t value;
  int code;
  const char* detail;
};

class FormsBadScreen : public FormsTest, public ::testing::WithParamInterface<BadScreenCase> {};

TEST_P(FormsBadScreen, IsRefusedNamingTheScreenAndItem) {
  const BadScreenCase& c = GetParam();
  // Builds a valid screen of three items and one text line, so the patched byte is the only thing
  // wrong.
  std::string bytes =
      ScreenFileBytes({{5, {{'c', 4, 10, 8, 1}, {'r', 5, 10, 6, 2, 2}, {'$', 6, 10, 2, 1}}, {{1, "x"}}}});
  if (c.offset != SIZE_MAX) bytes[FirstHeaderAt + c.offset] = static_cast<char>(c.value);
  UseBytes(bytes);
  Run([&](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 5);
    auto stop = RunErrorOf([&] { LoadScreen(fc); });
    ASSERT_TRUE(stop) << c.name;
    EXPECT_EQ(stop->code, c.code) << c.name;
    EXPECT_NE(stop->detail.find("screen 5"), std::string::npos) << stop->detail;
    EXPECT_NE(stop->detail.find(c.detail), std::string::npos) << stop->detail;
  });
}

// The index added to a header offset counts from 0, so + 1 patches item 2. Width 72 from column 10
// ends at 10 + 72 - 1 = 81, one past the row; 7 decimals do not go into a width of 6; a grid of 4
// is more than the 3 items. Code 201 goes with a value outside its limits, 100 with data that the
// file does not hold.
INSTANTIATE_TEST_SUITE_P(
    Limits, FormsBadScreen,
    ::testing::Values(BadScreenCase{"51 items", HeaderItemCount, 51, 201, "51 items"},
                      BadScreenCase{"26 text lines", HeaderTextLineCount, 26, 201, "26 text lines"},
                      BadScreenCase{"row 26", HeaderRows + 1, 25, 201, "item 2: row 26 column 10"},
                      BadScreenCase{"column 81", HeaderCols + 2, 80, 201, "item 3: row 6 column 81"},
                      BadScreenCase{"field past the row end", HeaderWidths + 0, 72, 201, "item 1: width 72"},
                      BadScreenCase{"field of width 0", HeaderWidths + 1, 0, 201, "item 2: a field of width 0"},
                      BadScreenCase{"unknown kind", HeaderKinds + 1, 'x', 201, "item 2: unknown kind"},
                      BadScreenCase{"text slot 36", HeaderSlots + 0, 36, 201, "item 1: slot 36 outside 1..35"},
                      BadScreenCase{"real slot 16", HeaderSlots + 1, 16, 201, "item 2: slot 16 outside 1..15"},
                      BadScreenCase{"mark slot 0", HeaderSlots + 2, 0, 201, "item 3: slot 0 outside 1..30"},
                      BadScreenCase{"decimals past the width", HeaderDecimals + 1, 7, 201, "item 2: 7 decimals"},
                      BadScreenCase{"grid larger than the screen", HeaderGridItemCount, 4, 201, "option grid of 4"},
                      BadScreenCase{"missing text line", HeaderTextLineCount, 2, 100, "text line 2 missing"}),
    testfiles::CaseName<BadScreenCase>);

TEST_F(FormsScreen, TextLineForARowOffTheScreenIsRefused) {
  std::string bytes = ScreenFileBytes({{0, {}, {{1, "a"}, {2, "b"}}}});
  // Text line records follow the header, ScreenRecord bytes each, so this is the first byte of the
  // second one.
  bytes[FirstHeaderAt + ScreenHeaderSize + ScreenRecord] = 25;  // second text line, row 26
  UseBytes(bytes);
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    auto stop = RunErrorOf([&] { LoadScreen(fc); });
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->code, 201);
    EXPECT_NE(stop->detail.find("screen 0 in CURVADOR.SCR: text line 2 for row 26"), std::string::npos) << stop->detail;
  });
}

TEST_F(FormsScreen, DirectoryEntryOutsideTheFileIsRefused) {
  // The directory at the start of the file has two bytes for each screen and counts records from
  // 1. Entry 9 becomes record 8 counted from 0, the first one past the 8 records, so the load
  // fails with 100. Entry 0 becomes -1 and is refused with 201.
  std::string bytes = ScreenFileBytes({{0, {}, {}}});
  bytes[2 * 7] = 9;  // screen 7 at record 9 (counted from 1): the file has 8 records
  bytes[2 * 8] = 0;  // screen 8: no entry, -1 in memory
  UseBytes(bytes);
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 7);
    auto past = RunErrorOf([&] { LoadScreen(fc); });
    ASSERT_TRUE(past);
    EXPECT_EQ(past->code, 100);
    EXPECT_NE(past->detail.find("screen 7"), std::string::npos) << past->detail;
    StartForm(p, 8);
    auto before = RunErrorOf([&] { LoadScreen(fc); });
    ASSERT_TRUE(before);
    EXPECT_EQ(before->code, 201);
    EXPECT_NE(before->detail.find("screen 8"), std::string::npos) << before->detail;
    StartForm(p, 162);
    auto number = RunErrorOf([&] { LoadScreen(fc); });
    ASSERT_TRUE(number);
    EXPECT_EQ(number->code, 201);
    EXPECT_NE(number->detail.find("screen 162"), std::string::npos) << number->detail;
  });
}

TEST_F(FormsScreen, ARefusedScreenChangesNothing) {
  std::string bytes = ScreenFileBytes({{0, {{'c', 4, 10, 8, 1}}, {{1, "old"}}}, {1, {{'i', 6, 3, 5, 1}}, {}}});
  bytes[FirstHeaderAt + ScreenHeaderSize + ScreenRecord + HeaderKinds] = '?';  // screen 1's only item
  UseBytes(bytes);
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    LoadScreen(fc);
    StartForm(p, 1);
    // The item kinds are checked before anything is stored or drawn, so the item tables and the
    // picture still belong to screen 0, and a caller that handles the error can go on with the old
    // form.
    EXPECT_TRUE(RunErrorOf([&] { LoadScreen(fc); }));
    EXPECT_EQ(p.forms.ItemKind[1], ItemKind::Text);
    EXPECT_EQ(ScreenText(p, 1, 1, 3), "old");
  });
}

}  // namespace
}  // namespace cv::test
