// The pin bytes of the hardcopy, read from whole rows, against the same bytes read pixel by
// pixel through GetPixel (the reference, kept here): every band and every row of both layouts
// on every mode, screens of random colours from dense to sparse, columns and rows beyond the
// mode, a screen that is off; and the whole printed stream built from the reference bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "display/hardcopy.h"
#include "platform/machine/platform.h"

namespace cv {
namespace {

bool ReferenceIsInk(int pixel) {
  switch (pixel & 0xFF) {
    case 1:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15: return true;
    default: return false;
  }
}

uint8_t ReferenceBandByte(const Graphics& graphics, int firstColumn, int lastOffset, int row) {
  uint8_t byte = 0;
  for (int k = 0; k <= lastOffset; ++k)
    if (ReferenceIsInk(graphics.GetPixel(firstColumn + lastOffset - k, row))) byte |= static_cast<uint8_t>(0x80 >> k);
  if (byte == 25 || byte == 26) byte = static_cast<uint8_t>(byte - 8);
  return byte;
}

// Every band of the layout, one band more on either side, and every row with one beyond each end.
void ExpectSameBytes(const Graphics& g, const HardcopyLayout& layout) {
  const int columns = layout.lastBandOffset + 1;
  const int bands = (layout.lastColumn + 1) / columns;
  for (int band = -1; band <= bands; ++band)
    for (int row = -1; row <= layout.lastRow + 1; ++row) {
      const int first = band * columns;
      ASSERT_EQ(BandByte(g, first, layout.lastBandOffset, row), ReferenceBandByte(g, first, layout.lastBandOffset, row))
          << g.mode().name << " band " << band << " row " << row;
    }
}

constexpr VideoAdapter Adapters[] = {VideoAdapter::Vga, VideoAdapter::Ega, VideoAdapter::Cga, VideoAdapter::Hercules,
                                     VideoAdapter::Att};

// A screen with one pixel in `oneIn` coloured at random (1: every pixel), so that bands of all
// background, of one dot and of many dots all occur; some rows carry the 25 and 26 of the
// dropped pin in one band.
void PaintScreen(Graphics& g, int oneIn, unsigned seed) {
  std::mt19937 random(seed);
  for (int y = 0; y <= g.MaxY(); ++y)
    for (int x = 0; x <= g.MaxX(); ++x)
      if (random() % static_cast<unsigned>(oneIn) == 0) g.PutPixel(x, y, static_cast<int>(random() % 16));
  for (int y = 0; y <= g.MaxY(); y += 3)
    for (int k = 0; k < 8; ++k) g.PutPixel(8 * (y % 80) + 7 - k, y, ((y & 1 ? 26 : 25) & (0x80 >> k)) ? 15 : 0);
}

TEST(DisplayHardcopyRows, EveryBandByteOfEveryModeIsThePixelByPixelOne) {
  for (VideoAdapter adapter : Adapters)
    for (int oneIn : {1, 8, 200}) {
      Graphics g;
      ASSERT_EQ(g.Start(adapter), grOk);
      PaintScreen(g, oneIn, static_cast<unsigned>(oneIn));
      ExpectSameBytes(g, Hardcopy480Layout);
      ExpectSameBytes(g, Hardcopy200Layout);
    }
}

// Keeps what the hardcopy writes.
class KeptBytes : public ByteSink {
 public:
  std::string bytes;
  void Write(std::string_view s) override { bytes.append(s); }
  void Flush() override {}
  void Close() override {}
};

// The whole hardcopy stream from the reference pin bytes: ESC "A" 8, then each band from the
// right edge to the left with its line feed, command, count, margin and every row's byte
// `repeat` times.
std::string ReferenceScreen(const Graphics& g, const HardcopyLayout& layout, int repeat, char density) {
  const int margin = density == 'S' ? layout.singleMargin : layout.doubleMargin;
  const int count = (layout.lastRow + 1) * repeat + margin;
  std::string s =
      "\x1B"
      "A\x08";
  for (int band = (layout.lastColumn + 1) / 8 - 1; band >= 0; --band) {
    s += "\n\x1B";
    s += density == 'S' ? 'K' : 'L';
    s += static_cast<char>(count % 256);
    s += static_cast<char>(count / 256);
    s.append(static_cast<size_t>(margin), '\0');
    for (int row = 0; row <= layout.lastRow; ++row)
      s.append(static_cast<size_t>(repeat), static_cast<char>(ReferenceBandByte(g, 8 * band, 7, row)));
  }
  return s;
}

TEST(DisplayHardcopyRows, EveryScreenPrintsTheBandsOfThePixelByPixelBytes) {
  for (VideoAdapter adapter : Adapters)
    for (int oneIn : {1, 50}) {
      Graphics g;
      ASSERT_EQ(g.Start(adapter), grOk);
      PaintScreen(g, oneIn, 7);
      for (const HardcopyLayout* layout : {&Hardcopy480Layout, &Hardcopy200Layout})
        for (auto [repeat, density] : {std::pair{2, 'D'}, std::pair{5, 'D'}, std::pair{1, 'S'}}) {
          KeptBytes printed;
          PrintScreen(g, printed, *layout, static_cast<uint8_t>(repeat), density);
          EXPECT_TRUE(printed.bytes == ReferenceScreen(g, *layout, repeat, density))
              << g.mode().name << " rows " << layout->lastRow + 1 << " repeat " << repeat << density;
        }
    }
}

TEST(DisplayHardcopyRows, AScreenThatIsOffPrintsNoDots) {
  Graphics g;
  ExpectSameBytes(g, Hardcopy480Layout);
  EXPECT_EQ(BandByte(g, 0, 7, 0), 0);
}

}  // namespace
}  // namespace cv
