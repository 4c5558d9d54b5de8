// The plotter's number fields against the formatting they replaced (FormatInteger right-aligned
// in min(width, capacity) columns, then cut to the capacity), kept here as the reference: every
// integer a field of the plot can hold and far beyond, at every width and capacity the stream
// and its fields use; and the two fields of the render state, blank beyond the number.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/values/numbers.h"
#include "render/hpgl.h"
#include "support/render_fixture.h"

namespace cv::rendertest {
namespace {

std::string ReferencePlotNumber(long value, int width, int capacity) {
  std::string text = FormatInteger(value, std::min(width, capacity));
  if (static_cast<int>(text.size()) > capacity) text.resize(static_cast<size_t>(capacity));
  return text;
}

std::vector<long> Values() {
  std::vector<long> values;
  for (long v = -120'000; v <= 120'000; ++v) values.push_back(v);
  // Powers of ten from 10^6 to the largest below LONG_MAX, and their neighbours.
  for (long ten = 1'000'000;; ten *= 10) {
    for (long v : {ten - 1, ten, ten + 1}) values.insert(values.end(), {v, -v});
    if (ten > LONG_MAX / 10) break;
  }
  values.insert(values.end(), {LONG_MAX, LONG_MIN, LONG_MIN + 1});
  return values;
}

TEST(RenderPlotNumberFields, EveryValueWidthAndCapacityFormatsAsBefore) {
  const std::vector<long> values = Values();
  for (int capacity = 0; capacity <= 6; ++capacity)
    for (int width = -1; width <= 7; ++width)
      for (long v : values)
        ASSERT_EQ(PlotNumber(v, width, capacity), ReferencePlotNumber(v, width, capacity))
            << v << " width " << width << " capacity " << capacity;
}

class RenderPlotFields : public RenderFixture {};

TEST_F(RenderPlotFields, TheFieldsHoldTheNumberAndBlanksBeyondIt) {
  for (long v : Values()) {
    SetPlotX(p().render, v);
    SetPlotY(p().render, v);
    const auto& x = p().render.PlotXText;
    const auto& y = p().render.PlotYText;
    ASSERT_EQ(x.view(), ReferencePlotNumber(v, 5, 5)) << v;
    ASSERT_EQ(y.view(), ReferencePlotNumber(v, 4, 4)) << v;
    ASSERT_EQ(std::string(x.chars.data() + x.len, x.chars.size() - x.len), std::string(x.chars.size() - x.len, ' '));
    ASSERT_EQ(std::string(y.chars.data() + y.len, y.chars.size() - y.len), std::string(y.chars.size() - y.len, ' '));
  }
}

}  // namespace
}  // namespace cv::rendertest
