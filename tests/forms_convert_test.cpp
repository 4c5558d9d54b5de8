// Field value conversion and validation: numbers, logicals and texts as the user leaves a field.
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

// Checks what becomes of typed text when a field is left, at two levels. The first tests call the
// converters and text helpers directly on a string, the number converters with rows of this
// struct. The FormsValidate tests go through ValidateField on a screen: Show loads the form,
// PaintForm puts the stored values into the cells, and Leave types over one field and validates
// it. Most then compare both the stored value and the cells, since a refusal must leave the one
// alone and keep the other as typed.
struct ConvertCase {
  const char* text;
  int width, decimals;
  bool error;
  const char* result;  // the rewritten text when there is no error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConvertCase.
void PrintTo(const ConvertCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" in " << c.width << '.' << c.decimals;
}

class FormsConvertInteger : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(FormsConvertInteger, ParsesAndRightJustifies) {
  const ConvertCase& c = GetParam();
  ShortString<80> text(c.text);
  bool error = false;
  ConvertInteger(text, c.width, error);
  EXPECT_EQ(error, c.error) << '"' << c.text << '"';
  // A refused text has no defined rewriting here: its rows carry "" as a filler that is not
  // compared.
  if (!c.error) {
    EXPECT_EQ(text.view(), c.result) << '"' << c.text << '"';
  }
}

// Accepted values run from 0 to 32767, in decimal or in hexadecimal after "$", so "$FFFF" is
// refused although it fits the width. Blanks around the number are ignored and an all-blank text
// counts as 0, but a blank between digits, as in "4 2", or a sign alone is an error.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormsConvertInteger,
    ::testing::Values(ConvertCase{"  +42", 5, 0, false, "   42"}, ConvertCase{"-3   ", 5, 0, true, ""},
                      ConvertCase{"4 2  ", 5, 0, true, ""}, ConvertCase{"$1F  ", 5, 0, false, "   31"},
                      ConvertCase{"$1f  ", 5, 0, false, "   31"}, ConvertCase{"     ", 5, 0, false, "    0"},
                      ConvertCase{"32767", 5, 0, false, "32767"}, ConvertCase{"32768", 5, 0, true, ""},
                      ConvertCase{"$FFFF", 5, 0, true, ""}, ConvertCase{"00007", 5, 0, false, "    7"},
                      ConvertCase{"12 ", 2, 0, false, "12"}, ConvertCase{"1.5  ", 5, 0, true, ""},
                      ConvertCase{"abc  ", 5, 0, true, ""}, ConvertCase{"+    ", 5, 0, true, ""}));

class FormsConvertReal : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(FormsConvertReal, ParsesBoundsAndFormats) {
  const ConvertCase& c = GetParam();
  ShortString<80> text(c.text);
  bool error = false;
  ConvertReal(text, c.width, c.decimals, error);
  EXPECT_EQ(error, c.error) << '"' << c.text << '"';
  if (!c.error) {
    EXPECT_EQ(text.view(), c.result) << '"' << c.text << '"';
  }
}

// With decimals, the width less the decimals and the point bounds the whole part: 6 wide with 2
// decimals leaves 3 digits, so 999.99 passes and 1000 fails. Decimals round (0.125 gives 0.13),
// but a field with none cuts the fraction: 2.7 gives 2, and -0.4 becomes 0 and is accepted where
// -1 is refused. At width 10 the limit is the 32-bit one, so 3000000000 fails though its digits
// fit.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormsConvertReal,
    ::testing::Values(ConvertCase{"999.99", 6, 2, false, "999.99"}, ConvertCase{"1000  ", 6, 2, true, ""},
                      ConvertCase{"5     ", 6, 2, false, "  5.00"}, ConvertCase{"      ", 6, 2, false, "  0.00"},
                      ConvertCase{"0.125 ", 6, 2, false, "  0.13"}, ConvertCase{" 1.5e1", 6, 2, false, " 15.00"},
                      ConvertCase{"-1    ", 6, 2, true, ""}, ConvertCase{"1,5   ", 6, 2, true, ""},
                      ConvertCase{"2.7 ", 4, 0, false, "   2"}, ConvertCase{"9999", 4, 0, false, "9999"},
                      ConvertCase{"1E4 ", 4, 0, true, ""}, ConvertCase{"-0.4", 4, 0, false, "   0"},
                      ConvertCase{"2147483647", 10, 0, false, "2147483647"}, ConvertCase{"3000000000", 10, 0, true, ""},
                      ConvertCase{"9.99", 4, 3, true, ""}, ConvertCase{"0.99", 4, 3, false, "0.990"}));

TEST(FormsText, TrimRightCutsToTheWidthThenDropsTrailingBlanks) {
  ShortString<80> a("ab  ");
  TrimRight(a, 4);
  EXPECT_EQ(a.view(), "ab");
  ShortString<80> b("abcd");
  TrimRight(b, 2);
  EXPECT_EQ(b.view(), "ab");
  ShortString<80> c("    ");
  TrimRight(c, 4);
  EXPECT_EQ(c.length(), 0);
}

TEST(FormsText, UpperCaseTextChangesOnlyAsciiLetters) {
  // "{" follows "z" in ASCII, so it catches a letter range that is one too long; the bytes above
  // 127 must pass through unchanged.
  ShortString<80> t("abz\x87\x82{1AZ");
  UpperCaseText(t, t.length());
  EXPECT_EQ(t.view(), "ABZ\x87\x82{1AZ");
  ShortString<80> part("abcd");
  UpperCaseText(part, 2);
  EXPECT_EQ(part.view(), "ABcd");
}

TEST(FormsText, RightJustifySqueezesOutBlanks) {
  struct Case {
    const char* text;
    int width;
    const char* result;
  };
  // The text is cut to the width before its blanks are removed: " a b c d" at 5 becomes " a b ",
  // then "ab", then "   ab", so c and d are lost.
  for (const Case& c : {Case{"1 2  ", 5, "   12"}, Case{"abc", 5, "  abc"}, Case{"   ab", 5, "   ab"},
                        Case{" a b c d", 5, "   ab"}, Case{"     ", 5, "     "}, Case{"12.50   ", 8, "   12.50"}}) {
    ShortString<80> t(c.text);
    RightJustify(t, c.width);
    EXPECT_EQ(t.view(), c.result) << '"' << c.text << '"';
  }
}

// ValidateField on a screen with one field of each kind.
class FormsValidate : public FormsTest {
 protected:
  void SetUp() override {
    // Each field gives its kind, row, column, width and the index of its value among those of its
    // kind, and the real its decimals. Items are numbered 1 to 4 in this order, so item 4 is the
    // text stored in TextValue[2].
    Use({{0, {{'i', 5, 10, 5, 1}, {'r', 6, 10, 8, 1, 2}, {'l', 7, 10, 3, 1}, {'c', 8, 10, 6, 2}}, {}}});
  }
  // Shows the tables, takes the field's snapshot, types `typed` over it and validates.
  static bool Leave(Program& p, int item, const std::string& typed) {
    FormsContext fc(p.forms, p.platform);
    FormsState& f = p.forms;
    f.CurrentItem = static_cast<uint8_t>(item);
    ShortString<80> snapshot;
    // The snapshot must be read before anything is typed, because ValidateField compares the cells
    // with it to tell whether the field changed.
    ReadCells(fc.screen, f.ItemRow[item], f.ItemCol[item], snapshot, f.ItemWidth[item]);
    if (!typed.empty()) WriteText(fc.screen, f.ItemRow[item], f.ItemCol[item], typed, 0x6E, f.ItemWidth[item]);
    bool valid = false;
    ValidateField(fc, snapshot, valid);
    return valid;
  }
  // Does not paint, so a test can set stored values between this call and PaintForm; painting
  // first would leave the old values in the cells and in the snapshot.
  static void Show(Program& p) {
    FormsContext fc(p.forms, p.platform);
    StartForm(p, 0);
    LoadScreen(fc);
    p.forms.FirstItem = 1;
    p.forms.LastItem = 4;
  }
};

// ConvertInteger alone turns blanks into "    0", yet here the cells must stay blank while 0 is
// stored.
TEST_F(FormsValidate, BlankIntegerFieldStoresZeroAndStaysBlank) {
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    PaintForm(fc);
    EXPECT_TRUE(Leave(p, 1, ""));
    EXPECT_EQ(p.forms.IntValue[1], 0);
    EXPECT_EQ(ScreenText(p, 5, 10, 5), "     ");
  });
}

TEST_F(FormsValidate, IntegerIsStoredAndRewritten) {
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    PaintForm(fc);
    EXPECT_TRUE(Leave(p, 1, "  +42"));
    EXPECT_EQ(p.forms.IntValue[1], 42);
    EXPECT_EQ(ScreenText(p, 5, 10, 5), "   42");
    EXPECT_TRUE(AttrsAre(p, 5, 10, 5, 0x6E));
  });
}

TEST_F(FormsValidate, RefusedIntegersChangeNothing) {
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    // A value other than 0 shows that a refusal keeps what was stored instead of clearing it.
    p.forms.IntValue[1] = 9;
    PaintForm(fc);
    for (const char* typed : {"-3", "4 2", "32768", "x"}) {
      EXPECT_FALSE(Leave(p, 1, typed)) << typed;
      EXPECT_EQ(p.forms.IntValue[1], 9) << typed;
      EXPECT_EQ(ScreenText(p, 5, 10, 5), Pad(typed, 5)) << typed;
    }
  });
}

TEST_F(FormsValidate, UnchangedRealKeepsItsStoredValueExactly) {
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    // More digits than the field's two decimals show, so storing the displayed 3.14 back would be
    // noticed.
    const Real48 pi = Real48::FromValue(3.14159L);
    p.forms.RealValue[1] = pi;
    PaintForm(fc);
    EXPECT_EQ(ScreenText(p, 6, 10, 8), "    3.14");
    EXPECT_TRUE(Leave(p, 2, ""));
    EXPECT_EQ(p.forms.RealValue[1], pi);
    // After a change only the value as displayed, rounded to the field's decimals, is stored.
    EXPECT_TRUE(Leave(p, 2, "3.14159"));
    EXPECT_EQ(p.forms.RealValue[1], Real48::FromValue(3.14L));
    EXPECT_EQ(ScreenText(p, 6, 10, 8), "    3.14");
    EXPECT_TRUE(Leave(p, 2, "5"));
    EXPECT_EQ(p.forms.RealValue[1], Real48::FromValue(5));
    EXPECT_EQ(ScreenText(p, 6, 10, 8), "    5.00");
    // Width 8 with 2 decimals leaves 5 digits before the point, so 100000 is the first whole
    // number refused.
    EXPECT_FALSE(Leave(p, 2, "100000"));
    EXPECT_EQ(p.forms.RealValue[1], Real48::FromValue(5));
  });
}

TEST_F(FormsValidate, LogicalField) {
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    p.forms.LogicalValue[1] = false;
    PaintForm(fc);
    EXPECT_TRUE(Leave(p, 3, "t"));
    EXPECT_TRUE(p.forms.LogicalValue[1]);
    EXPECT_EQ(ScreenText(p, 7, 10, 3), "T  ");
    // A blank stores false and the field stays blank until the next paint shows "F".
    EXPECT_TRUE(Leave(p, 3, "   "));
    EXPECT_FALSE(p.forms.LogicalValue[1]);
    EXPECT_EQ(ScreenText(p, 7, 10, 3), "   ");
    PaintForm(fc);
    EXPECT_EQ(ScreenText(p, 7, 10, 3), "F  ");
    // Sets true again so that the refused "x" can be seen to leave the value alone.
    EXPECT_TRUE(Leave(p, 3, "T"));
    EXPECT_FALSE(Leave(p, 3, "x"));
    EXPECT_TRUE(p.forms.LogicalValue[1]);
    EXPECT_EQ(ScreenText(p, 7, 10, 3), "x  ");
    EXPECT_TRUE(Leave(p, 3, "f"));
    EXPECT_FALSE(p.forms.LogicalValue[1]);
  });
}

TEST_F(FormsValidate, TextIsUpperCasedKeepingCedilla) {
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    PaintForm(fc);
    EXPECT_TRUE(Leave(p, 4, "ab\x87z"));
    // The stored text is filled with blanks to the field's width of 6, and the cedilla, byte 0x87,
    // is not changed.
    EXPECT_EQ(p.forms.TextValue[2].view(), "AB\x87Z  ");
    EXPECT_EQ(ScreenText(p, 8, 10, 6), "AB\x87Z  ");
  });
}

TEST_F(FormsValidate, TextTypedBackToItsOldContentIsNotStoredAgain) {
  Run([](Program& p) {
    FormsContext fc(p.forms, p.platform);
    Show(p);
    p.forms.TextValue[2] = "old";
    PaintForm(fc);
    // Changed after painting, so the cells and the snapshot still say "old" and a needless store
    // would overwrite this text. What counts is the content of the cells, not whether something
    // was typed; the skipped field is not upper-cased either.
    p.forms.TextValue[2] = "changed elsewhere";
    EXPECT_TRUE(Leave(p, 4, "old"));
    EXPECT_EQ(p.forms.TextValue[2].view(), "changed elsewhere");
    EXPECT_EQ(ScreenText(p, 8, 10, 6), "old   ");
  });
}

}  // namespace
}  // namespace cv::test
