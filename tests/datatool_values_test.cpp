// The texts curvador-data prints: values that the program's number reader reads back as the
// same single, JSON strings and CSV fields.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "datatool/text.h"
#include "platform/values/numbers.h"

namespace cv::test {
namespace {

using datatool::DelimitedField;
using datatool::JsonString;
using datatool::JsonValue;
using datatool::ValueText;

// Bits are compared, not values, so a lost sign of zero or a neighbouring single fails. The ASSERT
// guards the dereference after it and returns from this helper alone; a caller's loop goes on.
void ExpectReadsBack(float v) {
  std::optional<float> back = ParseSingle(ValueText(v));
  ASSERT_TRUE(back.has_value()) << ValueText(v);
  EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(v)) << ValueText(v);
}

TEST(DatatoolValues, EveryFiniteSingleReadsBackThroughTheProgramsReader) {
  // 1e-45f becomes the smallest subnormal, and 16777217.0f is already 16777216 here, since a
  // single holds 24 significant bits.
  for (float v : {0.1f, -0.1f, 1.0f, 1e-45f, std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                  -std::numeric_limits<float>::max(), 16777216.0f, 16777217.0f, 3.4028235e38f, 9999.99f})
    ExpectReadsBack(v);
  std::mt19937 random(14);
  int checked = 0;
  while (checked < 200000) {
    // Each draw is a whole 32-bit pattern, so tiny and huge exponents are as likely as middling
    // ones. The fixed seed repeats the same sequence on each run; NaN, infinity and zero are drawn
    // again without being counted.
    float v = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (!std::isfinite(v) || v == 0) continue;
    ExpectReadsBack(v);
    ++checked;
  }
}

TEST(DatatoolValues, ValuesThatAreNotFiniteAreNamedAndAreNullInJson) {
  EXPECT_EQ(ValueText(std::numeric_limits<float>::quiet_NaN()), "nan");
  EXPECT_EQ(ValueText(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(ValueText(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(JsonValue(std::numeric_limits<float>::quiet_NaN()), "null");
  EXPECT_EQ(JsonValue(-std::numeric_limits<float>::infinity()), "null");
}

TEST(DatatoolValues, JsonStringsEscapeQuotesBackslashesAndControlCharacters) {
  struct Case {
    std::string text, json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b", "\"a\\\"b\""},
      {"c:\\x", "\"c:\\\\x\""},
      {std::string("\x01\n\x1f\x7f", 4), "\"\\u0001\\u000a\\u001f\\u007f\""},
      {"\xc3\xa7\xe2\x98\xba", "\"\xc3\xa7\xe2\x98\xba\""},  // UTF-8 stands as it is
  };
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

// Quoting depends on the separator: the comma in "A, B" forces quotes when fields are split by
// commas but not by tabs. Inner quotes are doubled, a leading blank forces quotes, and an empty
// field stays bare.
TEST(DatatoolValues, DelimitedFieldsAreQuotedOnlyWhenTheyWouldNotReadBack) {
  struct Case {
    std::string text;
    char separator;
    std::string field;
  } cases[] = {
      {"ALTURA D=180 mm (m)", ',', "ALTURA D=180 mm (m)"},
      {"A, B", ',', "\"A, B\""},
      {"A, B", '\t', "A, B"},
      {"A\tB", '\t', "\"A\tB\""},
      {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
      {" lead", ',', "\" lead\""},
      {"", ',', ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DelimitedField(c.text, c.separator), c.field) << c.text;
}

}  // namespace
}  // namespace cv::test
