// The number readers take every text the program's formatters write: scale texts on the chart
// form, x-range texts of the options form, axis values, real fields, and the numbers of text
// files; each text reads back to a value that is written as the same text.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "control/chart_form.h"
#include "curvedata/curvedata.h"
#include "support/curvedata_bytes.h"
#include "forms/forms.h"
#include "layout/screens.h"
#include "platform/values/numbers.h"
#include "render/render.h"
#include "support/harness.h"

namespace cv::test {
namespace {

constexpr float Largest = std::numeric_limits<float>::max();

// Singles over the whole range: every class limit of the scale texts and its neighbours, the
// ends of the range, and random bit patterns and random decimal values.
std::vector<float> SampleSingles() {
  std::vector<float> limits = {0.0f,
                               1e-7f,
                               5e-7f,
                               0.005f,
                               0.5f,
                               10.0f,
                               100.0f,
                               1000.0f,
                               10000.0f,
                               100000.0f,
                               1000000.0f,
                               10000000.0f,
                               100000000.0f,
                               9999.99f,
                               99999.99f,
                               9.9999995f,
                               99.999995f,
                               999.99995f,
                               9999.9995f,
                               99999.995f,
                               999999.95f,
                               9999999.5f,
                               1e20f,
                               3e38f,
                               Largest,
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min()};
  std::vector<float> values;
  for (float limit : limits) {
    for (float v : {limit, -limit}) {
      float up = v, down = v;
      values.push_back(v);
      for (int k = 0; k < 3; ++k) {
        up = std::nextafter(up, std::numeric_limits<float>::infinity());
        down = std::nextafter(down, -std::numeric_limits<float>::infinity());
        if (std::isfinite(up)) values.push_back(up);
        if (std::isfinite(down)) values.push_back(down);
      }
    }
  }
  std::mt19937 random(20240610);
  std::uniform_int_distribution<uint32_t> bits;
  while (values.size() < 30000) {
    float v = std::bit_cast<float>(bits(random));
    if (std::isfinite(v)) values.push_back(v);
  }
  std::uniform_int_distribution<long> hundredths(-1000000000L, 1000000000L);
  std::uniform_real_distribution<double> magnitude(-8.0, 8.0);
  for (int k = 0; k < 20000; ++k) {
    values.push_back(static_cast<float>(static_cast<double>(hundredths(random)) / 100.0));
    values.push_back(static_cast<float>(std::pow(10.0, magnitude(random))) * (k % 2 ? 1.0f : -1.0f));
  }
  return values;
}

const std::vector<float>& Singles() {
  static const std::vector<float> values = SampleSingles();
  return values;
}

std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// How far the value a text stands for may lie from the value it was written from: one unit of
// its last digit (the last digit may be cut rather than rounded), or, for a text of zero, half a
// unit of two decimals (the coarsest a class has).
double Tolerance(const std::string& text) {
  if (text.find_first_of("123456789") == std::string::npos) return 0.005;
  size_t e = text.find('E');
  std::string mantissa = text.substr(0, e);
  int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  size_t point = mantissa.find('.');
  int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return std::pow(10.0, exponent - decimals);
}

// The text is a number of the reader's, and stands for the value it was written from.
::testing::AssertionResult StandsFor(const std::string& text, float v) {
  std::optional<float> read = ParseSingle(text);
  if (!read) return ::testing::AssertionFailure() << "'" << text << "' of " << v << " is no number";
  const double ulp = std::nextafter(std::fabs(*read), Largest) - std::fabs(*read);
  if (std::fabs(static_cast<double>(*read) - v) > Tolerance(text) * (1 + 1e-9) + ulp)
    return ::testing::AssertionFailure() << "'" << text << "' of " << v << " reads as " << *read;
  return ::testing::AssertionSuccess();
}

// Every scale text the chart form shows stands for its value, is taken by the form's own check,
// and is stored as a value that is shown as the same text: low texts in curve 1, high texts in
// curve 2.
TEST(NumbersRoundTrip, ScaleTextsReadBackThroughTheChartForm) {
  Harness h("", false);
  Program& p = h.program();
  ResetFormState(p.forms);
  p.chart.CurveCount = 2;
  int failures = 0;
  for (float v : Singles()) {
    const std::string low = ScaleLowText(v), high = ScaleHighText(v);
    ASSERT_EQ(low.size(), 8u) << v;
    ASSERT_EQ(high.size(), 8u) << v;
    ASSERT_TRUE(StandsFor(low, v));
    ASSERT_TRUE(StandsFor(high, v));
    p.forms.TextValue[ChartText::Low(1)] = Padded(low);
    p.forms.TextValue[ChartText::High(1)] = Padded(low);
    p.forms.TextValue[ChartText::Low(2)] = Padded(high);
    p.forms.TextValue[ChartText::High(2)] = Padded(high);
    CheckChartForm(p);
    const bool same = p.cycle.FormValid && ScaleLowText(p.chart.ScaleLow[1]) == low &&
                      ScaleHighText(p.chart.ScaleHigh[2]) == high;
    if (!same && ++failures <= 10) {
      ADD_FAILURE() << "value " << v << " low '" << low << "' high '" << high << "' valid " << p.cycle.FormValid
                    << " read back as '" << ScaleLowText(p.chart.ScaleLow[1]) << "' '"
                    << ScaleHighText(p.chart.ScaleHigh[2]) << "'";
    }
  }
  EXPECT_EQ(failures, 0);
}

// Axis values: 2 decimals cut to 5 characters (horizontal) or 8 (vertical). Each stands for its
// value; the 5-character ones, the x range's texts, also read back to the same text. (An
// 8-character label of six whole digits has its last decimal cut, so the single it reads as may
// lie just below and show one unit less; labels are never read.)
TEST(NumbersRoundTrip, AxisValuesStandForTheirValues) {
  for (float v : Singles()) {
    const std::string horizontal = ScaleText(v, 5), vertical = ScaleText(v, 8);
    ASSERT_EQ(horizontal.size(), 5u) << v;
    ASSERT_EQ(vertical.size(), 8u) << v;
    ASSERT_TRUE(StandsFor(horizontal, v));
    ASSERT_TRUE(StandsFor(vertical, v));
    ASSERT_EQ(ScaleText(*ParseSingle(horizontal), 5), horizontal) << v;
  }
}

// The options form's x range as the builder writes it from the data: each text stands for the
// data's value, the two read as a range from below to that holds it (the largest singles have
// no text beyond them: their own range is drawn), and a text is written as the same text from
// the value it reads as.
TEST(NumbersRoundTrip, XRangeTextsFromTheDataReadBack) {
  Harness h("", false);
  Program& p = h.program();
  p.cycle.ChartExists.fill(true);
  p.options.CurrentChart = 1;
  auto textsOf = [&](float low, float high) {
    h.WriteFile("X.CVD",
                DirectoryBytes({{1, 2, 1, 1}}) + CellsBytes({low, high}) + HeaderBytes("", "", 2, 0, {}, "", ""));
    p.files.DataFile.Open("X.CVD", CurveRecordSize);
    p.options.XFromText = " 0.00";
    p.options.XToText = "99.99";
    p.files.WorkFile.Create("CURVADOR.WRK", CurveRecordSize);
    LoadCurrentChart(p);
    p.files.WorkFile.Close();
    p.files.DataFile.Close();
    return std::pair{p.options.XFromText.str(), p.options.XToText.str()};
  };
  std::vector<float> values = {0.0f,      -0.001f,   1000.0f,  9999.99f,  -254.0f, -999.99f, 12345.0f,
                               99999.99f, -99999.9f, 123.456f, 101325.0f, 1e12f,   Largest,  -Largest};
  for (size_t k = 0; k < Singles().size(); k += 1000) values.push_back(Singles()[k]);
  for (float v : values) {
    for (float x : {v, -v}) {
      // A chart of the one x value.
      auto [from, to] = textsOf(x, x);
      ASSERT_TRUE(StandsFor(from, x));
      ASSERT_TRUE(StandsFor(to, x));
      const float readFrom = *ParseSingle(from), readTo = *ParseSingle(to);
      if (readFrom <= x && x <= readTo) {
        ASSERT_LT(readFrom, readTo) << x;
        EXPECT_EQ(p.options.XFrom, readFrom) << x;
        EXPECT_EQ(p.options.XTo, readTo) << x;
      } else {
        EXPECT_EQ(std::fabs(x), Largest) << x << " '" << from << "' '" << to << "'";
        EXPECT_EQ(p.options.XFrom, x);
        EXPECT_EQ(p.options.XTo, x);
      }
      EXPECT_EQ(textsOf(readFrom, readFrom).first, from) << x;
    }
  }
}

// A real field shows its stored value with FormatFixed; the text is taken again as it stands.
TEST(NumbersRoundTrip, RealFieldTextsAreTakenAgain) {
  struct Field {
    int width, decimals;
  };
  std::mt19937 random(7);
  for (Field field : {Field{6, 2}, Field{4, 0}, Field{8, 3}, Field{10, 0}, Field{5, 4}, Field{7, 1}}) {
    const int digits = field.decimals > 0 ? field.width - field.decimals - 1 : field.width;
    std::uniform_real_distribution<double> value(0.0, std::pow(10.0, digits));
    for (int k = 0; k < 2000; ++k) {
      // What the user types: the value with more decimals than the field, cut to its width.
      ShortString<80> typed(FormatFixed(value(random), 0, field.decimals + 3));
      bool error = false;
      ConvertReal(typed, field.width, field.decimals, error);
      if (error) continue;
      const long double stored = Real48::FromValue(*ParseReal(typed.view())).value();
      const std::string shown = FormatFixed(stored, field.width, field.decimals);
      ShortString<80> text(shown);
      ConvertReal(text, field.width, field.decimals, error);
      ASSERT_FALSE(error) << shown;
      EXPECT_EQ(text.view(), shown);
    }
  }
}

}  // namespace
}  // namespace cv::test
