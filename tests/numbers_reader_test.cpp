// The number readers of form fields and text files: a decimal point without a fraction, and
// texts that round to the largest single.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "forms/forms.h"
#include "platform/files/files.h"
#include "platform/values/numbers.h"
#include "support/expect_error.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

// Equal to 2^128 - 2^104. The rounding limit in the cases below is half a unit higher, 2^128 -
// 2^103, where the tie goes to the even neighbour, which is infinity.
constexpr float Largest = std::numeric_limits<float>::max();

TEST(NumbersReader, TakesAPointWithoutFractionAndWhatRoundsToTheLargestSingle) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // 3.4028235e38 is slightly above Largest but under the limit of about 3.40282357e38, so it
  // rounds down to Largest; 3.4028236e38 is past the limit and is refused. Underflow is no
  // refusal: 1e-50 gives zero.
  const Case cases[] = {
      {"5.", 5.0f},
      {"5.e1", 50.0f},
      {"-254.", -254.0f},
      {"  1000.", 1000.0f},
      {"+5.E-1", 0.5f},
      {".5", 0.5f},
      {"3.4028235e38", Largest},
      {"-3.4028235e38", -Largest},
      {"340282356779733661637539395458142568447", Largest},       // just below the rounding limit
      {"340282356779733661637539395458142568448", std::nullopt},  // the limit rounds to infinity
      {"3.4028236e38", std::nullopt},
      {"1e-50", 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSingle(c.text), c.value) << c.text;
  EXPECT_EQ(ParseReal("5."), 5.0L);
  EXPECT_EQ(ParseReal("-5.e1"), -50.0L);
  for (const char* text : {".", "-.", ".e1", "5.e", "5..", "1.2.3", "e5", "inf", "nan", "0x10"}) {
    EXPECT_FALSE(ParseSingle(text)) << text;
    EXPECT_FALSE(ParseReal(text)) << text;
  }
}

TEST(NumbersReader, RealFieldsTakeAPointWithoutFraction) {
  struct Case {
    const char* text;
    int width, decimals;
    const char* result;
  };
  const Case cases[] = {
      {"5.    ", 6, 2, "  5.00"},
      {"5.e1  ", 6, 2, " 50.00"},
      {"12.   ", 4, 0, "  12"},
      {"0.    ", 6, 2, "  0.00"},
  };
  for (const Case& c : cases) {
    ShortString<80> text(c.text);
    // Starts as true, so the check below passes only if ConvertReal clears it.
    bool error = true;
    // Rewrites the text in place, right-aligned to the width: "5.e1  " becomes " 50.00", and with
    // 0 decimals "12.   " becomes "  12" without a point.
    ConvertReal(text, c.width, c.decimals, error);
    EXPECT_FALSE(error) << c.text;
    EXPECT_EQ(text.view(), c.result) << c.text;
  }
}

TEST(NumbersReader, TextFilesTakeAPointWithoutFractionAndTheLargestSingle) {
  TempDir dir;
  ScopedChdir here(dir.path());
  WriteBytes("T.TXT", "0. 5.e1 -254.\r\n3.4028235e38 -3.4028235e38\r\n");
  TextFile f;
  f.Open("T.TXT");
  std::vector<float> values;
  while (f.NumberFollows()) values.push_back(f.ReadSingle());
  EXPECT_EQ(values, (std::vector<float>{0.0f, 50.0f, -254.0f, Largest, -Largest}));
  WriteBytes("U.TXT", "1 3.4028236e38\r\n");
  f.Open("U.TXT");
  // Reading the 1 first moves the file on to the number that must be refused.
  EXPECT_EQ(f.ReadSingle(), 1.0f);
  // The text is well formed but too large for a single, and stops with a run error instead of
  // giving infinity.
  auto stop = RunErrorOf([&] { f.ReadSingle(); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 106);
}

}  // namespace
}  // namespace cv::test
