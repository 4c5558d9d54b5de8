#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "display/hardcopy.h"
#include "support/harness.h"

namespace cv {
namespace {

using test::Harness;

// Keeps the bytes and remembers how many had arrived at each flush.
class BandSink : public ByteSink {
 public:
  std::string bytes;
  std::vector<size_t> flushedAt;
  void Write(std::string_view s) override { bytes.append(s); }
  void Flush() override { flushedAt.push_back(bytes.size()); }
  void Close() override {}
};

// The stream of a whole screen worked out from the rules: ESC "A" 8, then per band from 79 down
// to 0 a line feed, ESC, the command letter, n low and high, `margin` zeros and for every row the
// row's byte `repeat` times. `rowByte(band, row)` gives the pin byte.
template <typename RowByte>
std::string ExpectedScreen(char command, int rows, int repeat, int margin, RowByte rowByte) {
  std::string s =
      "\x1B"
      "A\x08";
  const int n = rows * repeat + margin;
  for (int band = 79; band >= 0; --band) {
    s += '\n';
    s += '\x1B';
    s += command;
    s += static_cast<char>(n % 256);
    s += static_cast<char>(n / 256);
    s.append(static_cast<size_t>(margin), '\0');
    for (int row = 0; row < rows; ++row) s.append(static_cast<size_t>(repeat), static_cast<char>(rowByte(band, row)));
  }
  return s;
}

auto AllBlank = [](int, int) { return 0; };

class DisplayHardcopy : public ::testing::Test {
 protected:
  Harness h{"", false};
  Program& p = h.program();
  Graphics& g = h.platform().graphics;
  std::string Printed() {
    h.platform().printer().Flush();
    return h.PrinterBytes();
  }
};

TEST_F(DisplayHardcopy, BlackSmallScreenIsHeadersMarginsAndZeros) {
  g.Start(VideoAdapter::Cga);
  ScreenHardcopy200(p.platform.graphics, p.platform.printer(), 5, 'D');
  const std::string out = Printed();
  // n = 200 x 5 + 120 = 1120 = 0x0460.
  EXPECT_EQ(out.substr(3, 5), std::string("\n\x1B"
                                          "L\x60\x04",
                                          5));
  EXPECT_EQ(out.size(), 3u + 80u * (5u + 1120u));
  EXPECT_EQ(out, ExpectedScreen('L', 200, 5, 120, AllBlank));
}

TEST_F(DisplayHardcopy, SingleDensityTakesCommandKAndTheSmallMargins) {
  g.Start(VideoAdapter::Vga);
  ScreenHardcopy480(p.platform.graphics, p.platform.printer(), 1, 'S');
  // n = 480 + 5 = 485 = 0x01E5.
  const std::string out = Printed();
  EXPECT_EQ(out.substr(3, 5), std::string("\n\x1B"
                                          "K\xE5\x01",
                                          5));
  EXPECT_EQ(out, ExpectedScreen('K', 480, 1, 5, AllBlank));
  Harness other("", false);
  other.platform().graphics.Start(VideoAdapter::Cga);
  ScreenHardcopy200(other.platform().graphics, other.platform().printer(), 2, 'S');
  other.platform().printer().Flush();
  EXPECT_EQ(other.PrinterBytes(), ExpectedScreen('K', 200, 2, 60, AllBlank));
}

TEST_F(DisplayHardcopy, AnyDensityButSIsDouble) {
  g.Start(VideoAdapter::Vga);
  ScreenHardcopy480(p.platform.graphics, p.platform.printer(), 2, 's');
  // n = 480 x 2 + 20 = 980 = 0x03D4.
  EXPECT_EQ(Printed(), ExpectedScreen('L', 480, 2, 20, AllBlank));
}

TEST_F(DisplayHardcopy, PinBytesTwentyFiveAndTwentySixLoseTheDotOfPinFive) {
  g.Start(VideoAdapter::Vga);
  // Band 0: pin k + 1 prints column 7 - k. Pins 4, 5, 7 are columns 4, 3, 1 (16 + 8 + 2 = 26);
  // pins 4, 5, 8 are columns 4, 3, 0 (16 + 8 + 1 = 25); pins 4, 7 alone (18) stay as they are.
  for (int x : {4, 3, 1}) g.PutPixel(x, 10, 15);
  for (int x : {4, 3, 0}) g.PutPixel(x, 11, 15);
  for (int x : {4, 1}) g.PutPixel(x, 12, 15);
  ScreenHardcopy480(p.platform.graphics, p.platform.printer(), 2, 'D');
  auto bytes = [](int band, int row) {
    if (band != 0) return 0;
    return row == 10 ? 18 : row == 11 ? 17 : row == 12 ? 18 : 0;
  };
  const std::string out = Printed();
  EXPECT_EQ(out, ExpectedScreen('L', 480, 2, 20, bytes));
  EXPECT_EQ(out.find('\x1A'), std::string::npos);
  EXPECT_EQ(out.find('\x19'), std::string::npos);
}

TEST_F(DisplayHardcopy, RightEdgeIsTheTopPinOfTheFirstBandAndColumnZeroTheBottomPinOfTheLast) {
  g.Start(VideoAdapter::Vga);
  g.PutPixel(639, 0, 15);
  g.PutPixel(0, 479, 15);
  g.PutPixel(632, 5, 15);  // band 79's leftmost column: its bottom pin
  ScreenHardcopy480(p.platform.graphics, p.platform.printer(), 1, 'D');
  auto bytes = [](int band, int row) {
    if (band == 79 && row == 0) return 128;
    if (band == 79 && row == 5) return 1;
    if (band == 0 && row == 479) return 1;
    return 0;
  };
  const std::string out = Printed();
  EXPECT_EQ(out, ExpectedScreen('L', 480, 1, 20, bytes));
  // The first pin byte of the stream, after ESC A 8, the band header and the margin.
  EXPECT_EQ(static_cast<uint8_t>(out[3 + 5 + 20]), 128);
}

TEST_F(DisplayHardcopy, OnlyTheInkColoursPrintADot) {
  g.Start(VideoAdapter::Vga);
  // Row c holds colour c in column 7 (the top pin of band 0).
  for (int c = 0; c < 16; ++c) g.PutPixel(7, c, c);
  ScreenHardcopy480(p.platform.graphics, p.platform.printer(), 1, 'D');
  auto bytes = [](int band, int row) {
    if (band != 0 || row > 15) return 0;
    switch (row) {
      case 1:
      case 9:
      case 10:
      case 11:
      case 12:
      case 13:
      case 15: return 128;
      default: return 0;  // 0, 2 to 8 (light grey 7 among them) and yellow 14
    }
  };
  EXPECT_EQ(Printed(), ExpectedScreen('L', 480, 1, 20, bytes));
}

TEST_F(DisplayHardcopy, SmallLayoutOnATallerScreenPrintsOnlyItsTopRows) {
  g.Start(VideoAdapter::Vga);
  g.PutPixel(7, 199, 15);
  g.PutPixel(7, 200, 15);
  ScreenHardcopy200(p.platform.graphics, p.platform.printer(), 5, 'D');
  auto bytes = [](int band, int row) { return band == 0 && row == 199 ? 128 : 0; };
  EXPECT_EQ(Printed(), ExpectedScreen('L', 200, 5, 120, bytes));
}

TEST_F(DisplayHardcopy, LargeLayoutReadsNothingBeyondASmallerScreen) {
  g.Start(VideoAdapter::Ega);  // 350 lines: rows 350 to 479 read back as 0
  g.Line(0, 0, 639, 349);
  g.Line(0, 349, 639, 0);
  g.PutPixel(0, 349, 15);
  ScreenHardcopy480(p.platform.graphics, p.platform.printer(), 2, 'D');
  const std::string out = Printed();
  ASSERT_EQ(out.size(), 3u + 80u * 985u);
  for (int band = 0; band < 80; ++band) {
    size_t start = 3 + static_cast<size_t>(79 - band) * 985 + 25;
    for (size_t i = 2 * 350; i < 960; ++i) ASSERT_EQ(out[start + i], '\0') << band << " " << i;
  }
  // Column 0, row 349: the bottom pin of band 0 on row 349.
  EXPECT_EQ(static_cast<uint8_t>(out[3 + 79 * 985 + 25 + 2 * 349]) & 1, 1);
}

TEST(DisplayHardcopyBands, TheBandsAreWrittenWithoutAFlushOfTheirOwn) {
  // The printer's buffer sends them in blocks; the end of the page flushes.
  Graphics g;
  g.Start(VideoAdapter::Vga);
  BandSink sink;
  PrintScreen(g, sink, Hardcopy480Layout, 2, 'D');
  EXPECT_EQ(sink.bytes.size(), 3u + 80u * 985u);
  EXPECT_TRUE(sink.flushedAt.empty());
}

TEST(DisplayHardcopyBands, BandByteOfEachPin) {
  Graphics g;
  g.Start(VideoAdapter::Vga);
  for (int k = 0; k < 8; ++k) {
    g.PutPixel(8 * 3 + 7 - k, k, 9);  // band 3, pin k + 1 on row k
    EXPECT_EQ(BandByte(g, 24, 7, k), 0x80 >> k) << k;
  }
  for (int x = 24; x < 32; ++x) g.PutPixel(x, 20, 11);
  EXPECT_EQ(BandByte(g, 24, 7, 20), 255);
}

}  // namespace
}  // namespace cv
