// Graphics::Row against GetPixel: every pixel of every mode, rows outside the mode and a
// screen that is off.
#include <gtest/gtest.h>

#include <random>

#include "platform/machine/graphics.h"
#include "platform/machine/platform.h"

namespace cv {
namespace {

TEST(GraphicsRows, EveryRowOfEveryModeHoldsThePixelsGetPixelReads) {
  // A fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::mt19937 random(640480);
  for (VideoAdapter adapter :
       {VideoAdapter::Vga, VideoAdapter::Ega, VideoAdapter::Cga, VideoAdapter::Hercules, VideoAdapter::Att}) {
    Graphics g;
    ASSERT_EQ(g.Start(adapter), grOk);
    const int width = g.MaxX() + 1, height = g.MaxY() + 1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) g.PutPixel(x, y, static_cast<int>(random() % 16));
    // Runs one row past either end, where Row must give an empty row rather than a neighbour's
    // pixels.
    for (int y = -1; y <= height; ++y) {
      const auto row = g.Row(y);
      // Stops the test on a wrong size, before the loop below takes its bound from it.
      ASSERT_EQ(row.size(), y >= 0 && y < height ? static_cast<size_t>(width) : 0u) << g.mode().name << " " << y;
      for (int x = 0; x < static_cast<int>(row.size()); ++x)
        ASSERT_EQ(row[static_cast<size_t>(x)], g.GetPixel(x, y)) << g.mode().name << " " << x << "," << y;
    }
  }
}

TEST(GraphicsRows, AScreenThatIsOffHasNoRows) {
  Graphics g;
  // A screen that was never started and one that was closed again behave alike; Close leaves no
  // pixel behind to read.
  EXPECT_TRUE(g.Row(0).empty());
  g.Start(VideoAdapter::Vga);
  g.PutPixel(3, 0, 9);
  g.Close();
  EXPECT_TRUE(g.Row(0).empty());
}

}  // namespace
}  // namespace cv
