// Text files: lines, the reading rules for numbers, code 26, error numbers with their lines.
#include <gtest/gtest.h>

#include <vector>

#include "platform/files/files.h"
#include "support/expect_error.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

using test::RunErrorOf;
using test::WriteBytes;

// Writes short texts to a file and reads them back through a TextFile, checking values, line
// numbers and error codes. The number and line calls share one reading position, so each result
// depends on where the call before it stopped. Bad number text gives 106, an integer outside 16
// bits 201, an integer read past the end 100, and a file that isn't open 103. ReadSingle differs
// at the end: it gives 0 without an error.
class PlatformTextFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScopedChdir here{dir.path()};
  TextFile f;
  void OpenWith(const std::string& text) {
    WriteBytes("T.TXT", text);
    f.Open("t.txt");
  }
};

TEST_F(PlatformTextFile, IntegersSkipBlanksTabsAndLineEnds) {
  OpenWith("  12\t-7\r\n\r\n\t 3 +4 $1F\n32767 -32768");
  std::vector<int> got;
  for (int i = 0; i < 7; ++i) got.push_back(f.ReadInteger());
  // $1F is hexadecimal, 16 + 15 = 31, and a plus sign is allowed. The last two values are the
  // limits of the 16-bit range.
  EXPECT_EQ(got, (std::vector<int>{12, -7, 3, 4, 31, 32767, -32768}));
  EXPECT_TRUE(f.Eof());
}

TEST_F(PlatformTextFile, BadIntegerIsError106NamingFileAndLine) {
  OpenWith("1\r\n2\r\n  x7 3\r\n");
  f.ReadInteger();
  f.ReadInteger();
  auto stop = RunErrorOf([&] { f.ReadInteger(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 106);
  EXPECT_NE(stop->detail.find("t.txt"), std::string::npos) << stop->detail;
  EXPECT_NE(stop->detail.find("line 3"), std::string::npos) << stop->detail;
}

TEST_F(PlatformTextFile, IntegerOutside16BitsIsRangeError) {
  // These cover values just outside 16 bits and some too large for 32 bits. Cutting off high bits
  // would hide the error: the low 16 bits of -2147483649 read as -1, which is in range.
  for (const char* text : {"32768", "-32769", "100000", "99999999999", "-2147483649", "$FFFFFFFFF"}) {
    OpenWith(text);
    auto stop = RunErrorOf([&] { f.ReadInteger(); });
    ASSERT_TRUE(stop) << text;
    EXPECT_EQ(stop->code, 201) << text;
  }
}

TEST_F(PlatformTextFile, NumbersWithTextAttachedAreBad) {
  // The text up to the next separator must be a number as a whole; "12a" is not read as 12 with
  // the rest left over.
  for (const char* text : {"12a", "1.5", "--3", "$", "1,2"}) {
    OpenWith(text);
    auto stop = RunErrorOf([&] { f.ReadInteger(); });
    ASSERT_TRUE(stop) << text;
    EXPECT_EQ(stop->code, 106) << text;
  }
  for (const char* text : {"1.2.3", "e5", "1,5", "abc"}) {
    OpenWith(text);
    auto stop = RunErrorOf([&] { f.ReadSingle(); });
    ASSERT_TRUE(stop) << text;
    EXPECT_EQ(stop->code, 106) << text;
  }
}

TEST_F(PlatformTextFile, RealsInTheUsualNotation) {
  OpenWith("1.5 -2E3\t7\r\n  0.25e-1");
  EXPECT_FLOAT_EQ(f.ReadSingle(), 1.5);
  EXPECT_FLOAT_EQ(f.ReadSingle(), -2000.0);
  EXPECT_FLOAT_EQ(f.ReadSingle(), 7.0);
  EXPECT_FLOAT_EQ(f.ReadSingle(), 0.025f);
  EXPECT_EQ(f.LineNumber(), 2);
}

TEST_F(PlatformTextFile, NoIntegerLeftIsReadPastTheEnd) {
  // A settings file of three lines: the fourth line's numbers are missing.
  OpenWith("Cores\r\n1 2 3 4 5\r\nFundo\r\n");
  f.SkipLine();
  for (int i = 0; i < 5; ++i) f.ReadInteger();
  // After the fifth value the position is still on its line, so this skip takes just the line end
  // and the next one takes "Fundo".
  f.SkipLine();
  f.SkipLine();
  auto stop = RunErrorOf([&] { f.ReadInteger(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 100);
}

TEST_F(PlatformTextFile, SkipAfterTheLastValueDropsTheRestOfItsLine) {
  // Five colours spread over two lines: the skip drops the rest of the fifth value's line, so the
  // comment line is the one after it.
  OpenWith("Cores\r\n1 2 3\r\n4 5 sobra\r\nFundo\r\n7 15\r\n");
  f.SkipLine();
  std::vector<int> colours;
  for (int i = 0; i < 5; ++i) colours.push_back(f.ReadInteger());
  // The fifth value is the 5 on the third line, so this drops " sobra" and the line end.
  f.SkipLine();
  EXPECT_EQ(f.ReadLine(), "Fundo");
  EXPECT_EQ(f.ReadInteger(), 7);
  EXPECT_EQ(f.ReadInteger(), 15);
  EXPECT_EQ(colours, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(PlatformTextFile, RealAtTheEndIsZeroAndTheLastLineBreakMakesOneEmptyRow) {
  // Reading rows until the end: a final line break lets one more read meet the end and give 0.
  struct Case {
    std::string text;
    std::vector<double> values;
  };
  // After 2.5 the final CR LF is still unread, so Eof is false and one more read gives 0.0;
  // without it the loop ends at two values. The literal is split after \x1A because a hex escape
  // would take the following 9 as another digit.
  for (const Case& c : {Case{"1.5\r\n2.5\r\n", {1.5, 2.5, 0.0}}, Case{"1.5\r\n2.5", {1.5, 2.5}},
                        Case{"1.5\r\n2.5\r\n\x1A"
                             "9.5\r\n",
                             {1.5, 2.5, 0.0}}}) {
    OpenWith(c.text);
    std::vector<double> values;
    while (!f.Eof()) values.push_back(f.ReadSingle());
    EXPECT_EQ(values, c.values);
  }
}

TEST_F(PlatformTextFile, NumberFollowsTellsARealZeroFromTheEnd) {
  // Each case: the text, then whether a number follows, and the line the reader stands on after.
  struct Case {
    std::string text;
    bool follows;
    int line;
  };
  for (const Case& c : {Case{"", false, 1}, Case{" \t\r\n\n  ", false, 3}, Case{"\r\n 0\r\n", true, 2},
                        Case{"\n\x1A"
                             "5\n",
                             false, 2},
                        Case{"\t-0.0", true, 1}}) {
    OpenWith(c.text);
    // NumberFollows moves past separators and line ends but leaves the number itself for the
    // ReadSingle below.
    EXPECT_EQ(f.NumberFollows(), c.follows) << c.text;
    EXPECT_EQ(f.LineNumber(), c.line) << c.text;
    if (c.follows) {
      EXPECT_EQ(f.ReadSingle(), 0.0f) << c.text;
    }
    EXPECT_FALSE(f.NumberFollows()) << c.text;
    EXPECT_TRUE(f.Eof()) << c.text;
  }
}

TEST_F(PlatformTextFile, SinglesAreReadInTheirRange) {
  // 1e39 is above the largest single, about 3.4e38, and gives 106, not the 201 of integers out of
  // range.
  OpenWith("0.1 -2.5e3\n1e39\n");
  EXPECT_EQ(f.ReadSingle(), 0.1f);
  EXPECT_EQ(f.ReadSingle(), -2500.0f);
  auto stop = RunErrorOf([&] { f.ReadSingle(); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 106);
  EXPECT_NE(stop->detail.find("t.txt line 2"), std::string::npos) << stop->detail;
  // The refused 1e39 has been passed over, so this read meets the end instead of failing on it
  // again.
  EXPECT_EQ(f.ReadSingle(), 0.0f);  // at the end
}

TEST_F(PlatformTextFile, Code26EndsTheFileForLinesToo) {
  OpenWith("abc\r\ndef\x1Aghi\r\nmore\r\n");
  EXPECT_EQ(f.ReadLine(), "abc");
  EXPECT_FALSE(f.Eof());
  // Code 26 ends this line without a line break; "ghi" and "more" are never seen.
  EXPECT_EQ(f.ReadLine(), "def");
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_FLOAT_EQ(f.ReadSingle(), 0.0);
}

TEST_F(PlatformTextFile, LinesEndAtCrLfLfOrCr) {
  OpenWith("abc\r\ndef\nghi\rjkl");
  std::vector<std::string> lines;
  while (!f.Eof()) lines.push_back(f.ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"abc", "def", "ghi", "jkl"}));
  // Three line ends were passed, and the last line has none, so the count stays at 4.
  EXPECT_EQ(f.LineNumber(), 4);
  f.Rewind();
  EXPECT_EQ(f.LineNumber(), 1);
  EXPECT_EQ(f.ReadLine(), "abc");
}

TEST_F(PlatformTextFile, OpenFailuresAndClosedFile) {
  TextFile g;
  EXPECT_EQ(g.TryOpen("NADA.TXT"), 2);
  // TryOpen returns the code where Open raises it with the file name. Both leave `g` closed, hence
  // the 103 from the calls below.
  auto stop = RunErrorOf([&] { g.Open("NADA.TXT"); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 2);
  EXPECT_NE(stop->detail.find("NADA.TXT"), std::string::npos);
  EXPECT_EQ(RunErrorOf([&] { g.ReadInteger(); }).value().code, 103);
  EXPECT_EQ(RunErrorOf([&] { g.Close(); }).value().code, 103);
}

}  // namespace
}  // namespace cv
