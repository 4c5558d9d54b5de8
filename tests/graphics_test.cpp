/*
 * Draws on an in-memory graphics screen and reads the pixels back to check modes, colours, lines
 * and text. A Graphics object has no picture until Start picks an adapter's mode, and Close takes
 * it away again. In between it carries state from call to call: the drawing colour, the current
 * position, the line pattern with its place, and the text style. InkBox and SetPixels turn a
 * picture into bounds or a list of points that can be compared. Because drawings add up on one
 * screen, several tests start a separate one for each text they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/characters/fonts.h"
#include "platform/machine/graphics.h"
#include "platform/machine/platform.h"

namespace cv {
namespace {

struct Box {
  // Starts inside out, with left and top beyond the size of the modes and right and bottom at -1,
  // so the first pixel found sets all four sides and an untouched box counts as empty.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

// The smallest box around every pixel that is not 0.
Box InkBox(const Graphics& g) {
  Box b;
  for (int y = 0; y <= g.MaxY(); ++y)
    for (int x = 0; x <= g.MaxX(); ++x)
      if (g.GetPixel(x, y) != 0) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// Lists the points row by row, left to right, whatever order they were drawn in. Expected lists
// must be written in the same order, by y and then x.
std::vector<std::pair<int, int>> SetPixels(const Graphics& g) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y <= g.MaxY(); ++y)
    for (int x = 0; x <= g.MaxX(); ++x)
      if (g.GetPixel(x, y) != 0) out.emplace_back(x, y);
  return out;
}

class GraphicsDrawing : public ::testing::Test {
 protected:
  // Each test draws on its own fresh VGA screen of 640 x 480, in colour 15 until it sets another.
  void SetUp() override { ASSERT_EQ(g.Start(VideoAdapter::Vga), grOk); }
  Graphics g;
};

// ---- modes, start-up, registration ----

TEST(GraphicsModes, EachAdapterStartsInItsHighestMode) {
  struct Case {
    VideoAdapter adapter;
    int maxX, maxY;
    std::string name;
  };
  const Case cases[] = {{VideoAdapter::Vga, 639, 479, "VGA"},
                        {VideoAdapter::Ega, 639, 349, "EGA"},
                        {VideoAdapter::Cga, 639, 199, "CGA"},
                        {VideoAdapter::Hercules, 719, 347, "Herc"},
                        {VideoAdapter::Att, 639, 399, "AT&T"}};
  for (const auto& c : cases) {
    Graphics g;
    EXPECT_EQ(g.Start(c.adapter), grOk) << c.name;
    EXPECT_EQ(g.GraphResult(), grOk) << c.name;
    EXPECT_TRUE(g.Active());
    EXPECT_EQ(g.MaxX(), c.maxX) << c.name;
    EXPECT_EQ(g.MaxY(), c.maxY) << c.name;
    EXPECT_EQ(g.mode().name, c.name);
    EXPECT_EQ(g.pixels().size(), static_cast<size_t>((c.maxX + 1) * (c.maxY + 1))) << c.name;
  }
}

TEST(GraphicsModes, NoAdapterFailsWithANegativeCodeAndItsOwnText) {
  Graphics g;
  EXPECT_EQ(g.Start(VideoAdapter::None), grNotDetected);
  EXPECT_FALSE(g.Active());
  EXPECT_EQ(g.GraphResult(), grNotDetected);
  EXPECT_EQ(g.GraphResult(), grOk) << "the result is reset once read";
  const std::string text = Graphics::ErrorText(grNotDetected);
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text, Graphics::ErrorText(grOk));
  EXPECT_NE(text, Graphics::ErrorText(grInvalidFont));
  EXPECT_NE(Graphics::ErrorText(-99).find("-99"), std::string::npos);
}

TEST(GraphicsModes, RegistrationKnowsTheLinkedDriversAndTheSmallFont) {
  Graphics g;
  for (const char* name : {"CGA", "EGA/VGA", "Herc", "AT&T"}) EXPECT_EQ(g.RegisterDriver(name), 0) << name;
  EXPECT_EQ(g.RegisterFont("Small"), 0);
  EXPECT_EQ(g.GraphResult(), grOk);
  EXPECT_LT(g.RegisterDriver("IBM8514"), 0);
  EXPECT_EQ(g.GraphResult(), grInvalidDriver);
  EXPECT_LT(g.RegisterFont("Gothic"), 0);
  EXPECT_EQ(g.GraphResult(), grInvalidFont);
  EXPECT_LT(g.RegisterDriver(nullptr), 0);
}

TEST(GraphicsModes, EveryStartBeginsAfresh) {
  Graphics g;
  g.Start(VideoAdapter::Vga);
  // Sets colour, background, line pattern and position away from their defaults, to show that the
  // next Start brings each of them back and clears the picture.
  g.SetColor(4);
  g.SetBkColor(2);
  g.SetLineStyle(0xAAAA);
  g.MoveTo(100, 100);
  g.Line(0, 0, 10, 0);
  g.Close();
  EXPECT_FALSE(g.Active());
  EXPECT_EQ(g.GetPixel(0, 0), 0) << "nothing to read back in text mode";
  g.Start(VideoAdapter::Cga);
  EXPECT_TRUE(InkBox(g).empty());
  EXPECT_EQ(g.colour(), 15);
  EXPECT_EQ(g.background(), 0);
  EXPECT_EQ(g.x(), 0);
  EXPECT_EQ(g.y(), 0);
  g.Line(0, 5, 3, 5);
  for (int x = 0; x <= 3; ++x) EXPECT_EQ(g.GetPixel(x, 5), 15) << "the line style is solid again";
}

// ---- pixels, colours ----

TEST_F(GraphicsDrawing, GetPixelIsZeroOutsideTheMode) {
  g.SetColor(9);
  // Both lines start and end outside the screen; only the part inside is drawn, up to the last
  // column 639 and the last row 479.
  g.Line(-50, 0, 700, 0);
  g.Line(0, -50, 0, 600);
  EXPECT_EQ(g.GetPixel(0, 0), 9);
  EXPECT_EQ(g.GetPixel(639, 0), 9);
  EXPECT_EQ(g.GetPixel(0, 479), 9);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {640, 0}, {0, -1}, {0, 480}, {100000, 100000}})
    EXPECT_EQ(g.GetPixel(x, y), 0) << x << "," << y;
  g.PutPixel(-1, -1, 3);
  g.PutPixel(640, 480, 3);
  EXPECT_EQ(InkBox(g).right, 639);
  Graphics small;
  small.Start(VideoAdapter::Cga);
  small.Line(5, 190, 5, 300);
  EXPECT_EQ(small.GetPixel(5, 199), 15);
  EXPECT_EQ(small.GetPixel(5, 200), 0) << "row 200 lies outside a 200-line screen";
  EXPECT_EQ(small.GetPixel(640, 10), 0);
}

TEST_F(GraphicsDrawing, DrawingTakesTheColourAndTheBackgroundIsOnlyAPaletteSetting) {
  g.SetColor(12);
  g.SetBkColor(3);
  g.PutPixel(7, 8, 5);
  g.Line(10, 10, 12, 10);
  EXPECT_EQ(g.GetPixel(7, 8), 5);
  EXPECT_EQ(g.GetPixel(11, 10), 12);
  EXPECT_EQ(g.GetPixel(20, 20), 0) << "undrawn pixels hold 0 whatever the background";
  EXPECT_EQ(g.background(), 3);
  EXPECT_EQ(g.colour(), 12) << "PutPixel leaves the drawing colour";
}

// ---- lines ----

TEST_F(GraphicsDrawing, LinesTakeThePixelsNearestTheIdealLineWithBothEnds) {
  // (0,0)-(3,1): the ideal y at x 1 and 2 is 1/3 and 2/3.
  g.Line(0, 0, 3, 1);
  EXPECT_EQ(SetPixels(g), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  Graphics steep;
  steep.Start(VideoAdapter::Vga);
  // (5,5)-(6,8): the ideal x at y 6 and 7 is 5 1/3 and 5 2/3.
  steep.Line(6, 8, 5, 5);
  // Drawn from its lower end upwards, the line still takes the nearest pixels: 5 1/3 rounds to 5
  // and 5 2/3 to 6.
  EXPECT_EQ(SetPixels(steep), (std::vector<std::pair<int, int>>{{5, 5}, {5, 6}, {6, 7}, {6, 8}}));
}

TEST_F(GraphicsDrawing, LineToAndLineRelMoveTheCurrentPositionAndLineDoesNot) {
  g.MoveTo(10, 10);
  g.LineTo(20, 10);
  EXPECT_EQ(g.x(), 20);
  EXPECT_EQ(g.y(), 10);
  g.LineRel(0, 5);
  EXPECT_EQ(g.x(), 20);
  EXPECT_EQ(g.y(), 15);
  g.Line(0, 0, 5, 5);
  EXPECT_EQ(g.x(), 20);
  EXPECT_EQ(g.y(), 15);
  for (int x = 10; x <= 20; ++x) EXPECT_NE(g.GetPixel(x, 10), 0);
  for (int y = 10; y <= 15; ++y) EXPECT_NE(g.GetPixel(20, y), 0);
  EXPECT_EQ(g.GetPixel(20, 16), 0);
}

TEST_F(GraphicsDrawing, PatternAAAADrawsEveryOtherPixelFromBit15On) {
  g.SetLineStyle(0xAAAA);
  // 0xAAAA is 1010... in binary. The first pixel takes bit 15, which is set, and each further
  // pixel the next bit down, so pixels at an even distance from the start are drawn. After bit 0
  // the pattern begins again with bit 15, at x = 26 and x = 42.
  g.Line(10, 5, 45, 5);  // 36 pixels: more than two rounds of the pattern
  for (int x = 10; x <= 45; ++x) EXPECT_EQ(g.GetPixel(x, 5) != 0, (x - 10) % 2 == 0) << x;
}

// The place in the pattern belongs to the Graphics object, not to one line, so a path made of
// several lines keeps an even dash across its corners. Starting afresh with each line would shift
// the dashes of the later ones.
TEST_F(GraphicsDrawing, ThePatternRunsOnFromOneLineToTheNext) {
  g.SetLineStyle(0xAAAA);
  g.Line(0, 0, 2, 0);  // bits 15, 14, 13: on, off, on
  g.Line(0, 2, 3, 2);  // bits 12..9: off, on, off, on
  EXPECT_EQ(SetPixels(g), (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {1, 2}, {3, 2}}));
  // 0x8000 marks where the pattern stands: a new style starts at bit 15.
  Graphics h;
  h.Start(VideoAdapter::Vga);
  h.SetLineStyle(0x8000);
  h.MoveTo(0, 0);
  h.LineTo(9, 0);  // bits 15..6
  h.LineTo(9, 9);  // the corner again with bit 5, then bits 4..0 and 15..12
  // Bit 15 comes round at the seventh pixel of the second line, y = 6. It would be y = 7 if the
  // shared corner took only one bit.
  EXPECT_EQ(SetPixels(h), (std::vector<std::pair<int, int>>{{0, 0}, {9, 6}}));
}

TEST_F(GraphicsDrawing, RectangleDrawsItsFourEdgesCornersIncluded) {
  g.SetColor(6);
  g.Rectangle(10, 20, 30, 40);
  for (auto [x, y] :
       std::vector<std::pair<int, int>>{{10, 20}, {30, 20}, {10, 40}, {30, 40}, {20, 20}, {30, 30}, {20, 40}, {10, 30}})
    EXPECT_EQ(g.GetPixel(x, y), 6) << x << "," << y;
  for (auto [x, y] :
       std::vector<std::pair<int, int>>{{9, 20}, {31, 20}, {10, 19}, {10, 41}, {20, 30}, {11, 21}, {29, 39}})
    EXPECT_EQ(g.GetPixel(x, y), 0) << x << "," << y;
  // Four sides of 20 steps each: 4 * 21 pixels less the 4 corners counted twice.
  EXPECT_EQ(SetPixels(g).size(), 80u) << "21 x 21 outline";
  EXPECT_EQ(g.x(), 0) << "the current position stays";
}

TEST_F(GraphicsDrawing, FarCoordinatesAreClippedWithoutHanging) {
  // The ends are 4,000,000,000 apart, more than a 32-bit int holds, and walking the line pixel by
  // pixel would take that many steps. It has to be clipped first, with arithmetic that is wide
  // enough.
  g.Line(-2000000000, 240, 2000000000, 240);
  EXPECT_EQ(g.GetPixel(0, 240), 15);
  EXPECT_EQ(g.GetPixel(639, 240), 15);
  g.MoveTo(2000000000, 2000000000);
  // Position plus offset is past the range of a 32-bit int as well; the sum must not wrap round to
  // a point that draws on the screen.
  g.LineRel(2000000000, 2000000000);
  g.OutTextXY(-2000000000, -2000000000, "ABC");
  EXPECT_EQ(SetPixels(g).size(), 640u);
}

// ---- text ----

TEST_F(GraphicsDrawing, BitmapTextIsEightByEightPlacedByItsTopLeftCorner) {
  g.SetColor(14);
  g.SetTextStyle(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 1);
  EXPECT_EQ(g.TextWidth(std::string(55, 'X')), 440) << "a 55-character title spans the 440-pixel frame";
  EXPECT_EQ(g.TextHeight(), 8);
  g.OutTextXY(100, 50, "AB");
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col) {
        // The highest bit of a font row is its leftmost dot, so 0x80 >> col tests column col.
        bool bit = BitmapFont8x8[static_cast<size_t>('A' + c)][static_cast<size_t>(r)] & (0x80 >> col);
        EXPECT_EQ(g.GetPixel(100 + 8 * c + col, 50 + r), bit ? 14 : 0) << c << " " << r << " " << col;
      }
  Box b = InkBox(g);
  EXPECT_GE(b.left, 100);
  EXPECT_GE(b.top, 50);
  EXPECT_LE(b.right, 115);
  EXPECT_LE(b.bottom, 57);
}

TEST_F(GraphicsDrawing, BitmapSizeScalesEachDot) {
  g.SetTextStyle(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 2);
  EXPECT_EQ(g.TextWidth("AB"), 32);
  g.OutTextXY(0, 0, "A");
  for (int r = 0; r < 16; ++r)
    for (int col = 0; col < 16; ++col) {
      // Size 2 turns each dot into a 2 x 2 block; halving row and column finds the dot behind a
      // pixel.
      bool bit = BitmapFont8x8['A'][static_cast<size_t>(r / 2)] & (0x80 >> (col / 2));
      EXPECT_EQ(g.GetPixel(col, r) != 0, bit) << r << " " << col;
    }
}

// Vertical text is the horizontal text turned a quarter turn to the left inside its box: the pixel
// (u, v) of the horizontal box is (v, width - 1 - u) of the vertical one.
TEST(GraphicsText, VerticalTextIsTheHorizontalTextTurnedToReadUpwards) {
  for (GraphicsFont font : {GraphicsFont::Bitmap8x8, GraphicsFont::SmallStroked})
    for (int size : {1, 3, 4, 5}) {
      if (font == GraphicsFont::SmallStroked && size == 1) continue;
      if (font == GraphicsFont::Bitmap8x8 && size != 1) continue;
      Graphics across, up;
      across.Start(VideoAdapter::Vga);
      up.Start(VideoAdapter::Vga);
      across.SetTextStyle(font, TextDirection::Horizontal, size);
      up.SetTextStyle(font, TextDirection::Vertical, size);
      const std::string text = "Ab 1.5";
      const int width = across.TextWidth(text);
      // TextWidth measures along the reading direction, so turning the text does not change it.
      ASSERT_EQ(up.TextWidth(text), width);
      across.OutTextXY(0, 0, text);
      up.OutTextXY(300, 100, text);
      auto horizontal = SetPixels(across);
      ASSERT_FALSE(horizontal.empty());
      std::vector<std::pair<int, int>> expected;
      // The first character's left edge, u = 0, lands on the lowest row, 100 + width - 1, so the
      // text reads upwards.
      for (auto [u, v] : horizontal) expected.emplace_back(300 + v, 100 + width - 1 - u);
      // Turning changes the order of the points; sorting by y and then x brings back the order of
      // SetPixels.
      std::sort(expected.begin(), expected.end(),
                [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
      EXPECT_EQ(SetPixels(up), expected) << "font " << static_cast<int>(font) << " size " << size;
    }
}

TEST(GraphicsText, StrokedSizeFourMetrics) {
  Graphics g;
  g.Start(VideoAdapter::Vga);
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 4);
  const int advance = g.TextWidth("0000000000") / 10;
  EXPECT_GE(advance, 6);
  EXPECT_LE(advance, 7);
  g.OutTextXY(50, 60, "HE");
  Box caps = InkBox(g);
  EXPECT_EQ(caps.top, 60) << "capitals begin on the top row of the box";
  EXPECT_EQ(caps.bottom - caps.top + 1, 7) << "capitals 7 pixels tall";
  EXPECT_GE(caps.left, 50);
  EXPECT_LE(caps.right, 50 + g.TextWidth("HE") - 1);
}

TEST(GraphicsText, StrokedSizesThreeAndFiveAreThreeAndFiveQuartersOfFour) {
  Graphics g;
  g.Start(VideoAdapter::Vga);
  const std::string digits = "0123456789012345678901234567890123456789";  // 40 digits
  int width[6] = {};
  for (int size : {3, 4, 5}) {
    g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, size);
    width[size] = g.TextWidth(digits);
  }
  // Multiplying out avoids fractions. Each digit occurs four times in the text, so with whole
  // digit widths the total divides by 4 and the ratios can hold exactly.
  EXPECT_EQ(width[3] * 4, width[4] * 3);
  EXPECT_EQ(width[5] * 4, width[4] * 5);
  int height[6] = {};
  for (int size : {3, 4, 5}) {
    Graphics h;
    h.Start(VideoAdapter::Vga);
    h.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, size);
    h.OutTextXY(10, 10, "H");
    Box b = InkBox(h);
    height[size] = b.bottom - b.top + 1;
  }
  // Seven pixels at size 4 scale to 5.25 and 8.75, which may be rounded either way.
  EXPECT_GE(height[3], 5);
  EXPECT_LE(height[3], 6);
  EXPECT_GE(height[5], 8);
  EXPECT_LE(height[5], 9);
}

// Every size and direction: the ink stays inside the box of TextWidth x TextHeight at the
// given corner, and a vertical text's first character stands at the bottom of its box.
TEST(GraphicsText, StrokedTextStaysInsideItsBox) {
  const std::string texts[] = {"A", "Jg", "12.50", "  123.45", "Vaz\x84o Pot\x88ncia"};
  for (TextDirection dir : {TextDirection::Horizontal, TextDirection::Vertical})
    for (int size : {3, 4, 5})
      for (const auto& text : texts) {
        Graphics g;
        g.Start(VideoAdapter::Vga);
        g.SetTextStyle(GraphicsFont::SmallStroked, dir, size);
        const int w = g.TextWidth(text), h = g.TextHeight();
        g.OutTextXY(200, 150, text);
        Box b = InkBox(g);
        // Needed before the limits below: an empty box, with left at 1 << 20 and right at -1,
        // would pass all four of them.
        ASSERT_FALSE(b.empty()) << text;
        const bool across = dir == TextDirection::Horizontal;
        // For vertical text the box lies on its side: TextHeight gives its extent across and
        // TextWidth its extent down.
        const int boxRight = 200 + (across ? w : h) - 1, boxBottom = 150 + (across ? h : w) - 1;
        SCOPED_TRACE(text + " size " + std::to_string(size) + (across ? " across" : " up"));
        EXPECT_GE(b.left, 200);
        EXPECT_GE(b.top, 150);
        EXPECT_LE(b.right, boxRight);
        EXPECT_LE(b.bottom, boxBottom);
      }
  Graphics g;
  g.Start(VideoAdapter::Vga);
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 4);
  // The seven blanks leave no ink, so the ink shows where the first character stands: within the
  // last TextWidth("E") rows of the box.
  const int w = g.TextWidth("E       ");
  g.OutTextXY(100, 100, "E       ");
  Box b = InkBox(g);
  EXPECT_EQ(b.left, 100) << "the tops of the letters face left";
  EXPECT_GE(b.top, 100 + w - g.TextWidth("E"));
  EXPECT_LE(b.bottom, 100 + w - 1);
}

TEST(GraphicsText, AxisValueSitsCentredUnderItsTick) {
  for (const char* value : {"12.50", "99.99", "-5.00"}) {
    Graphics g;
    g.Start(VideoAdapter::Vga);
    g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 4);
    const int tick = 300;
    // Starts 18 pixels left of the tick, about half the width of a five-character value at 6 to 7
    // pixels each, so the value sits roughly centred without being measured.
    g.MoveTo(tick - 18, 400);
    g.OutText(value);
    Box b = InkBox(g);
    const int centre2 = b.left + b.right;  // twice the centre
    // Working with twice the centre avoids halves; 8 here lets the ink's centre lie up to 4 pixels
    // to either side of the tick, from 296 to 304.
    EXPECT_LE(std::abs(centre2 - 2 * tick), 8) << value << " ink " << b.left << ".." << b.right;
    EXPECT_EQ(g.x(), tick - 18 + g.TextWidth(value)) << "horizontal OutText moves past the text";
  }
}

TEST(GraphicsText, LegendLetterAndDashDoNotTouch) {
  for (char letter = 'A'; letter <= 'J'; ++letter) {
    Graphics g;
    g.Start(VideoAdapter::Vga);
    g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 4);
    g.SetColor(1);
    g.OutTextXY(154, 300, std::string(1, letter));
    Box letterBox = InkBox(g);
    Graphics d;
    d.Start(VideoAdapter::Vga);
    d.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 4);
    d.OutTextXY(160, 300, " - ");
    Box dashBox = InkBox(d);
    ASSERT_FALSE(letterBox.empty());
    ASSERT_FALSE(dashBox.empty());
    // The + 1 asks for at least one blank column between the two.
    EXPECT_LT(letterBox.right + 1, dashBox.left) << letter;
  }
}

TEST(GraphicsText, VerticalValueWrittenTwentyAboveSitsBesideItsTick) {
  Graphics g;
  g.Start(VideoAdapter::Vga);
  g.SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Vertical, 4);
  const int ax = 125, y = 240;
  // Row y - 20 is the top of the text's box, and the text reads upwards from the box's bottom; the
  // two leading blanks therefore lie below the digits.
  g.OutTextXY(ax - 13, y - 20, "  123.45");
  Box b = InkBox(g);
  EXPECT_LT(b.top, y);
  EXPECT_GT(b.bottom, y) << "the value spans the tick's row";
  EXPECT_LT(b.right, ax - 2) << "left of the axis and its 2-pixel tick";
  EXPECT_EQ(b.left, ax - 13);
}

TEST(GraphicsText, OutTextUsesTheCurrentPositionAndVerticalTextLeavesIt) {
  Graphics g;
  g.Start(VideoAdapter::Vga);
  g.SetTextStyle(GraphicsFont::Bitmap8x8, TextDirection::Horizontal, 1);
  g.MoveTo(20, 30);
  g.OutText("ABC");
  // 20 + 3 * 8 = 44: the position moves behind the text, ready for the next piece.
  EXPECT_EQ(g.x(), 44);
  EXPECT_EQ(g.y(), 30);
  Box b = InkBox(g);
  EXPECT_GE(b.left, 20);
  EXPECT_GE(b.top, 30);
  g.SetTextStyle(GraphicsFont::Bitmap8x8, TextDirection::Vertical, 1);
  g.OutText("ABC");
  EXPECT_EQ(g.x(), 44);
  EXPECT_EQ(g.y(), 30);
}

TEST(GraphicsText, CodePageLettersOfTheProgramHaveGlyphsInBothFonts) {
  // "ç" and the accented vowels of Portuguese names; box drawing in the bitmap font.
  for (uint8_t c : {0x87, 0x80, 0x82, 0xA0, 0x83, 0x84, 0x88, 0xA1, 0xA2, 0x93, 0xA3, 0xC9, 0xCD, 0xBB}) {
    bool bits = false;
    for (uint8_t row : BitmapFont8x8[c]) bits = bits || row != 0;
    EXPECT_TRUE(bits) << int(c);
  }
  for (uint8_t c : {0x87, 0x80, 0x82, 0xA0, 0x83, 0x84, 0x88, 0xA1, 0xA2, 0x93, 0xA3}) {
    EXPECT_TRUE(StrokedGlyphs[c].present) << int(c);
    EXPECT_GT(StrokedGlyphs[c].count, 0) << int(c);
  }
  // "ç" is "c" with something below the baseline.
  Graphics plain, cedilla;
  // Same size and corner for both, so a difference in the ink comes from the glyph alone.
  for (auto* g : {&plain, &cedilla}) {
    g->Start(VideoAdapter::Vga);
    g->SetTextStyle(GraphicsFont::SmallStroked, TextDirection::Horizontal, 5);
  }
  plain.OutTextXY(10, 10, "c");
  cedilla.OutTextXY(10, 10, "\x87");
  EXPECT_GT(InkBox(cedilla).bottom, InkBox(plain).bottom);
  EXPECT_EQ(InkBox(cedilla).top, InkBox(plain).top);
}

TEST(GraphicsText, DrawingInTextModeDoesNothing) {
  // Without Start there is no pixel buffer; each of these calls returns without writing, and no
  // error stops the caller.
  Graphics g;
  g.OutTextXY(0, 0, "ABC");
  g.Line(0, 0, 10, 10);
  g.PutPixel(1, 1, 3);
  EXPECT_TRUE(g.pixels().empty());
  EXPECT_EQ(g.GetPixel(1, 1), 0);
}

}  // namespace
}  // namespace cv
