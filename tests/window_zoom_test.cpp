// The window's zoom: the largest whole scale that fits the display at start, --zoom=N, Ctrl-+
// and Ctrl-- to change it, a window resized by hand holding the zoom that fits it, and every
// picture pixel a square of zoom x zoom window pixels.
#ifdef CURVADOR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontends/window/window_frontend.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_picture.h"
#include "support/background.h"
#include "support/e2e.h"
#include "support/raster.h"
#include "support/window_events.h"

namespace cv::window {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::KeyDown;
using testing::Text;

TEST(WindowZoom, TheLargestZoomWhoseFrameFits) {
  struct ZoomCase {
    int width, height, zoom;
  };
  // The frame at zoom z is 720z + 16 by 480z + 16.
  const ZoomCase cases[] = {
      {0, 0, 1},
      {735, 495, 1},
      {736, 496, 1},
      {1455, 976, 1},
      {1456, 975, 1},
      {1456, 976, 2},
      {1920, 1080, 2},
      {2176, 1456, 3},
      {3840, 2160, 4},
      {7680, 4320, 8},
      {100000, 100000, MostZoom},
  };
  for (const ZoomCase& c : cases) EXPECT_EQ(LargestZoom(c.width, c.height), c.zoom) << c.width << "x" << c.height;
  for (int zoom = 1; zoom <= MostZoom; ++zoom) {
    const FrameSize frame = FrameSizeAt(zoom);
    EXPECT_EQ(frame, (FrameSize{720 * zoom + 16, 480 * zoom + 16}));
    EXPECT_EQ(LargestZoom(frame.width, frame.height), zoom);
    if (zoom > 1) {
      EXPECT_EQ(LargestZoom(frame.width - 1, frame.height), zoom - 1);
    }
  }
}

TEST(WindowZoom, APictureIsNeverScaledBeyondTheZoom) {
  // The text screen (640 x 400) would take scale 9 in the frame of zoom 8; at zoom 8 it is 8.
  const FrameSize frame = FrameSizeAt(8);
  EXPECT_EQ(FitPicture(frame.width, frame.height, 640, 400).scale, 9);
  const Placement p = FitPicture(frame.width, frame.height, 640, 400, 8);
  EXPECT_EQ(p, (Placement{(frame.width - 640 * 8) / 2, (frame.height - 400 * 8) / 2, 8}));
  // A window too small for the zoom still shows the picture at the scale that fits.
  EXPECT_EQ(FitPicture(736, 496, 640, 480, 3).scale, 1);
}

uint32_t SurfaceColour(SDL_Surface* s, int x, int y) {
  Uint32 value = 0;
  std::memcpy(&value, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
  return value;
}

TEST(WindowZoom, EveryPicturePixelIsASquareOfZoomByZoomWindowPixels) {
  // A checkerboard of two colours with a diagonal of a third: any blending of neighbours would
  // show as a colour that is none of them, or as a block that is not square.
  ScreenPicture picture{24, 16, {}};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(x == y ? 14 : (x + y) % 2 ? 15 : 1);
  for (int zoom : {1, 2, 3, 5}) {
    const int w = picture.width * zoom + 2 * MinBorder, h = picture.height * zoom + 2 * MinBorder;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(SDL_CreateRGBSurfaceWithFormat(0, w + 40, h + 20, 32,
                                                                                              SDL_PIXELFORMAT_ARGB8888),
                                                               SDL_FreeSurface);
    ASSERT_TRUE(s) << SDL_GetError();
    ASSERT_TRUE(PaintFrame(s.get(), picture, 0, zoom));
    const Placement place = FitPicture(s->w, s->h, picture.width, picture.height, zoom);
    ASSERT_EQ(place.scale, zoom);
    const uint32_t colour[16] = {0,
                                 SDL_MapRGB(s->format, 0, 0, 0xAA),
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 SDL_MapRGB(s->format, 0xFF, 0xFF, 0x55),
                                 SDL_MapRGB(s->format, 0xFF, 0xFF, 0xFF)};
    for (int y = 0; y < picture.height * zoom; ++y)
      for (int x = 0; x < picture.width * zoom; ++x) {
        const uint8_t want = picture.pixels[static_cast<size_t>((y / zoom) * picture.width + x / zoom)];
        ASSERT_EQ(SurfaceColour(s.get(), place.x + x, place.y + y), colour[want])
            << "zoom " << zoom << " at " << x << "," << y;
      }
  }
}

// The keys as the window's translator sees them, and what each means to the window.
struct Translated {
  Bytes keys;
  std::vector<WindowKey> own;
};

Translated TranslateAll(const std::vector<SDL_Event>& events) {
  KeyTranslator t;
  Translated out;
  for (const SDL_Event& e : events) {
    const WindowKey own = t.Translate(e, out.keys);
    if (own != WindowKey::None) out.own.push_back(own);
  }
  return out;
}

TEST(WindowZoom, CtrlPlusAndCtrlMinusAreTheWindowsOwnAndTypeNothing) {
  struct ZoomKey {
    SDL_Keycode sym;
    Uint16 mod;
    const char* text;  // what SDL sends after it
    WindowKey own;
  };
  const ZoomKey cases[] = {
      {SDLK_EQUALS, KMOD_LCTRL, "=", WindowKey::ZoomIn},
      {SDLK_EQUALS, KMOD_LCTRL | KMOD_LSHIFT, "+", WindowKey::ZoomIn},
      {SDLK_PLUS, KMOD_RCTRL, "+", WindowKey::ZoomIn},
      {SDLK_KP_PLUS, KMOD_LCTRL | KMOD_NUM, "+", WindowKey::ZoomIn},
      {SDLK_MINUS, KMOD_LCTRL, "-", WindowKey::ZoomOut},
      {SDLK_MINUS, KMOD_LCTRL | KMOD_LSHIFT, "_", WindowKey::ZoomOut},
      {SDLK_KP_MINUS, KMOD_RCTRL, "-", WindowKey::ZoomOut},
  };
  for (const ZoomKey& c : cases) {
    const Translated t = TranslateAll({KeyDown(c.sym, c.mod), Text(c.text), KeyDown(SDLK_x), Text("x")});
    EXPECT_EQ(t.own, std::vector<WindowKey>{c.own}) << c.text;
    EXPECT_EQ(t.keys, Bytes{'x'}) << c.text;
  }
  // Without Ctrl, or with Alt as well, they are the program's keys: the text is typed.
  for (Uint16 mod : {Uint16{KMOD_NONE}, Uint16{KMOD_LSHIFT}, Uint16{KMOD_LCTRL | KMOD_LALT}}) {
    const Translated t = TranslateAll({KeyDown(SDLK_MINUS, mod), Text("-"), KeyDown(SDLK_EQUALS, mod), Text("+")});
    EXPECT_TRUE(t.own.empty()) << mod;
    EXPECT_EQ(t.keys, (Bytes{'-', '+'})) << mod;
  }
  // Only the one echo right after the key is kept out.
  EXPECT_EQ(TranslateAll({KeyDown(SDLK_MINUS, KMOD_LCTRL), Text("-"), Text("-")}).keys, Bytes{'-'});
}

// A window front-end on SDL's dummy video driver, whose display is 1024 x 768: zoom 1 fits it,
// zoom 2 (1456 x 976) does not.
class WindowZoomFrontend : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void Open(int zoom) {
    std::string error;
    std::unique_ptr<WindowFrontend> made = WindowFrontend::Create(true, error, zoom);
    ASSERT_TRUE(made) << error;
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    ASSERT_EQ(LargestZoom(usable.w, usable.h), 1) << usable.w << "x" << usable.h;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    window = made.get();
    platform = std::make_unique<Platform>(std::move(made), PortTargets{}, VideoAdapter::Vga);
  }
  FrameSize WindowSize() const {
    FrameSize size;
    SDL_GetWindowSize(window->window(), &size.width, &size.height);
    return size;
  }
  // Gives the window the events and then a key, and returns the bytes queued.
  Bytes Type(std::vector<SDL_Event> events) {
    events.push_back(Text("k"));
    for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    window->WaitForKey(*platform);
    Bytes bytes;
    while (!platform->keyboard.Empty()) bytes.push_back(platform->keyboard.ReadByte());
    return bytes;
  }

  WindowFrontend* window = nullptr;
  std::unique_ptr<Platform> platform;
};

// 1024 x 768 holds a frame of 720 x 480 at 1.4 (1008 + 16 wide), not only at the whole zoom 1.
TEST_F(WindowZoomFrontend, OpensAtTheLargestSizeThatFitsTheDisplay) {
  Open(0);
  EXPECT_DOUBLE_EQ(window->zoom(), 1.4);
  EXPECT_EQ(WindowSize(), (FrameSize{1024, 688}));
}

TEST_F(WindowZoomFrontend, OpensAtTheZoomAskedForAndShowsThePictureAtIt) {
  Open(2);
  EXPECT_EQ(window->zoom(), 2);
  EXPECT_EQ(WindowSize(), FrameSizeAt(2));
  window->Present(*platform);
  EXPECT_EQ(window->shown().width, 640);
  SDL_Surface* s = SDL_GetWindowSurface(window->window());
  ASSERT_TRUE(s);
  EXPECT_EQ((FrameSize{s->w, s->h}), FrameSizeAt(2));
}

TEST_F(WindowZoomFrontend, CtrlMinusZoomsOutToOneAndCtrlPlusStopsAtTheDisplay) {
  Open(2);
  EXPECT_EQ(Type({KeyDown(SDLK_MINUS, KMOD_LCTRL), Text("-")}), Bytes{'k'});
  EXPECT_EQ(window->zoom(), 1);
  EXPECT_EQ(WindowSize(), FrameSizeAt(1));
  EXPECT_EQ(Type({KeyDown(SDLK_KP_MINUS, KMOD_LCTRL)}), Bytes{'k'});
  EXPECT_EQ(window->zoom(), 1);
  // Zoom 2 does not fit the display: the window keeps zoom 1.
  EXPECT_EQ(Type({KeyDown(SDLK_EQUALS, KMOD_LCTRL), Text("=")}), Bytes{'k'});
  EXPECT_EQ(window->zoom(), 1);
  EXPECT_EQ(WindowSize(), FrameSizeAt(1));
}

TEST_F(WindowZoomFrontend, AWindowResizedByHandHoldsTheZoomThatFitsIt) {
  Open(1);
  SDL_SetWindowSize(window->window(), 1500, 1000);
  EXPECT_EQ(Type({}), Bytes{'k'});
  EXPECT_DOUBLE_EQ(window->zoom(), 2.05);  // the height limits it: (1000 - 16) / 480
  SDL_SetWindowSize(window->window(), 700, 400);
  EXPECT_EQ(Type({}), Bytes{'k'});
  EXPECT_EQ(window->zoom(), 1);
}

using test::Xdotool;

// The window's size as the X server has it.
FrameSize XWindowSize(const std::string& display, const std::string& id) {
  const std::string shell = Xdotool(display, {"getwindowgeometry", "--shell", id});
  FrameSize size;
  for (const auto& [name, value] : {std::pair{"WIDTH=", &size.width}, std::pair{"HEIGHT=", &size.height}}) {
    const size_t at = shell.find(name);
    if (at != std::string::npos) *value = std::atoi(shell.c_str() + at + std::strlen(name));
  }
  return size;
}

// The window's size once it is `want`, or as it is after a few seconds of waiting for the X
// server to resize it.
FrameSize XWindowSizeOnce(const std::string& display, const std::string& id, FrameSize want) {
  FrameSize size = XWindowSize(display, id);
  for (int tries = 0; tries < 50 && size != want; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    size = XWindowSize(display, id);
  }
  return size;
}

// On a display of 2400 x 1600 the window opens at zoom 3.3, as large as the display's height
// allows (2392 x 1600); Ctrl-- typed into it as a user does makes it zoom 3, then 2, and Ctrl-+
// zoom 3 again (zoom 4 needs 2896 x 1936).
TEST(WindowZoomOnADisplay, OpensAtTheZoomThatFitsAndTheKeysResizeIt) {
  if (!test::ToolPresent("Xvfb") || !test::ToolPresent("xdotool")) GTEST_SKIP() << "Xvfb and xdotool not installed";
  test::E2eRun run;
  if (!run.resources()) GTEST_SKIP() << "resource files not built";
  test::VirtualDisplay display("2400x1600x24");
  if (display.name().empty()) GTEST_SKIP() << "Xvfb did not start";
  test::Background program({CURVADOR_BINARY, "--frontend=window", "--quiet"}, test::WindowEnvironment(display.name()),
                           -1, run.dir());
  ASSERT_TRUE(program.started());
  const std::string& x = display.name();
  std::string id = Xdotool(x, {"search", "--sync", "--name", "^Curvador"});
  id = id.substr(0, id.find('\n'));
  ASSERT_FALSE(id.empty()) << "no window";
  EXPECT_EQ(XWindowSizeOnce(x, id, FrameSize{2392, 1600}), (FrameSize{2392, 1600}));
  Xdotool(x, {"windowfocus", "--sync", id, "key", "ctrl+minus"});
  EXPECT_EQ(XWindowSizeOnce(x, id, FrameSizeAt(3)), FrameSizeAt(3));
  Xdotool(x, {"key", "ctrl+minus"});
  EXPECT_EQ(XWindowSizeOnce(x, id, FrameSizeAt(2)), FrameSizeAt(2));
  Xdotool(x, {"key", "ctrl+plus"});
  EXPECT_EQ(XWindowSizeOnce(x, id, FrameSizeAt(3)), FrameSizeAt(3));
  Xdotool(x, {"key", "ctrl+plus"});
  EXPECT_EQ(XWindowSize(x, id), FrameSizeAt(3)) << "zoom 4 does not fit the display";
  Xdotool(x, {"key", "Escape"});
}

}  // namespace
}  // namespace cv::window

#endif  // CURVADOR_HAVE_WINDOW
