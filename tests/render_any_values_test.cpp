// Drawing stands up to whatever a curve data file holds: any single values, finite or not, as
// scales, x values and y values, on the screen and on the plotter.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "render/render.h"
#include "render_fixture.h"

namespace cv::rendertest {
namespace {

class AnyValuesTest : public RenderFixture {
 protected:
  std::mt19937 random{10};

  // A third each: values at the edges of the single range, any bit pattern, ordinary values.
  float AnyValue() {
    static const float edges[] = {std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::denorm_min(),
                                  -std::numeric_limits<float>::denorm_min(),
                                  0.0f,
                                  -0.0f,
                                  1e30f,
                                  -3e38f};
    switch (random() % 3) {
      case 0: return edges[random() % std::size(edges)];
      case 1: {
        uint32_t bits = static_cast<uint32_t>(random());
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
      }
      default: return std::uniform_real_distribution<float>(-20, 120)(random);
    }
  }
  // Mostly the ordinary scale of the test, so that curves get drawn.
  float MostlyOrdinary(float ordinary) { return random() % 4 == 0 ? AnyValue() : ordinary; }
};

// The x of every end letter in a plot stream.
std::vector<long> EndLetterXs(const std::string& stream) {
  const std::string lead = "PU;DI1,0;SI.15,.40;PUPA";
  std::vector<long> xs;
  for (size_t at = stream.find(lead); at != std::string::npos; at = stream.find(lead, at + 1))
    xs.push_back(std::stol(stream.substr(at + lead.size(), 5)));
  return xs;
}

TEST_F(AnyValuesTest, DrawingEndsNormallyAndKeepsLettersOnTheSheet) {
  for (int run = 0; run < 400; ++run) {
    SCOPED_TRACE(run);
    StartScreen(run % 2 ? VideoAdapter::Vga : VideoAdapter::Cga);
    p().options.XFrom = MostlyOrdinary(0);
    p().options.XTo = MostlyOrdinary(100);
    for (int n = 1; n <= 5; ++n) {
      p().chart.ScaleLow[n] = MostlyOrdinary(0);
      p().chart.ScaleHigh[n] = MostlyOrdinary(100);
    }
    SetPage("ABCDE");
    std::vector<float> xs(12);
    for (auto& x : xs) x = MostlyOrdinary(std::uniform_real_distribution<float>(-10, 110)(random));
    SetXValues(xs);
    std::vector<std::pair<int, std::vector<float>>> curves;
    for (int n = 1; n <= 5; ++n) {
      std::vector<float> ys(xs.size());
      for (auto& y : ys) y = AnyValue();
      curves.push_back({n, ys});
    }
    WriteWorkFile(curves);
    OpenWorkFile();
    plotted.clear();
    CapturePlotter();
    try {
      DrawOnScreen();
      DrawOnPlotter();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    p().files.WorkFile.Close();
    for (long x : EndLetterXs(plotted)) {
      EXPECT_GE(x, 0);
      EXPECT_LE(x, 11040 - 90);
    }
  }
}

}  // namespace
}  // namespace cv::rendertest
