// The speaker's square wave.
#ifdef CURVADOR_HAVE_WINDOW

#include <gtest/gtest.h>

#include "frontends/window/window_sound.h"

namespace cv::window {
namespace {

TEST(WindowSound, ErrorBeepIsA900HzSquareWaveOfItsLength) {
  // 44100 / 900 = 49 samples a period: half periods end where 1800 i / 44100 passes a whole
  // number, so samples 0..24 are high, 25..48 low, and 49 begins the next period.
  const std::vector<int16_t> wave = SquareWave(900, 250, 44100, 6000);
  ASSERT_EQ(wave.size(), 11025u);
  for (size_t i = 0; i <= 24; ++i) ASSERT_EQ(wave[i], 6000) << i;
  for (size_t i = 25; i <= 48; ++i) ASSERT_EQ(wave[i], -6000) << i;
  EXPECT_EQ(wave[49], 6000);
  EXPECT_EQ(wave[49 * 100], 6000);
  EXPECT_EQ(wave[49 * 100 + 25], -6000);
  // 225 whole periods: the wave changes sign 449 times.
  int changes = 0;
  for (size_t i = 1; i < wave.size(); ++i) changes += wave[i] != wave[i - 1];
  EXPECT_EQ(changes, 449);
}

TEST(WindowSound, NoToneWithoutFrequencyOrLength) {
  EXPECT_TRUE(SquareWave(0, 250, 44100, 6000).empty());
  EXPECT_TRUE(SquareWave(-5, 250, 44100, 6000).empty());
  EXPECT_TRUE(SquareWave(900, 0, 44100, 6000).empty());
  EXPECT_TRUE(SquareWave(900, -1, 44100, 6000).empty());
  EXPECT_EQ(SquareWave(1000, 1, 8000, 100), (std::vector<int16_t>{100, 100, 100, 100, -100, -100, -100, -100}));
}

}  // namespace
}  // namespace cv::window

#endif  // CURVADOR_HAVE_WINDOW
