// The window's picture of the PC screen: glyphs, colours, blink and cursor of the text screen,
// the graphics page, the whole-factor scaling and the border in an SDL surface.
#ifdef CURVADOR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "frontends/window/glyphs.h"
#include "frontends/window/window_picture.h"

namespace cv::window {
namespace {

// Rows of unifont glyphs as its .hex file writes them (two hex digits a row, top first).
std::array<uint8_t, 16> HexRows(const std::string& digits) {
  std::array<uint8_t, 16> rows{};
  for (size_t r = 0; r < 16; ++r) rows[r] = static_cast<uint8_t>(std::stoi(digits.substr(2 * r, 2), nullptr, 16));
  return rows;
}

struct GlyphCase {
  uint8_t ch;
  const char* hex;  // the line of the code point in unifont.hex
};

TEST(WindowGlyphs, CodePage437CharactersTakeUnifontsGlyphOfTheirCodePoint) {
  const GlyphCase cases[] = {
      {'A', "0000000018242442427E424242420000"},   // U+0041
      {0x87, "0000000000003C4240404040423C0830"},  // c cedilla, U+00E7
      {0xC9, "0000000000001F101714141414141414"},  // double frame corner, U+2554
      {0xB0, "88228822882288228822882288228822"},  // light shade, U+2591
      {0xDB, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},  // full block, U+2588
      {0x01, "000000003C4281A581A599423C000000"},  // smiley, U+263A
      {0x7F, "000000000000182442424242427E0000"},  // house, U+2302
      {0x00, "00000000000000000000000000000000"},  // shown as a blank
      {0xFF, "00000000000000000000000000000000"},  // no-break space, U+00A0
  };
  for (const GlyphCase& c : cases) EXPECT_EQ(TextGlyphs[c.ch], HexRows(c.hex)) << "character " << int(c.ch);
}

VideoMemory BlankScreen(uint8_t attr) {
  VideoMemory v;
  for (Cell& c : v.cells) c = Cell{' ', attr};
  v.cursorVisible = false;
  return v;
}

uint8_t At(const ScreenPicture& p, int x, int y) { return p.pixels[static_cast<size_t>(y * p.width + x)]; }

// The 8 x 16 pixels of the cell at (row, col), 1-based, each as the colour expected from the
// glyph rows: `fg` where a bit is set, `bg` elsewhere.
void ExpectCell(const ScreenPicture& p, int row, int col, const std::array<uint8_t, 16>& rows, uint8_t fg, uint8_t bg) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t want = (rows[static_cast<size_t>(y)] >> (7 - x)) & 1 ? fg : bg;
      ASSERT_EQ(At(p, (col - 1) * 8 + x, (row - 1) * 16 + y), want)
          << "cell " << row << "," << col << " x " << x << " y " << y;
    }
}

TEST(WindowTextScreen, CellsShowTheirGlyphInTheAttributesColours) {
  VideoMemory v = BlankScreen(0x1F);
  v.at(1, 1) = Cell{'A', 0x1E};     // yellow on blue
  v.at(25, 80) = Cell{0x87, 0x6E};  // yellow on brown, the field colour
  v.at(12, 40) = Cell{0xC9, 0x70};  // black on light grey
  ScreenPicture p;
  DrawTextScreen(v, BlinkPhase{true, true}, p);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 400);
  ASSERT_EQ(p.pixels.size(), 640u * 400u);
  ExpectCell(p, 1, 1, HexRows("0000000018242442427E424242420000"), 14, 1);
  ExpectCell(p, 25, 80, HexRows("0000000000003C4240404040423C0830"), 14, 6);
  ExpectCell(p, 12, 40, HexRows("0000000000001F101714141414141414"), 0, 7);
  // A blank cell beside them is all background.
  ExpectCell(p, 1, 2, {}, 15, 1);
}

TEST(WindowTextScreen, BlinkBitHidesTheForegroundInTheDarkHalfAndLeavesTheBackground) {
  VideoMemory v = BlankScreen(0x1F);
  v.at(3, 5) = Cell{'A', 0x87};  // the invalid mark: blinking light grey on black
  v.at(3, 6) = Cell{'A', 0xF0};  // blink with background nibble 15: background 7
  const auto a = HexRows("0000000018242442427E424242420000");
  ScreenPicture shown, dark;
  DrawTextScreen(v, BlinkPhase{true, true}, shown);
  DrawTextScreen(v, BlinkPhase{false, true}, dark);
  ExpectCell(shown, 3, 5, a, 7, 0);
  ExpectCell(dark, 3, 5, {}, 7, 0);
  ExpectCell(shown, 3, 6, a, 0, 7);
  ExpectCell(dark, 3, 6, {}, 0, 7);
  // Cells without the blink bit do not change.
  v.at(3, 5) = Cell{'A', 0x07};
  DrawTextScreen(v, BlinkPhase{false, true}, dark);
  ExpectCell(dark, 3, 5, a, 7, 0);
}

TEST(WindowTextScreen, CursorUnderlinesTheBottomQuarterOfItsCellInTheForeground) {
  VideoMemory v = BlankScreen(0x1F);
  v.at(7, 30) = Cell{'A', 0x6E};
  v.cursorRow = 7;
  v.cursorCol = 30;
  v.cursorVisible = true;
  auto withCursor = HexRows("0000000018242442427E424242420000");
  for (size_t y = 12; y < 16; ++y) withCursor[y] = 0xFF;
  ScreenPicture p;
  DrawTextScreen(v, BlinkPhase{true, true}, p);
  ExpectCell(p, 7, 30, withCursor, 14, 6);
  ExpectCell(p, 7, 31, {}, 15, 1);

  // The cursor's dark half, and the cursor switched off, show the cell alone.
  DrawTextScreen(v, BlinkPhase{true, false}, p);
  ExpectCell(p, 7, 30, HexRows("0000000018242442427E424242420000"), 14, 6);
  v.cursorVisible = false;
  DrawTextScreen(v, BlinkPhase{true, true}, p);
  ExpectCell(p, 7, 30, HexRows("0000000018242442427E424242420000"), 14, 6);
}

TEST(WindowTextScreen, CursorOutsideTheScreenIsNotDrawn) {
  VideoMemory v = BlankScreen(0x1F);
  v.cursorVisible = true;
  ScreenPicture blank;
  DrawTextScreen(BlankScreen(0x1F), BlinkPhase{true, true}, blank);
  for (auto [row, col] : {std::pair{26, 1}, {0, 1}, {1, 81}, {1, 0}, {-5, 200}}) {
    v.cursorRow = row;
    v.cursorCol = col;
    ScreenPicture p;
    DrawTextScreen(v, BlinkPhase{true, true}, p);
    EXPECT_EQ(p, blank) << row << "," << col;
  }
}

TEST(WindowBlink, PhasesFollowTheClock) {
  // Text: shown for the first 267 ms of 534; cursor: shown for the first 134 ms of 267.
  EXPECT_EQ(PhaseAt(0), (BlinkPhase{true, true}));
  EXPECT_EQ(PhaseAt(133), (BlinkPhase{true, true}));
  EXPECT_EQ(PhaseAt(134), (BlinkPhase{true, false}));
  EXPECT_EQ(PhaseAt(266), (BlinkPhase{true, false}));
  EXPECT_EQ(PhaseAt(267), (BlinkPhase{false, true}));
  EXPECT_EQ(PhaseAt(533), (BlinkPhase{false, false}));
  EXPECT_EQ(PhaseAt(534), (BlinkPhase{true, true}));
}

TEST(WindowGraphicsScreen, EveryModeAtItsOwnSizeWithZeroShowingTheBackground) {
  struct ModeCase {
    VideoAdapter adapter;
    int width, height;
  };
  for (const ModeCase& m : {ModeCase{VideoAdapter::Vga, 640, 480},
                            {VideoAdapter::Ega, 640, 350},
                            {VideoAdapter::Cga, 640, 200},
                            {VideoAdapter::Hercules, 720, 348},
                            {VideoAdapter::Att, 640, 400}}) {
    Graphics g;
    ASSERT_EQ(g.Start(m.adapter), 0);
    g.SetBkColor(1);
    g.PutPixel(0, 0, 4);
    g.PutPixel(m.width - 1, m.height - 1, 15);
    g.PutPixel(10, 20, 14);
    ScreenPicture p;
    DrawGraphicsScreen(g, p);
    ASSERT_EQ(p.width, m.width);
    ASSERT_EQ(p.height, m.height);
    ASSERT_EQ(p.pixels.size(), static_cast<size_t>(m.width * m.height));
    EXPECT_EQ(At(p, 0, 0), 4);
    EXPECT_EQ(At(p, m.width - 1, m.height - 1), 15);
    EXPECT_EQ(At(p, 10, 20), 14);
    EXPECT_EQ(At(p, 11, 20), 1);
    EXPECT_EQ(At(p, m.width - 2, m.height - 1), 1);
  }
}

TEST(WindowGraphicsScreen, PlatformChoosesGraphicsWhileActiveAndItsBorderIsBlack) {
  Platform platform(nullptr, PortTargets{}, VideoAdapter::Ega);
  platform.video = BlankScreen(0x1F);
  platform.video.border = 1;
  ScreenPicture p;
  DrawScreen(platform, BlinkPhase{}, p);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 400);
  EXPECT_EQ(BorderColour(platform), 1);
  ASSERT_EQ(platform.graphics.Start(platform.adapter), 0);
  DrawScreen(platform, BlinkPhase{}, p);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 350);
  EXPECT_EQ(BorderColour(platform), 0);
  platform.graphics.Close();
  EXPECT_EQ(BorderColour(platform), 1);
}

TEST(WindowPlacement, LargestWholeScaleLeavingTheBorderCentred) {
  struct FitCase {
    int windowW, windowH, w, h;
    Placement want;
  };
  const FitCase cases[] = {
      {1456, 976, 640, 400, {88, 88, 2}},   // text screen in the doubled window
      {1456, 976, 720, 348, {8, 140, 2}},   // Hercules: 1440 wide leaves exactly the border
      {1456, 976, 640, 480, {88, 8, 2}},    // VGA: 960 high
      {1456, 976, 640, 200, {88, 288, 2}},  // CGA: the width limits the scale
      {656, 416, 640, 400, {8, 8, 1}},      {655, 416, 640, 400, {7, 8, 1}},  // too small for the border at 1: still 1
      {600, 300, 640, 400, {-20, -50, 1}},  // smaller than the picture: centred and cut
      {3000, 2000, 720, 348, {60, 304, 4}},
  };
  for (const FitCase& c : cases)
    EXPECT_EQ(FitPicture(c.windowW, c.windowH, c.w, c.h), c.want)
        << c.windowW << "x" << c.windowH << " " << c.w << "x" << c.h;
}

// The PC colours as red, green, blue.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b; }
constexpr uint32_t Black = Rgb(0, 0, 0), Blue = Rgb(0, 0, 0xAA), Brown = Rgb(0xAA, 0x55, 0),
                   Yellow = Rgb(0xFF, 0xFF, 0x55), White = Rgb(0xFF, 0xFF, 0xFF), Red = Rgb(0xAA, 0, 0);

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr MakeSurface(int w, int h, Uint32 format) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
}

uint32_t SurfaceRgb(SDL_Surface* s, int x, int y) {
  const int bpp = s->format->BytesPerPixel;
  const uint8_t* at = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
  Uint32 value = 0;
  if (bpp == 4)
    std::memcpy(&value, at, 4);
  else if (bpp == 3)
    value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (at[0] | (at[1] << 8) | (at[2] << 16))
                                            : ((at[0] << 16) | (at[1] << 8) | at[2]);
  Uint8 r, g, b;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return Rgb(r, g, b);
}

TEST(WindowFrame, TextScreenAtScaleOneInsideTheBorderColour) {
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB24}) {
    SurfacePtr s = MakeSurface(656, 416, format);
    ASSERT_TRUE(s) << SDL_GetError();
    VideoMemory v = BlankScreen(0x1F);
    v.at(1, 1) = Cell{0xDB, 0x1E};   // full block: all yellow
    v.at(25, 80) = Cell{' ', 0x6E};  // all brown
    ScreenPicture p;
    DrawTextScreen(v, BlinkPhase{true, true}, p);
    ASSERT_TRUE(PaintFrame(s.get(), p, 4));
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    // The border: 8 pixels on every side in red (colour 4).
    EXPECT_EQ(SurfaceRgb(s.get(), 0, 0), Red);
    EXPECT_EQ(SurfaceRgb(s.get(), 7, 200), Red);
    EXPECT_EQ(SurfaceRgb(s.get(), 648, 200), Red);
    EXPECT_EQ(SurfaceRgb(s.get(), 300, 408), Red);
    EXPECT_EQ(SurfaceRgb(s.get(), 655, 415), Red);
    // The picture from (8, 8).
    EXPECT_EQ(SurfaceRgb(s.get(), 8, 8), Yellow);
    EXPECT_EQ(SurfaceRgb(s.get(), 15, 23), Yellow);
    EXPECT_EQ(SurfaceRgb(s.get(), 16, 8), Blue);
    EXPECT_EQ(SurfaceRgb(s.get(), 8, 24), Blue);
    EXPECT_EQ(SurfaceRgb(s.get(), 8 + 632, 8 + 384), Brown);
    EXPECT_EQ(SurfaceRgb(s.get(), 647, 407), Brown);
    EXPECT_EQ(SurfaceRgb(s.get(), 639, 407), Blue);
  }
}

TEST(WindowFrame, GraphicsPageScaledByTwoEachPixelASquare) {
  Graphics g;
  ASSERT_EQ(g.Start(VideoAdapter::Cga), 0);  // 640 x 200
  g.PutPixel(0, 0, 15);
  g.PutPixel(639, 199, 14);
  g.PutPixel(100, 50, 6);
  ScreenPicture p;
  DrawGraphicsScreen(g, p);
  // 1296 x 416: scale 2 (1280 x 400) from (8, 8).
  SurfacePtr s = MakeSurface(1296, 416, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(s);
  ASSERT_TRUE(PaintFrame(s.get(), p, 1));
  EXPECT_EQ(SurfaceRgb(s.get(), 7, 7), Blue);  // border
  for (auto [x, y] : {std::pair{8, 8}, {9, 8}, {8, 9}, {9, 9}})
    EXPECT_EQ(SurfaceRgb(s.get(), x, y), White) << x << "," << y;
  EXPECT_EQ(SurfaceRgb(s.get(), 10, 8), Black);
  EXPECT_EQ(SurfaceRgb(s.get(), 8, 10), Black);
  for (auto [x, y] : {std::pair{208, 108}, {209, 109}}) EXPECT_EQ(SurfaceRgb(s.get(), x, y), Brown);
  EXPECT_EQ(SurfaceRgb(s.get(), 210, 108), Black);
  for (auto [x, y] : {std::pair{1286, 406}, {1287, 407}}) EXPECT_EQ(SurfaceRgb(s.get(), x, y), Yellow);
  EXPECT_EQ(SurfaceRgb(s.get(), 1288, 408), Blue);
}

TEST(WindowFrame, SurfaceSmallerThanThePictureShowsItsMiddle) {
  Graphics g;
  ASSERT_EQ(g.Start(VideoAdapter::Vga), 0);
  g.PutPixel(320, 240, 14);
  g.PutPixel(0, 0, 15);
  ScreenPicture p;
  DrawGraphicsScreen(g, p);
  // 100 x 50: the picture stands at (-270, -215); its pixel (320, 240) lands on (50, 25).
  SurfacePtr s = MakeSurface(100, 50, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(PaintFrame(s.get(), p, 2));
  EXPECT_EQ(SurfaceRgb(s.get(), 50, 25), Yellow);
  EXPECT_EQ(SurfaceRgb(s.get(), 0, 0), Black);
  EXPECT_EQ(SurfaceRgb(s.get(), 51, 25), Black);
}

TEST(WindowFrame, EmptyOrShortPictureLeavesTheBorderAlone) {
  SurfacePtr s = MakeSurface(40, 30, SDL_PIXELFORMAT_ARGB8888);
  ScreenPicture empty;
  ASSERT_TRUE(PaintFrame(s.get(), empty, 1));
  EXPECT_EQ(SurfaceRgb(s.get(), 20, 15), Blue);
  ScreenPicture shortPicture{10, 10, std::vector<uint8_t>(50, 15)};
  ASSERT_TRUE(PaintFrame(s.get(), shortPicture, 2));
  EXPECT_EQ(SurfaceRgb(s.get(), 20, 15), Rgb(0, 0xAA, 0));
  EXPECT_FALSE(PaintFrame(nullptr, empty, 1));
}

// Whether two surfaces of one size hold the same pixels.
bool SameSurface(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                    static_cast<const uint8_t*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(a->w * a->format->BytesPerPixel)) != 0)
      return false;
  return true;
}

// What the window does while a form waits: it draws only the picture pixels that changed. Over
// whole and other zooms, and windows larger and smaller than the frame, the old frame with the
// changed area drawn over it is the new frame drawn whole.
TEST(WindowFrame, DrawingWhatChangedGivesTheFrameDrawnWhole) {
  VideoMemory before = BlankScreen(0x1F);
  before.at(3, 10) = Cell{'A', 0x1E};
  before.cursorRow = 5, before.cursorCol = 7, before.cursorVisible = true;
  struct Change {
    const char* what;
    BlinkPhase phase;
    void (*apply)(VideoMemory&);
  };
  const Change changes[] = {
      {"the cursor blinks off", {true, false}, [](VideoMemory&) {}},
      {"a character typed",
       {true, true},
       [](VideoMemory& v) {
         v.at(5, 7) = Cell{'x', 0x1E};
       }},
      {"the cursor moves", {true, true}, [](VideoMemory& v) { v.cursorCol = 60; }},
      {"the corners change",
       {true, true},
       [](VideoMemory& v) {
         v.at(1, 1) = Cell{0xDB, 0x4E}, v.at(25, 80) = Cell{'z', 0x2F};
       }},
  };
  struct Window {
    int w, h;
    double zoom;
  };
  const Window windows[] = {{736, 496, 1}, {1024, 688, 1.4}, {1472, 992, 2}, {1300, 900, 1.7}, {500, 300, 1}};
  for (const Window& win : windows) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.what) + " at zoom " + std::to_string(win.zoom) + " in " + std::to_string(win.w) + "x" +
                   std::to_string(win.h));
      VideoMemory after = before;
      c.apply(after);
      ScreenPicture old, now;
      DrawTextScreen(before, BlinkPhase{true, true}, old);
      DrawTextScreen(after, c.phase, now);
      SurfacePtr updated = MakeSurface(win.w, win.h, SDL_PIXELFORMAT_RGB24);
      SurfacePtr whole = MakeSurface(win.w, win.h, SDL_PIXELFORMAT_RGB24);
      ASSERT_TRUE(updated && whole) << SDL_GetError();
      ASSERT_TRUE(PaintFrame(updated.get(), old, 1, win.zoom));
      const PictureArea changed = ChangedArea(old, now);
      ASSERT_GT(changed.width, 0);
      const PictureArea drawn = PaintPictureArea(updated.get(), now, changed, win.zoom);
      ASSERT_TRUE(PaintFrame(whole.get(), now, 1, win.zoom));
      EXPECT_TRUE(SameSurface(updated.get(), whole.get()));
      // What is sent to the screen lies in the window and is no larger than the change needs.
      EXPECT_GE(drawn.x, 0);
      EXPECT_LE(drawn.x + drawn.width, win.w);
      EXPECT_LE(drawn.width, static_cast<int>(changed.width * win.zoom) + 2);
      EXPECT_LE(drawn.height, static_cast<int>(changed.height * win.zoom) + 2);
    }
  }
}

TEST(WindowFrame, TheChangedAreaBoundsEveryChangedPixel) {
  ScreenPicture a{8, 4, std::vector<uint8_t>(32, 1)};
  ScreenPicture b = a;
  EXPECT_EQ(ChangedArea(a, b).width, 0);
  b.pixels[1 * 8 + 6] = 2;
  b.pixels[3 * 8 + 2] = 3;
  EXPECT_EQ(ChangedArea(a, b), (PictureArea{2, 1, 5, 3}));
  const ScreenPicture other{4, 4, std::vector<uint8_t>(16, 1)};
  EXPECT_EQ(ChangedArea(a, other), (PictureArea{0, 0, 4, 4}));  // another mode: all of it
}

// A screen without a blink wakes the window for nothing; with one, at its next change.
TEST(WindowBlink, OnlyWhatBlinksOnTheScreenWakesTheWindow) {
  EXPECT_EQ(MsToNextBlink(0, Blinking{false, false}), -1);
  EXPECT_EQ(MsToNextBlink(1000, Blinking{false, false}), -1);
  EXPECT_EQ(MsToNextBlink(0, Blinking{false, true}), CursorBlinkPeriodMs / 2 + 1);
  EXPECT_EQ(MsToNextBlink(0, Blinking{true, false}), TextBlinkPeriodMs / 2 + 1);
  EXPECT_EQ(MsToNextBlink(100, Blinking{true, true}), CursorBlinkPeriodMs / 2 - 100 + 1);
  VideoMemory v = BlankScreen(0x1F);
  v.cursorVisible = false;
  EXPECT_FALSE(BlinkingOn(v).cursor);
  EXPECT_FALSE(BlinkingOn(v).text);
  v.cursorVisible = true;
  v.cursorRow = 3, v.cursorCol = 4;
  EXPECT_TRUE(BlinkingOn(v).cursor);
  v.cursorRow = 26;  // parked below the screen
  EXPECT_FALSE(BlinkingOn(v).cursor);
  v.at(2, 2).attr = 0x9F;
  EXPECT_TRUE(BlinkingOn(v).text);
}

}  // namespace
}  // namespace cv::window

#endif  // CURVADOR_HAVE_WINDOW
