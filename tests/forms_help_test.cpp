// Help windows: field help with paging, the general window, the no-help message and the refusal
// of a help directory that breaks its limits.
#include "support/case_name.h"
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

using testfiles::PrintTo;

// Opens help windows from a form and checks their frames, page indicators, closing keys and the
// restored screen. SetUp writes a form and a help file, Show gives both items the same help window
// and paints, and Edit sends the queued keys through the editor. Snapshots taken before, during
// and after a window are compared. The last part patches bytes of the help file's directory and
// expects the program to stop with an error that names the window.
const std::string H = "\xC4";
std::string Line(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += H;
  return s;
}

// Window 1 (rows 5-7, columns 20-40) pages to 2 with PgDn and to 3 with PgUp; window 2 has its
// own rectangle; window 4 is 7 columns wide.
std::vector<HelpSpec> HelpWindows() {
  // The fields are number, top, left, bottom, right, next window, previous window and text, with 0
  // for no page that way. The rectangle is the text area; the frame lies one cell outside it, so
  // window 1 is drawn in rows 4 to 8 and columns 19 to 41.
  return {
      {1, 5, 20, 7, 40, 2, 3, Pad("Linha um", 21) + Pad("Linha dois", 21) + Pad("Linha tres", 21)},
      {2, 10, 10, 11, 12, 0, 1, "Segunda pagina"},
      {3, 12, 30, 12, 45, 1, 0, "Terceira"},
      {4, 5, 20, 6, 26, 1, 0, "Estreita"},
  };
}

class FormsHelp : public FormsTest {
 protected:
  void SetUp() override {
    // Row 5 is filled with dots so that the checks can see where the frame ends and whether the
    // cells under it come back.
    Use({{0, {{'c', 6, 10, 6, 1}, {'$', 15, 10, 4, 1}}, {{1, "Tela"}, {5, std::string(80, '.')}}}}, HelpWindows());
  }
  static void Show(Program& p, int help) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    // Help numbers go by item, and both items get the same one, so a test can open the window from
    // the text field or from the selection item.
    p.forms.ItemHelp[1] = static_cast<uint8_t>(help);
    p.forms.ItemHelp[2] = static_cast<uint8_t>(help);
    p.forms.StatusMessage = 6;
    p.forms.StatusDirty = true;
    PaintForm(fc);
  }
  static uint8_t Edit(Program& p) {
    FormsContext fc(p.forms, p.platform);
    uint8_t key = 0;
    EditForm(fc, key, false);
    return key;
  }
  // Row `row`, columns 19-41 of a snapshot: the frame of window 1's rectangle.
  static std::string FrameRow(const Snapshot& s, int row) { return s.RowCp437(row).substr(18, 23); }
  // Compares characters and colours but not the cursor, which the tests check apart because it
  // does not always return to its former state.
  static void ExpectSameScreen(const Snapshot& a, const Snapshot& b) {
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(a.RowCp437(row), b.RowCp437(row)) << row;
      EXPECT_EQ(a.attributes[static_cast<size_t>(row - 1)], b.attributes[static_cast<size_t>(row - 1)]) << row;
    }
  }
};

TEST_F(FormsHelp, PagingShowsPagesInTheFirstRectangleWithTheirIndicators) {
  // The pages shown are 1, 3, 3, 1, 2, 2: the second PgUp and the last PgDn find no page. The
  // first ESC closes the window and the second ends the form.
  Keys("<F1><PGUP><PGUP><PGDN><PGDN><PGDN><ESC><ESC>");
  Run([](Program& p) {
    Show(p, 1);
    EXPECT_EQ(Edit(p), 27);
    EXPECT_EQ(p.forms.AllowedKeyCount, 3);  // an empty caller's list is not put back
  });
  auto s = h->Snapshots();
  // Eight keys give nine snapshots, one more than the keys, and snapshot n shows the result of the
  // first n keys.
  ASSERT_EQ(s.size(), 9u);
  // Opened: page 1 in its frame, " PgDn " although window 1 also has a previous page.
  EXPECT_EQ(FrameRow(s[1], 4), "\xDA" + Line(21) + "\xBF");
  EXPECT_EQ(FrameRow(s[1], 5),
            "\xB3"
            "Linha um             "
            "\xB3");
  EXPECT_EQ(FrameRow(s[1], 7),
            "\xB3"
            "Linha tres           "
            "\xB3");
  // The indicator ends one cell before the corner: 14 line cells, 6 for the text and 1 more make
  // the 21 of the text area.
  EXPECT_EQ(FrameRow(s[1], 8), "\xC0" + Line(14) + " PgDn " + H + "\xD9");
  for (int row = 4; row <= 8; ++row)
    for (int col = 19; col <= 41; ++col) EXPECT_EQ(s[1].Attribute(row, col), 0x70) << row << "," << col;
  EXPECT_EQ(s[1].RowCp437(5).substr(17, 1), ".");
  EXPECT_EQ(s[1].RowCp437(5).substr(41, 1), ".");
  EXPECT_FALSE(s[1].cursorOn);
  // PgUp to window 3, which only has a next page.
  EXPECT_EQ(FrameRow(s[2], 5),
            "\xB3"
            "Terceira             "
            "\xB3");
  EXPECT_EQ(FrameRow(s[2], 8), "\xC0" + Line(14) + " PgDn " + H + "\xD9");
  // PgUp on a page without a previous one changes nothing.
  EXPECT_EQ(s[3].rows, s[2].rows);
  // Back on window 1: both indicators.
  EXPECT_EQ(FrameRow(s[4], 8), "\xC0" + Line(8) + " PgDn, PgUp " + H + "\xD9");
  // Window 2 in window 1's rectangle, with only a previous page.
  EXPECT_EQ(FrameRow(s[5], 5),
            "\xB3"
            "Segunda pagina       "
            "\xB3");
  EXPECT_EQ(FrameRow(s[5], 6), "\xB3" + Pad("", 21) + "\xB3");
  EXPECT_EQ(FrameRow(s[5], 8), "\xC0" + Line(14) + " PgUp " + H + "\xD9");
  // Window 2's own rectangle begins at row 10, column 10. These cells lie in and beside it and
  // stay blank, as its page is drawn in the rectangle of the window opened first.
  EXPECT_EQ(s[5].RowCp437(10).substr(8, 6), "      ");
  EXPECT_EQ(s[6].rows, s[5].rows);
  // ESC closes: the screen is back as it was and the cursor shows.
  ExpectSameScreen(s[7], s[0]);
  EXPECT_TRUE(s[7].cursorOn);
}

TEST_F(FormsHelp, ANarrowWindowGetsNoIndicator) {
  Keys("<F1><ESC><ESC>");
  Run([](Program& p) {
    Show(p, 4);
    EXPECT_EQ(Edit(p), 27);
  });
  auto s = h->Snapshots();
  ASSERT_GE(s.size(), 3u);
  // The page has a next one, but right minus left is 6 here and no indicator is drawn. The text
  // wraps after seven characters, so the last letter falls on the second row.
  EXPECT_EQ(s[1].RowCp437(7).substr(18, 9), "\xC0" + Line(7) + "\xD9");
  EXPECT_EQ(s[1].RowCp437(5).substr(18, 9),
            "\xB3"
            "Estreit"
            "\xB3");
  EXPECT_EQ(s[1].RowCp437(6).substr(18, 9),
            "\xB3"
            "a      "
            "\xB3");
}

TEST_F(FormsHelp, BothIndicatorsNeedAWindowWiderThanTwelve) {
  // Window 5 spans 10 columns (right - left): room for " PgDn " alone, not for " PgDn, PgUp ".
  std::vector<HelpSpec> windows = HelpWindows();
  // Window 5 has only a next page and window 6 has both. The longer indicator does not fit window
  // 6, and it gets a plain frame rather than a shortened one.
  windows.push_back({5, 5, 20, 6, 30, 6, 0, "Quinta"});
  windows.push_back({6, 5, 20, 6, 30, 5, 5, "Sexta"});
  h->WriteFile("CURVADOR.HLP", HelpFileBytes(windows));
  Keys("<F1><PGDN><ESC><ESC>");
  Run([](Program& p) {
    Show(p, 5);
    EXPECT_EQ(Edit(p), 27);
  });
  auto s = h->Snapshots();
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(s[1].RowCp437(7).substr(18, 13), "\xC0" + Line(4) + " PgDn " + H + "\xD9");
  EXPECT_EQ(s[2].RowCp437(5).substr(18, 13),
            "\xB3"
            "Sexta      "
            "\xB3");
  EXPECT_EQ(s[2].RowCp437(7).substr(18, 13), "\xC0" + Line(11) + "\xD9");
}

TEST_F(FormsHelp, HelpFromASelectionItemLeavesTheCursorShown) {
  Keys("<F1><ESC><ESC>");
  Run([](Program& p) {
    Show(p, 3);
    p.forms.CurrentItem = 2;
    EXPECT_EQ(Edit(p), 27);
  });
  auto s = h->Snapshots();
  ASSERT_GE(s.size(), 3u);
  EXPECT_FALSE(s[0].cursorOn);
  // The cursor was hidden on the selection item and is on after field help closes. The general
  // window, tested further down, leaves it hidden instead.
  EXPECT_TRUE(s[2].cursorOn);
}

TEST_F(FormsHelp, HelpKeepsTheCallersKeyList) {
  Keys("<F1><ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p, 3);
    // FieldHelp is called directly here, so the current item that selects the window is set by
    // hand.
    p.forms.CurrentItem = 1;
    p.forms.AllowedKeyCount = 2;
    p.forms.AllowedKeys[1] = keys::ESC;
    // The second entry is checked after the call because the window sets up a key list of its own
    // in the same array.
    p.forms.AllowedKeys[2] = keys::F3;
    FieldHelp(fc);
    EXPECT_EQ(p.forms.AllowedKeyCount, 2);
    EXPECT_EQ(p.forms.AllowedKeys[2], keys::F3);
  });
}

TEST_F(FormsHelp, F2ShowsTheGeneralWindowWithoutPaging) {
  // ENTER closes the window and is not passed on, since the form stays open until ESC. The x typed
  // before is still in the field afterwards.
  Keys("x<F2><PGDN><ENTER><ESC>");
  Run([](Program& p) {
    Show(p, 0);
    p.forms.GeneralHelpWindow = 3;
    EXPECT_EQ(Edit(p), 27);
    EXPECT_EQ(p.forms.AllowedKeyCount, 0);
    EXPECT_EQ(ScreenText(p, 6, 10, 6), "x     ");
  });
  auto s = h->Snapshots();
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[2].RowCp437(11).substr(28, 18), "\xDA" + Line(16) + "\xBF");
  EXPECT_EQ(s[2].RowCp437(12).substr(28, 18),
            "\xB3"
            "Terceira        "
            "\xB3");
  // Window 3 has a next page, yet its lower frame is a plain line, as the general window does not
  // page.
  EXPECT_EQ(s[2].RowCp437(13).substr(28, 18), "\xC0" + Line(16) + "\xD9");
  EXPECT_FALSE(s[2].cursorOn);
  EXPECT_EQ(s[3].rows, s[2].rows);  // PgDn is not one of its keys
  ExpectSameScreen(s[4], s[1]);
  EXPECT_TRUE(s[4].cursorOn);
}

TEST_F(FormsHelp, F2FromASelectionItemKeepsTheCursorHidden) {
  Keys("<F2><ESC><ESC>");
  Run([](Program& p) {
    Show(p, 0);
    p.forms.GeneralHelpWindow = 3;
    p.forms.CurrentItem = 2;
    EXPECT_EQ(Edit(p), 27);
  });
  auto s = h->Snapshots();
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(s[1].RowCp437(12).substr(28, 18),
            "\xB3"
            "Terceira        "
            "\xB3");
  EXPECT_FALSE(s[1].cursorOn);
  ExpectSameScreen(s[2], s[0]);
  EXPECT_FALSE(s[2].cursorOn);
}

TEST_F(FormsHelp, F2WithoutAGeneralWindowDoesNothing) {
  Keys("<F2><ESC>");
  Run([](Program& p) {
    Show(p, 0);
    EXPECT_EQ(Edit(p), 27);
  });
  auto s = h->Snapshots();
  ASSERT_GE(s.size(), 2u);
  ExpectSameScreen(s[1], s[0]);
}

TEST_F(FormsHelp, ShowHelpWindowBeepsWhenAskedAndReturnsTheClosingKey) {
  // The a is not one of the window's keys: it neither closes the window nor adds a beep to the one
  // asked for at opening.
  Keys("a<ESC>");
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p, 0);
    uint8_t key = 0;
    ShowHelpWindow(fc, 3, key, true);
    EXPECT_EQ(key, 27);
    EXPECT_EQ(p.forms.AllowedKeyCount, 0);
  });
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(FormsHelp, PutWindowWithAnAttributeKeepsOnlyTheCharacters) {
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p, 0);
    WriteText(fc.screen, 3, 5, "ab", 0x4E, 2);
    WindowBuffer saved{};
    SaveWindow(fc.screen, 3, 5, 3, 6, saved);
    EXPECT_EQ(saved[0], 'a');
    EXPECT_EQ(saved[1], 'b');
    // The buffer keeps characters from index 0 and their colours from index 1000, which limits a
    // window to 1000 cells.
    EXPECT_EQ(saved[1000], 0x4E);
    FillCells(fc.screen, 3, 5, 'z', 0x07, 2);
    PutWindow(fc.screen, 3, 5, 3, 6, saved, 0x70);
    EXPECT_EQ(ScreenText(p, 3, 5, 2), "ab");
    EXPECT_TRUE(AttrsAre(p, 3, 5, 2, 0x70));
    // Attribute 0 means that the saved colours are used; another value replaces them, as the 0x70
    // above does.
    PutWindow(fc.screen, 3, 5, 3, 6, saved, 0);
    EXPECT_TRUE(AttrsAre(p, 3, 5, 2, 0x4E));
    // 13 rows of 80 columns are 1040 cells, above the limit, and the call must stop with range
    // error 201.
    auto big = RunErrorOf([&] { SaveWindow(fc.screen, 1, 1, 13, 80, saved); });
    ASSERT_TRUE(big);
    EXPECT_EQ(big->code, 201);
  });
}

// A help directory entry of window 1 patched, and what the refusal names.
struct BadHelpCase {
  const char* name;
  // The directory holds one array per property, with 50 windows each. Window 1's page record is
  // the two bytes at 0 and 1, low byte first, its next window is at 100, top at 200, left at 250,
  // bottom at 300, right at 350 and record count at 400.
  std::vector<std::pair<size_t, uint8_t>> patches;  // byte offset in the file, new value
  int code;
  const char* detail;
};

class FormsBadHelp : public FormsHelp, public ::testing::WithParamInterface<BadHelpCase> {};

TEST_P(FormsBadHelp, IsRefusedNamingTheWindow) {
  const BadHelpCase& c = GetParam();
  std::string help = HelpFileBytes(HelpWindows());
  // Bytes are replaced in place, so the file keeps its length and the rest of its directory.
  for (auto [offset, value] : c.patches) help[offset] = static_cast<char>(value);
  h->WriteFile("CURVADOR.HLP", help);
  // PgDn is there for the cases that damage the page after window 1: window 2 is reached only
  // through it.
  Keys("<F1><PGDN><ESC>");
  std::optional<StopInfo> stop;
  Run([&](Program& p) {
    Show(p, 1);
    stop = RunErrorOf([&] { Edit(p); });
  });
  // Must stop the test when no error came, because the lines below read the optional.
  ASSERT_TRUE(stop) << c.name;
  EXPECT_EQ(stop->code, c.code) << c.name;
  EXPECT_NE(stop->detail.find(c.detail), std::string::npos) << stop->detail;
}

// Window 1's page is record 29, so a high byte of 1 gives 256 + 29 = 285 and 0x80 gives -32739.
// Rows 2 to 24 by columns 2 to 50 are 23 x 49 = 1127 cells; with column 44 the text area is 989
// and passes, but the frame makes it 25 x 45 = 1125. Code 100 is a read past the end of the file,
// 201 a value outside its range.
INSTANTIATE_TEST_SUITE_P(
    Limits, FormsBadHelp,
    ::testing::Values(
        BadHelpCase{"noRecords", {{400, 0}}, 201, "help window 1 in CURVADOR.HLP: 0 page records"},
        BadHelpCase{"tooManyRecords", {{400, 26}}, 201, "help window 1 in CURVADOR.HLP: 26 page records"},
        BadHelpCase{"frameAboveTheScreen", {{200, 1}}, 201, "help window 1 in CURVADOR.HLP: text area rows 1..7"},
        BadHelpCase{"frameRightOfTheScreen",
                    {{350, 80}},
                    201,
                    "help window 1 in CURVADOR.HLP: text area rows 5..7 columns 20..80"},
        BadHelpCase{"bottomAboveTop", {{300, 4}}, 201, "help window 1 in CURVADOR.HLP: text area rows 5..4"},
        BadHelpCase{"moreThan1000Cells", {{200, 2}, {250, 2}, {300, 24}, {350, 50}}, 201, "more than 1000 cells"},
        BadHelpCase{"frameOver1000Cells",
                    {{200, 2}, {250, 2}, {300, 24}, {350, 44}},
                    201,
                    "rows 2..24 columns 2..44 holds more than 1000 cells"},
        BadHelpCase{"pagePastTheEnd", {{1, 1}}, 100, "help window 1 in CURVADOR.HLP: page records 285..285"},
        BadHelpCase{"negativePage", {{1, 0x80}}, 201, "help window 1 in CURVADOR.HLP: page records -32739"},
        BadHelpCase{"nextWindowOutOfRange", {{100, 60}}, 201, "help window 60"},
        BadHelpCase{"nextPagePastTheEnd", {{2, 200}}, 100, "help window 2 in CURVADOR.HLP: page records 200..200"}),
    testfiles::CaseName<BadHelpCase>);

TEST_F(FormsHelp, AWindowNumberOutsideTheDirectoryIsRefused) {
  std::optional<StopInfo> stop;
  Keys("<F1>");
  Run([&](Program& p) {
    // The directory ends at window 50, so 51 is the first number past it.
    Show(p, 51);
    stop = RunErrorOf([&] { Edit(p); });
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 201);
  EXPECT_NE(stop->detail.find("help window 51"), std::string::npos) << stop->detail;
}

}  // namespace
}  // namespace cv::test
