// The field editor: focus, cursor, validation on leaving a field, selection items and the grid.
#include "support/case_name.h"
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

using testfiles::PrintTo;

// Runs the form editor on scripted keys and checks the values it stores, the cells it leaves on
// screen and the key code it returns. A test describes a form and queues its keys; inside Run it
// starts the form, sets values, paints and calls EditForm, with the values set before the paint so
// that the cells show them. The final state is checked inside Run, and the screen as it stood
// while waiting for a given key is checked afterwards from snapshots. Selection items and option
// grids follow the same pattern, the grids with a table of key walks and expected highlights.
const std::string KeyLine3 = std::string(" <ESC> - Fim do Programa, <ENTER> - Processa a Op") + '\x87' +
                             "ao, <F1> - Ajuda de Campo ";

// Two integer fields around a text field, with the options form's key line.
class FormsEditor : public FormsTest {
 protected:
  // An item is kind, row, column, width and the index of its value. Item numbers and value indexes
  // differ: item 3 is the second integer field and stores into IntValue[2], while item 2 stores
  // into TextValue[1].
  void SetUp() override { Use({{0, {{'i', 5, 10, 5, 1}, {'c', 6, 10, 6, 1}, {'i', 7, 10, 5, 2}}, {}}}); }
  // Asks for status message 3, whose text in row 25 is KeyLine3. It does not paint, so a test can
  // still set values between this call and PaintForm.
  static void Show(Program& p) {
    StartForm(p, 0);
    p.forms.StatusMessage = 3;
    p.forms.StatusDirty = true;
  }
  static uint8_t Edit(Program& p, bool autoEnter = false) {
    FormsContext fc(p.forms, p.platform);
    // EditForm reports the ending key through this reference. The start value is no key the tests
    // expect, so a call that left it untouched would fail the comparison.
    uint8_t key = 0xEE;
    EditForm(fc, key, autoEnter);
    return key;
  }
  // Snapshot n shows the screen while the editor waits for key n, counted from 0, so Wait(0) is
  // the state before the first key. An index past the end fails the test and yields an empty
  // snapshot instead of reading outside the vector.
  Snapshot Wait(size_t n) const {
    auto s = h->Snapshots();
    EXPECT_LT(n, s.size());
    return n < s.size() ? s[n] : Snapshot{};
  }
};

TEST_F(FormsEditor, TypingIntoTheLastColumnValidatesAndMovesOn) {
  // The 7 replaces the 4 and gives "   72"; the 1 then lands on the last column, which completes "
  // 71", stores it and moves to item 2. The ESC is therefore read by the text field.
  Keys("71<ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    p.forms.IntValue[1] = 42;
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 27);
    EXPECT_EQ(p.forms.IntValue[1], 71);
    EXPECT_EQ(ScreenText(p, 5, 10, 5), "   71");
    EXPECT_EQ(p.forms.CurrentItem, 2);
    EXPECT_FALSE(p.platform.video.cursorVisible);
  });
  // The cursor starts on the 4 of "   42", then stands on the last column.
  EXPECT_EQ(Wait(0).cursorRow, 5);
  EXPECT_EQ(Wait(0).cursorCol, 13);
  EXPECT_TRUE(Wait(0).cursorOn);
  EXPECT_EQ(Wait(1).cursorCol, 14);
  // String offsets start at 0 and screen columns at 1, so offset 9 is column 10.
  EXPECT_EQ(Wait(1).RowCp437(5).substr(9, 5), "   72");
  // The text field is blank: the cursor goes to its first column.
  EXPECT_EQ(Wait(2).cursorRow, 6);
  EXPECT_EQ(Wait(2).cursorCol, 10);
}

TEST_F(FormsEditor, TheLastFieldOfTheRangeKeepsTheFocus) {
  // Five digits fill the field, and the last one triggers the same move as above. With no item
  // after this one the cursor stays on column 14, and ENTER then ends the form.
  Keys("12345<ENTER>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    p.forms.CurrentItem = 3;
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 10);
    EXPECT_EQ(p.forms.IntValue[2], 12345);
    EXPECT_EQ(p.forms.CurrentItem, 3);
  });
  EXPECT_EQ(Wait(5).cursorRow, 7);
  EXPECT_EQ(Wait(5).cursorCol, 14);
}

TEST_F(FormsEditor, BackspaceDeletesLeftAndDoesNothingAtTheFirstColumn) {
  // The first backspace finds the cursor on column 10 and changes nothing. The x overwrites the a
  // and moves to column 11, the second backspace removes it and closes the gap, and ENTER stores
  // "bc" in upper case, padded to the field's six cells.
  Keys("<BS>x<BS><ENTER>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    p.forms.CurrentItem = 2;
    p.forms.TextValue[1] = "abc";
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 10);
    EXPECT_EQ(p.forms.TextValue[1].view(), "BC    ");
    EXPECT_EQ(ScreenText(p, 6, 10, 6), "BC    ");
  });
  EXPECT_EQ(Wait(1).RowCp437(6).substr(9, 6), "abc   ");
  EXPECT_EQ(Wait(1).cursorCol, 10);
  EXPECT_EQ(Wait(2).RowCp437(6).substr(9, 6), "xbc   ");
  EXPECT_EQ(Wait(3).cursorCol, 10);
}

TEST_F(FormsEditor, RightAtTheLastColumnIsDownAndLeftAtTheFirstIsUp) {
  // END goes to column 14, RIGHT from there enters the text field at column 10, and LEFT from that
  // first column returns to item 1. The cursor comes back on the first digit, column 13, not on
  // the column it left.
  Keys("<END><RIGHT><LEFT><ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    p.forms.IntValue[1] = 42;
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 27);
    EXPECT_EQ(p.forms.CurrentItem, 1);
    EXPECT_EQ(p.forms.IntValue[1], 42);
  });
  EXPECT_EQ(Wait(1).cursorCol, 14);
  EXPECT_EQ(Wait(2).cursorRow, 6);
  EXPECT_EQ(Wait(2).cursorCol, 10);
  EXPECT_EQ(Wait(3).cursorRow, 5);
  EXPECT_EQ(Wait(3).cursorCol, 13);
}

TEST_F(FormsEditor, EscapeNeverValidates) {
  Keys("<DOWN>zz<ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    p.forms.IntValue[2] = 5;
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 27);
    // The stored text is still its 80 blanks although the cells show "zz": typing changes the
    // screen, and the value changes when the field is validated.
    EXPECT_EQ(p.forms.TextValue[1].view(), Pad("", 80));
    EXPECT_EQ(ScreenText(p, 6, 10, 6), "zz    ");
  });
}

TEST_F(FormsEditor, InvalidEntryKeepsTheFocusUntilCorrected) {
  // The minus sign can be typed, but DOWN refuses the value -3. HOME and 5 make it "53", CTRL-END
  // clears from column 11 on and leaves "5", and the second DOWN is accepted.
  Keys("-3<DOWN><HOME>5<CTRL-END><DOWN><ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 27);
    EXPECT_EQ(p.forms.IntValue[1], 5);
    EXPECT_EQ(p.forms.CurrentItem, 2);
    EXPECT_EQ(ScreenRow(p, 25), Pad(" " + KeyLine3, 80));
    EXPECT_FALSE(p.forms.StatusDirty);
  });
  // Keys 0 to 2 are the minus, the 3 and DOWN, so this is the wait for HOME, with the message
  // still up. Its 21 characters start after 29 blanks and fill columns 30 to 50.
  Snapshot signal = Wait(3);
  EXPECT_EQ(signal.RowCp437(25), Pad("", 29) + "*** Dado Invalido ***" + Pad("", 30));
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(signal.Attribute(25, col), col >= 30 && col <= 50 ? 0x70 : 0x1F) << col;
  EXPECT_EQ(signal.cursorRow, 5);
  EXPECT_EQ(signal.cursorCol, 12);
  EXPECT_EQ(signal.RowCp437(5).substr(9, 5), "-3   ");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(FormsEditor, AnExitKeyValidatesFirstAndEndsWithItsCode) {
  // The first F7 is refused because x is not a number, which gives the one beep. The 8 then
  // replaces the x, F9 does not end the form because it is not in the exit list, and the second F7
  // ends it with its extended code 65.
  Keys("x<F7><HOME>8<F9><F7>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    p.forms.ExitKeyCount = 1;
    p.forms.ExitKeys[1] = keys::F7;
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 65);
    EXPECT_EQ(p.forms.IntValue[1], 8);
    EXPECT_EQ(p.forms.CurrentItem, 1);
  });
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(FormsEditor, LineFeedAcceptsLikeEnter) {
  // A line feed ends the form with the same code 10 that ENTER gives, and the stored number is
  // redrawn right-aligned.
  Keys("3<LF>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 10);
    EXPECT_EQ(p.forms.IntValue[1], 3);
    EXPECT_EQ(ScreenText(p, 5, 10, 5), "    3");
  });
}

TEST_F(FormsEditor, F1WithoutHelpShowsTheMessageAndLeavesTheKeyForTheForm) {
  Keys("<F1><ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 27);
    EXPECT_EQ(ScreenRow(p, 25), Pad(" " + KeyLine3, 80));
    EXPECT_EQ(AttrAt(p, 25, 2), 0x70);
    // The key line starts in column 2 with a blank of its own in the highlight colour. Column 1
    // lies outside it and keeps the form's colour, hence the extra blank before KeyLine3.
    EXPECT_EQ(AttrAt(p, 25, 1), 0x1F);
  });
  Snapshot message = Wait(1);
  EXPECT_EQ(message.RowCp437(25), Pad("", 19) + " Nao Existe Tela de Ajuda para Este Campo " + Pad("", 19));
  for (int col = 1; col <= 80; ++col)
    EXPECT_EQ(message.Attribute(25, col), col >= 20 && col <= 61 ? 0x70 : 0x1F) << col;
  // F1 is read, the message waits for a key; the form then reads that same ESC.
  EXPECT_EQ(h->frontend().waits(), 2);
  EXPECT_EQ(h->frontend().keysLeft(), 0u);
}

TEST_F(FormsEditor, InvalidMarksAppearWhenTheFormStarts) {
  Keys("<ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    PaintForm(fc);
    // ItemInvalid goes by item number, not by value index: entry 3 belongs to the field that
    // stores into IntValue[2]. The mark appears in the column just after the field, 10 + 5 = 15.
    p.forms.ItemInvalid[1] = true;
    p.forms.ItemInvalid[3] = true;
    EXPECT_EQ(Edit(p), 27);
    EXPECT_EQ(ScreenText(p, 5, 15, 1), "\x11");
    EXPECT_EQ(ScreenText(p, 7, 15, 1), "\x11");
    EXPECT_EQ(ScreenText(p, 6, 16, 1), " ");
  });
  // Two marked fields still give a single beep.
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(FormsEditor, AutoEnterAcceptsAValidFormWithoutReadingKeys) {
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    p.forms.IntValue[1] = 4;
    PaintForm(fc);
    EXPECT_EQ(Edit(p, true), 10);
    EXPECT_EQ(p.forms.IntValue[1], 4);
  });
  EXPECT_EQ(h->frontend().waits(), 0);
}

TEST_F(FormsEditor, AutoEnterTakesAnUnchangedFieldAsItStands) {
  // The automatic check compares the field with the snapshot taken at that same key: an unchanged
  // field passes and nothing is stored, however its text reads.
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    PaintForm(fc);
    // Written straight to the cells after the paint, so IntValue[1] keeps its unset value -1 while
    // the field shows text that is no number.
    WriteText(fc.screen, 5, 10, "abc", 0x6E, 5);
    EXPECT_EQ(Edit(p, true), 10);
    EXPECT_EQ(p.forms.IntValue[1], -1);
    EXPECT_FALSE(p.forms.AutoEnterFailed);
    EXPECT_EQ(ScreenText(p, 5, 10, 5), "abc  ");
  });
  EXPECT_EQ(h->frontend().waits(), 0);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FormsEditor, TheFocusSkipsDisplayItems) {
  // Items 3 and 5 can take the focus. Editing is started on item 1, so the focus first has to move
  // forward to item 3 in row 7, and later has to step over item 4.
  Use({{1, {{'#', 5, 10, 5, 1}, {'^', 6, 10, 5, 0}, {'c', 7, 10, 4, 3}, {'#', 8, 10, 4, 2}, {'c', 9, 10, 4, 4}}, {}}});
  Keys("<UP><DOWN><DOWN><ENTER>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 1);
    p.forms.CurrentItem = 1;
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 10);
    EXPECT_EQ(p.forms.CurrentItem, 5);
  });
  EXPECT_EQ(Wait(0).cursorRow, 7);
  EXPECT_EQ(Wait(1).cursorRow, 7);  // Up from the first focusable item: nothing above
  EXPECT_EQ(Wait(2).cursorRow, 9);
  EXPECT_EQ(Wait(3).cursorRow, 9);  // no wrap-around past the last item
}

TEST_F(FormsEditor, ARangeWithoutFocusableItemsEndsAtOnce) {
  Use({{1, {{'#', 5, 10, 5, 1}, {'^', 6, 10, 5, 0}}, {}}});
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 1);
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 27);
    EXPECT_FALSE(p.platform.video.cursorVisible);
    // The form is started again so that the second case begins from a fresh state; its range is
    // then made empty by putting the first item after the last. No keys are queued, so either case
    // must return 27 without waiting for one.
    StartForm(p, 1);
    PaintForm(fc);
    p.forms.FirstItem = 2;
    p.forms.LastItem = 1;
    EXPECT_EQ(Edit(p), 27);
  });
  EXPECT_EQ(h->frontend().waits(), 0);
}

class FormsSelection : public FormsEditor {};

TEST_F(FormsSelection, InsOnAOneOfAGroupItemMarksOnlyThatItem) {
  Use({{1, {{'%', 10, 10, 4, 1}, {'%', 11, 10, 4, 2}, {'%', 12, 10, 4, 3}}, {}}});
  // Items 1 and 3 are both marked beforehand. INS on item 2 has to clear the one above and the one
  // below, not just the mark next to it.
  Keys("<DOWN><INS><ENTER>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 1);
    p.forms.ItemMark[1] = true;
    p.forms.ItemMark[3] = true;
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 10);
    EXPECT_FALSE(p.forms.ItemMark[1]);
    EXPECT_TRUE(p.forms.ItemMark[2]);
    EXPECT_FALSE(p.forms.ItemMark[3]);
    // The mark stands in the column before the item, 10 - 1 = 9; the three cells read downwards
    // are blank, mark, blank.
    EXPECT_EQ(ScreenText(p, 10, 9, 1) + ScreenText(p, 11, 9, 1) + ScreenText(p, 12, 9, 1), " \x10 ");
    EXPECT_TRUE(AttrsAre(p, 11, 9, 5, 0x1F));
    // The highlight given at the start stays where it was; a move does not carry it.
    EXPECT_TRUE(AttrsAre(p, 10, 10, 4, 0x6E));
  });
  EXPECT_FALSE(Wait(0).cursorOn);
  EXPECT_TRUE(Wait(0).Attribute(10, 10) == 0x6E);
}

TEST_F(FormsSelection, CheckItemTakesInsAndDelAndEndsOnAnExitKey) {
  Use({{1, {{'$', 10, 10, 4, 7}}, {}}});
  Keys("<INS>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 1);
    p.forms.ExitKeyCount = 2;
    // F7 is put second so that the match needs more than the first entry of the list.
    p.forms.ExitKeys[1] = keys::F9;
    p.forms.ExitKeys[2] = keys::F7;
    PaintForm(fc);
    // Del comes before Ins, so the item must end up marked. The mark's index is 7, taken from the
    // item itself, although it is the form's only item.
    p.platform.keyboard.PushExtended(keys::Del);
    p.platform.keyboard.PushExtended(keys::Ins);
    p.platform.keyboard.PushExtended(keys::F7);
    EXPECT_EQ(Edit(p), 65);
    EXPECT_TRUE(p.forms.ItemMark[7]);
    EXPECT_EQ(ScreenText(p, 10, 9, 1), "\x10");
    EXPECT_TRUE(AttrsAre(p, 10, 9, 5, 0x1F));
  });
}

TEST_F(FormsSelection, DelClearsACheckMark) {
  Use({{1, {{'$', 10, 10, 4, 7}}, {}}});
  Keys("<DEL><ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 1);
    p.forms.ItemMark[7] = true;
    PaintForm(fc);
    EXPECT_EQ(ScreenText(p, 10, 9, 1), "\x10");
    EXPECT_EQ(Edit(p), 27);
    EXPECT_FALSE(p.forms.ItemMark[7]);
    EXPECT_EQ(ScreenText(p, 10, 9, 1), " ");
    EXPECT_TRUE(AttrsAre(p, 10, 10, 4, 0x1F));
  });
}

TEST_F(FormsSelection, TheFormStartRepaintsMarksAndClearsTheGridSelection) {
  // Marks changed after the paint: the check and group marks show them when editing starts, and
  // the option grid's selection is cleared, so ESC leaves no option chosen.
  Use({{1, {{'&', 10, 10, 4, 3}, {'$', 11, 10, 4, 1}, {'%', 12, 10, 4, 2}}, {}, 1}});
  Keys("<ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 1);
    PaintForm(fc);
    EXPECT_EQ(ScreenText(p, 11, 9, 1) + ScreenText(p, 12, 9, 1), "  ");
    p.forms.ItemMark[1] = true;
    p.forms.ItemMark[2] = true;
    p.forms.ItemMark[3] = true;
    EXPECT_EQ(Edit(p), 27);
    EXPECT_TRUE(p.forms.ItemMark[1]);
    EXPECT_TRUE(p.forms.ItemMark[2]);
    EXPECT_FALSE(p.forms.ItemMark[3]);
    EXPECT_TRUE(AttrsAre(p, 10, 10, 4, 0x1F));  // ESC takes the highlight away
  });
  Snapshot start = Wait(0);
  EXPECT_EQ(start.RowCp437(11).substr(8, 1), "\x10");
  EXPECT_EQ(start.RowCp437(12).substr(8, 1), "\x10");
  EXPECT_EQ(start.Attribute(11, 9), 0x1F);
  for (int col = 10; col <= 13; ++col) EXPECT_EQ(start.Attribute(10, col), 0x6E) << col;
  EXPECT_FALSE(start.cursorOn);
}

// An option grid of n "&" items in two columns (odd items left) or one column.
ScreenSpec Grid(int n, bool twoColumns) {
  ScreenSpec s{1, {}, {}, n};
  for (int i = 1; i <= n; ++i) {
    if (twoColumns)
      s.items.push_back({'&', 9 + (i + 1) / 2, i % 2 ? 10 : 40, 6, i});
    else
      s.items.push_back({'&', 9 + i, 10, 6, i});
  }
  return s;
}

// The items of the grid whose cells are highlighted in a snapshot.
std::vector<int> Highlighted(const Snapshot& s, const ScreenSpec& grid) {
  std::vector<int> items;
  for (size_t k = 0; k < grid.items.size(); ++k) {
    const ItemSpec& it = grid.items[k];
    // The first cell stands for the whole item, and the result holds item numbers, which start at
    // 1.
    if (s.Attribute(it.row, it.col) == 0x6E) items.push_back(static_cast<int>(k) + 1);
  }
  return items;
}

std::string Repeat(const std::string& key, int n) {
  std::string keys;
  for (int k = 0; k < n; ++k) keys += key;
  return keys;
}

// One walk through a grid. The visits hold one entry more than the keys, as the first is the
// highlight at the start and the last the one ENTER chooses.
struct GridWalk {
  const char* name;
  int n;
  bool twoColumns;
  std::string keys;
  std::vector<int> visits;  // the highlighted item before each key
};

class FormsOptionGrid : public FormsEditor, public ::testing::WithParamInterface<GridWalk> {};

TEST_P(FormsOptionGrid, MovesTheHighlight) {
  const GridWalk& w = GetParam();
  ScreenSpec grid = Grid(w.n, w.twoColumns);
  Use({grid});
  Keys(w.keys + "<ENTER>");
  Run([&](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 1);
    PaintForm(fc);
    // The expected item is unmarked before editing, so the mark found afterwards must come from
    // ENTER.
    p.forms.ItemMark[w.visits.back()] = false;
    EXPECT_EQ(Edit(p), 10);
    EXPECT_EQ(p.forms.CurrentItem, w.visits.back());
    for (int i = 1; i <= w.n; ++i) EXPECT_EQ(p.forms.ItemMark[i], i == w.visits.back()) << i;
  });
  auto snaps = h->Snapshots();
  // Stops here when too few snapshots exist, because the loop below indexes one for each visit.
  ASSERT_GE(snaps.size(), w.visits.size());
  for (size_t k = 0; k < w.visits.size(); ++k)
    EXPECT_EQ(Highlighted(snaps[k], grid), std::vector<int>{w.visits[k]}) << w.name << " key " << k;
}

// DOWN runs through the left column, then the right, then back to the start: with eight items 7
// leads to 2 and 8 to 1. With seven, UP from 1 gives 6, the foot of the right column, and RIGHT
// from 7 stays because no item 8 exists. In a single column RIGHT and LEFT do nothing.
INSTANTIATE_TEST_SUITE_P(
    Walks, FormsOptionGrid,
    ::testing::Values(
        GridWalk{"eightDown", 8, true, Repeat("<DOWN>", 8), {1, 3, 5, 7, 2, 4, 6, 8, 1}},
        GridWalk{"eightUp", 8, true, Repeat("<UP>", 8), {1, 8, 6, 4, 2, 7, 5, 3, 1}},
        GridWalk{"sevenDown", 7, true, Repeat("<DOWN>", 7), {1, 3, 5, 7, 2, 4, 6, 1}},
        GridWalk{"sevenSideways", 7, true, "<UP><LEFT><DOWN><RIGHT><LEFT><UP><RIGHT>", {1, 6, 5, 7, 7, 7, 5, 6}},
        GridWalk{"oneColumn", 3, false, "<DOWN><DOWN><DOWN><UP><RIGHT><LEFT>", {1, 2, 3, 1, 3, 3, 3}}),
    testfiles::CaseName<GridWalk>);

TEST_F(FormsEditor, TheGridNeverMovesOntoAnItemThatIsNotAnOption) {
  // A grid count that takes in a data field: the highlight stays, the field never gets keys.
  Use({{1, {{'&', 10, 10, 6, 1}, {'c', 10, 40, 6, 1}}, {}, 2}});
  // RIGHT and DOWN would both lead to item 2, the data field. The x shows that the field did not
  // get the focus unnoticed, as its cells stay blank.
  Keys("<RIGHT><DOWN>x<ENTER>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 1);
    PaintForm(fc);
    EXPECT_EQ(Edit(p), 10);
    EXPECT_EQ(p.forms.CurrentItem, 1);
    EXPECT_TRUE(p.forms.ItemMark[1]);
    EXPECT_EQ(ScreenText(p, 10, 40, 6), "      ");
  });
}

}  // namespace
}  // namespace cv::test
