// In-field editing keys, the insert mode and the print of the text screen.
#include "support/case_name.h"
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

using testfiles::PrintTo;

// Checks the keys that edit inside a text field, the insert mode with its indicator in row 2, and
// the printing of the text screen. A table runs key sequences through the whole editor and
// compares the cells and the stored value after ENTER. Further tests leave insert mode by
// different keys, compare the printer bytes with an expected page, and call the single editing
// operations directly to check cursor and colours.
const std::string Row2 = Pad(Pad("", 70) + "Pagina12", 80);

class FormsInField : public FormsTest {
 protected:
  void SetUp() override {
    Use({{0,
          {{'c', 6, 10, 6, 1}, {'c', 7, 10, 4, 2}},
          {{1, "Tela"}, {2, Row2}, {4, "\xDA\xC4\xBF\xB3\xB4\xC0\xD9\x80\x87~\xFE}\x10"}}}});
  }
  // Edits the form with the first field holding `text`; returns the ending key.
  static uint8_t EditWith(Program& p, const char* text) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    p.forms.TextValue[1] = text;
    PaintForm(fc);
    uint8_t key = 0;
    EditForm(fc, key, false);
    return key;
  }
};

struct FieldKeysCase {
  const char* name;
  const char* text;
  std::string keys;
  std::string field;   // the field's cells when the form ends
  std::string stored;  // TextValue[1] when the form ends
};

class FormsFieldKeys : public FormsInField, public ::testing::WithParamInterface<FieldKeysCase> {};

TEST_P(FormsFieldKeys, EditTheFieldCells) {
  // Stored text is in upper case and padded to the field width, so a lower-case or unpadded result
  // shows that the field was left unstored.
  const FieldKeysCase& c = GetParam();
  Keys(c.keys + "<ENTER>");
  Run([&](Program& p) {
    EXPECT_EQ(EditWith(p, c.text), 10) << c.name;
    EXPECT_EQ(ScreenText(p, 6, 10, 6), c.field) << c.name;
    EXPECT_TRUE(AttrsAre(p, 6, 10, 6, 0x6E)) << c.name;
    EXPECT_EQ(p.forms.TextValue[1].view(), c.stored) << c.name;
  });
  // A character refused in insert mode and an ignored key give no beep.
  EXPECT_EQ(Beeps(), 0) << c.name;
}

// In insert mode a character is refused while the last column is taken, so "abcdef" stays as it
// was and is not stored again. With "abcde", END goes to the blank sixth column: the first z fits
// there and the second is refused. In "leftAndRightInside" the x lands on column 12, two steps
// left lead to column 11, and the y replaces the b.
INSTANTIATE_TEST_SUITE_P(
    Keys, FormsFieldKeys,
    ::testing::Values(FieldKeysCase{"delAtLastColumn", "abcdef", "<END><DEL>", "ABCDE ", "ABCDE "},
                      FieldKeysCase{"delClosesTheGap", "abcdef", "<HOME><RIGHT><DEL>", "ACDEF ", "ACDEF "},
                      FieldKeysCase{"ctrlEndAtFirstColumn", "abcdef", "<HOME><CTRL-END>", "      ", "      "},
                      FieldKeysCase{"ctrlEndInTheMiddle", "abcdef", "<RIGHT><RIGHT><CTRL-END>", "AB    ", "AB    "},
                      FieldKeysCase{"leftAndRightInside", "ab", "<RIGHT><RIGHT>x<LEFT><LEFT>y", "AYX   ", "AYX   "},
                      FieldKeysCase{"tabIsIgnored", "ab", "<TAB>z", "ZB    ", "ZB    "},
                      FieldKeysCase{"insertPushesRight", "ab", "<INS>x<BS>y<INS>", "YAB   ", "YAB   "},
                      FieldKeysCase{"insertWithLastColumnTaken", "abcdef", "<INS>zz<INS>", "abcdef", "abcdef"},
                      FieldKeysCase{"insertAtLastColumn", "abcde", "<END><INS>zz<INS>", "ABCDEZ", "ABCDEZ"},
                      FieldKeysCase{"insertHomeEndDel", "abc", "<INS><END><HOME><DEL>q<INS>", "QBC   ", "QBC   "},
                      FieldKeysCase{"altRTypesCheckMark", "", "<ALT-R>", "\xFB     ", "\xFB     "}),
    testfiles::CaseName<FieldKeysCase>);

TEST_F(FormsInField, InsertModeShowsItsIndicatorAndPutsRowTwoBackInWhiteOnBlue) {
  Keys("<INS>x<INS><ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    PaintForm(fc);
    // Gives the indicator's cells another colour first. They end up as 0x1F, so leaving insert
    // mode restores the text but sets a fixed colour.
    SetAttributes(fc.screen, 2, 71, 0x07, 8);
    uint8_t key = 0;
    EditForm(fc, key, false);
    EXPECT_EQ(ScreenRow(p, 2), Row2);
    EXPECT_TRUE(AttrsAre(p, 2, 71, 8, 0x1F));
  });
  // Index 1 is the wait after INS, when the indicator is on.
  Snapshot inInsert = h->Snapshots()[1];
  EXPECT_EQ(inInsert.RowCp437(2).substr(70, 8), " INSERT ");
  for (int col = 71; col <= 78; ++col) EXPECT_EQ(inInsert.Attribute(2, col), 0x6E) << col;
  EXPECT_EQ(inInsert.Attribute(2, 70), 0x1F);
}

TEST_F(FormsInField, InsertModeEndedByDownValidatesAndMoves) {
  Keys("<INS>q<DOWN><ESC>");
  Run([](Program& p) {
    EXPECT_EQ(EditWith(p, "ab"), 27);
    EXPECT_EQ(p.forms.TextValue[1].view(), "QAB   ");
    EXPECT_EQ(p.forms.CurrentItem, 2);
    EXPECT_EQ(ScreenRow(p, 2), Row2);
  });
}

TEST_F(FormsInField, InsertModeEndedByEscEndsTheForm) {
  Keys("<INS>q<ESC>");
  Run([](Program& p) {
    EXPECT_EQ(EditWith(p, "ab"), 27);
    // ESC ends the form straight from insert mode without validating: the value is still the
    // unpadded "ab", while the cells keep the inserted q.
    EXPECT_EQ(p.forms.TextValue[1].view(), "ab");
    EXPECT_EQ(ScreenText(p, 6, 10, 6), "qab   ");
  });
}

TEST_F(FormsInField, InsertModeEndedByLeftAtTheFirstColumnMovesUp) {
  // DOWN enters the second field on its first column, so LEFT there ends insert mode and also
  // moves up.
  Keys("<DOWN><INS><LEFT><ENTER>");
  Run([](Program& p) {
    EXPECT_EQ(EditWith(p, "ab"), 10);
    EXPECT_EQ(p.forms.CurrentItem, 1);
  });
}

TEST_F(FormsInField, InsertModeEndedByAnExitKeyValidatesAndEndsTheForm) {
  Keys("<INS>q<F7>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    p.forms.TextValue[1] = "ab";
    p.forms.ExitKeyCount = 1;
    p.forms.ExitKeys[1] = keys::F7;
    PaintForm(fc);
    uint8_t key = 0;
    EditForm(fc, key, false);
    // The exit key is not used up by ending insert mode: it also validates the field and ends the
    // form with its code 65.
    EXPECT_EQ(key, 65);
    EXPECT_EQ(p.forms.TextValue[1].view(), "QAB   ");
    EXPECT_EQ(ScreenRow(p, 2), Row2);
  });
}

TEST_F(FormsInField, InsertModeEndedByRightAtTheLastColumnMovesDown) {
  Keys("<END><INS><RIGHT>x<ESC>");
  Run([](Program& p) {
    EXPECT_EQ(EditWith(p, "abc"), 27);
    EXPECT_EQ(p.forms.TextValue[1].view(), "abc");  // left unchanged: nothing is stored
    EXPECT_EQ(p.forms.CurrentItem, 2);
    EXPECT_EQ(ScreenText(p, 7, 10, 4), "x   ");
  });
}

// The screen printed: a form feed, then 25 lines of 80 characters each ending in a line feed.
std::string ExpectedPrint(const std::string& field) {
  std::vector<std::string> rows(25, Pad("", 80));
  rows[0] = Pad("Tela", 69) + " SULENERGIA";
  rows[1] = Row2;
  // The translation of row 4 position by position: corners become +, lines - or |, the two cedilla
  // letters C and c, and ~ and \xFE blanks. The } and \x10 pass unchanged.
  rows[3] = Pad("+-+||++Cc  }\x10", 80);
  // Row 6 of the screen is index 5, and column 10 is offset 9.
  rows[5].replace(9, field.size(), field);
  std::string out = "\f";
  for (const std::string& r : rows) out += r + "\n";
  return out;
}

TEST_F(FormsInField, AltPPrintsTheScreenWithBoxCharactersTranslated) {
  Keys("<ALT-R><ALT-P><ESC>");
  Run([](Program& p) { EXPECT_EQ(EditWith(p, ""), 27); });
  std::string printed = h->PrinterBytes();
  // One form feed and 25 rows of 80 characters plus a line feed make 1 + 25 x 81 = 2026 bytes.
  EXPECT_EQ(printed.size(), 1u + 25u * 81u);
  // The check mark typed by ALT-R is printed as R.
  EXPECT_EQ(printed, ExpectedPrint("R"));
}

TEST_F(FormsInField, AltPInInsertModePrintsToo) {
  Keys("<INS>\x87<ALT-P><INS><ESC>");
  Run([](Program& p) { EXPECT_EQ(EditWith(p, "ab"), 27); });
  std::string expected = ExpectedPrint("cab");
  // Skips the form feed (1), row 1 with its line feed (81) and 70 columns of row 2: the indicator
  // is printed as part of the screen.
  expected.replace(1 + 81 + 70, 8, " INSERT ");
  EXPECT_EQ(h->PrinterBytes(), expected);
}

TEST_F(FormsInField, AltPOnASelectionItemPrintsNothing) {
  Use({{1, {{'$', 6, 10, 4, 1}}, {}}});
  Keys("<ALT-P><ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 1);
    PaintForm(fc);
    uint8_t key = 0;
    EditForm(fc, key, false);
    EXPECT_EQ(key, 27);
  });
  EXPECT_EQ(h->PrinterBytes(), "");
}

// Uses its own harness because the printer target has to be set in the options before the harness
// is built.
TEST(FormsScreenPrint, APrinterThatFailsStopsTheProgramWithAWriteError) {
  HarnessOptions options;
  options.keys = "<ALT-P><ESC>";
  options.copyResources = false;
  // This Linux device refuses writes as if the disk were full, which gives write error 101.
  options.targets.lpt1 = "/dev/full";
  Harness h(options);
  h.WriteFile("CURVADOR.SCR", ScreenFileBytes({{0, {{'c', 6, 10, 6, 1}}, {}}}));
  bool ended = false;
  int code = h.Run([&](Program& p) {
    FormsContext fc(p.forms, p.platform);
    OpenFormFiles(p);
    StartForm(p, 0);
    PaintForm(fc);
    uint8_t key = 0;
    EditForm(fc, key, false);
    ended = true;
  });
  EXPECT_EQ(code, 101);
  // Still false because the error ends the run inside EditForm, before the flag is set.
  EXPECT_FALSE(ended);
}

TEST_F(FormsInField, OperationsKeepTheCellAttributes) {
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    p.forms.TextValue[1] = "abcdef";
    PaintForm(fc);
    // EditForm is not running, so the current item and the cursor that the operations work from
    // are set by hand. Column 12 is the c of "abcdef".
    p.forms.CurrentItem = 1;
    p.forms.CursorRow = 6;
    p.forms.CursorCol = 12;
    SetAttributes(fc.screen, 6, 13, 0x4F, 1);  // "d"
    DeleteAtCursor(fc);                        // "d" moves left with its colour
    EXPECT_EQ(ScreenText(p, 6, 10, 6), "abdef ");
    EXPECT_EQ(AttrAt(p, 6, 12), 0x4F);
    EXPECT_EQ(AttrAt(p, 6, 13), 0x6E);
    ClearToEndOfField(fc);  // blanks take the colour of the cursor cell
    EXPECT_EQ(ScreenText(p, 6, 10, 6), "ab    ");
    EXPECT_TRUE(AttrsAre(p, 6, 12, 4, 0x4F));
    // Starts as true so that the false checked below must come from the call.
    bool atEnd = true;
    TypeOverChar(fc, 'z', atEnd);
    EXPECT_FALSE(atEnd);
    EXPECT_EQ(p.forms.CursorCol, 13);
    EXPECT_EQ(p.platform.video.cursorCol, 13);
    EditKey(fc, keys::End);
    TypeOverChar(fc, 'y', atEnd);
    // A character on the last column is written but the cursor stays on 15, and the flag tells the
    // caller that the field is full.
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(p.forms.CursorCol, 15);
    EXPECT_EQ(ScreenText(p, 6, 10, 6), "abz  y");
    // At either end of the field the cursor stays put here; moving on to a neighbouring field is
    // left to the form's own key handling.
    MoveCursorInField(fc, keys::Right);
    EXPECT_EQ(p.forms.CursorCol, 15);
    EditKey(fc, keys::Home);
    MoveCursorInField(fc, keys::Left);
    EXPECT_EQ(p.forms.CursorCol, 10);
    EXPECT_EQ(p.platform.video.cursorCol, 10);
  });
}

}  // namespace
}  // namespace cv::test
