// The window front-end on SDL's dummy video driver: what the window surface shows, keys
// from queued events, screenshots, the tone's wait, and closing the window.
#ifdef CURVADOR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "control/control.h"
#include "program/program.h"
#include "support/case_name.h"
#include "support/control_files.h"
#include "app/run_until_exit.h"
#include "platform/machine/keys.h"
#include "platform/system/run_error.h"
#include "support/window_events.h"
#include "frontends/window/window_frontend.h"
#include "support/temp_dir.h"

namespace cv::window {
namespace {

using testfiles::PrintTo;

constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b; }
constexpr uint32_t Black = Rgb(0, 0, 0), Blue = Rgb(0, 0, 0xAA), Green = Rgb(0, 0xAA, 0),
                   Yellow = Rgb(0xFF, 0xFF, 0x55);

// Reads the raw pixel and lets SDL decode it by the surface's own format, so the expected colours
// hold whatever pixel layout the video driver picks.
uint32_t SurfaceRgb(SDL_Surface* s, int x, int y) {
  const int bpp = s->format->BytesPerPixel;
  // Rows are pitch bytes apart, which may be more than width times bytes per pixel.
  const uint8_t* at = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
  Uint32 value = 0;
  std::memcpy(&value, at, static_cast<size_t>(std::min(bpp, 4)));
  Uint8 r, g, b;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return Rgb(r, g, b);
}

using testing::KeyDown;
using testing::Text;

// SDL copies the event into its queue and answers 1 when it was added. A failed ASSERT marks the
// test as failed but only leaves this function, not the test that called it.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Takes all queued bytes, testing Empty before each read. An extended key shows up as two bytes, 0
// and its code.
std::vector<uint8_t> Drain(Keyboard& k) {
  std::vector<uint8_t> bytes;
  while (!k.Empty()) bytes.push_back(k.ReadByte());
  return bytes;
}

// A window front-end on the dummy video driver (or the offscreen one) and silent dummy audio,
// in a fresh current folder.
class WindowFrontendRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the driver variables when its subsystems start, so both must be set before Create.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<WindowFrontend> made;
    // An SDL build may lack one of the two drivers; the first that gives a front-end is used, and
    // the error shown is that of the last try.
    for (const char* driver : {"dummy", "offscreen"}) {
      setenv("SDL_VIDEODRIVER", driver, 1);
      made = WindowFrontend::Create(false, error);
      if (made) break;
    }
    ASSERT_TRUE(made) << error;
    // Opening the window may queue events of its own; they are dropped so that each test meets
    // only the events it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Taken before the move in the next line, which leaves made empty. The platform holds the
    // front-end from then on, so this pointer is not for use after TearDown.
    window = made.get();
    platform = std::make_unique<Platform>(std::move(made), PortTargets{}, VideoAdapter::Ega);
  }
  void TearDown() override { platform.reset(); }

  // Asked for anew each time, since SDL may replace the window's surface when the window changes
  // size.
  SDL_Surface* Surface() { return SDL_GetWindowSurface(window->window()); }

  // The order of these members matters: chdir is built from dir's path, and on destruction the old
  // current folder is restored before the temporary one goes.
  test::TempDir dir;
  test::ScopedChdir chdir{dir.path()};
  WindowFrontend* window = nullptr;
  std::unique_ptr<Platform> platform;
};

TEST_F(WindowFrontendRun, PresentPaintsTheTextScreenAndThenTheGraphicsPageIntoTheWindow) {
  VideoMemory& v = platform->video;
  for (Cell& c : v.cells) c = Cell{' ', 0x1F};
  v.at(1, 1) = Cell{0xDB, 0x1E};  // full block, yellow
  v.cursorVisible = false;
  v.border = 2;
  window->Present(*platform);
  SDL_Surface* s = Surface();
  ASSERT_TRUE(s) << SDL_GetError();
  // The window opened as large as the dummy display (1024 x 768) allows, at zoom 1.4: the text
  // screen is 896 x 560, centred, each character cell 11 or 12 window pixels wide.
  const PictureArea text = PlacePicture(s->w, s->h, 640, 400, window->zoom());
  ASSERT_EQ(text, (PictureArea{64, 64, 896, 560}));
  EXPECT_EQ(SurfaceRgb(s, 0, 0), Green);
  EXPECT_EQ(SurfaceRgb(s, text.x - 1, text.y), Green);
  EXPECT_EQ(SurfaceRgb(s, text.x, text.y), Yellow);
  EXPECT_EQ(SurfaceRgb(s, text.x + 11, text.y + 22), Yellow);  // 8 columns of 640 in 896: 11.2
  EXPECT_EQ(SurfaceRgb(s, text.x + 12, text.y), Blue);
  EXPECT_EQ(SurfaceRgb(s, text.x, text.y + 23), Blue);
  EXPECT_EQ(SurfaceRgb(s, text.x + text.width - 1, text.y + text.height - 1), Blue);
  EXPECT_EQ(SurfaceRgb(s, text.x + text.width, text.y), Green);
  EXPECT_EQ(window->shown().width, 640);

  ASSERT_EQ(platform->graphics.Start(platform->adapter), 0);
  platform->graphics.PutPixel(5, 7, 14);
  window->Present(*platform);
  s = Surface();
  // The EGA page at 1.4: 896 x 490; its pixel 5 is window columns 7 and 8 (5 * 1.4 = 7 to 8.4).
  const PictureArea page = PlacePicture(s->w, s->h, 640, 350, window->zoom());
  ASSERT_EQ(page, (PictureArea{64, 99, 896, 490}));
  EXPECT_EQ(SurfaceRgb(s, 0, 0), Black);  // a graphics mode shows a black border
  EXPECT_EQ(SurfaceRgb(s, page.x + 7, page.y + 10), Yellow);
  EXPECT_EQ(SurfaceRgb(s, page.x + 8, page.y + 11), Yellow);
  EXPECT_EQ(SurfaceRgb(s, page.x + 6, page.y + 10), Black);
  EXPECT_EQ(SurfaceRgb(s, page.x + 9, page.y + 10), Black);
  EXPECT_EQ(window->shown().height, 350);
}

TEST_F(WindowFrontendRun, WaitForKeyQueuesTheKeysOfTheWaitingEvents) {
  Push(KeyDown(SDLK_F1));
  Push(KeyDown(SDLK_a));
  Push(Text("a"));
  Push(KeyDown(SDLK_p, KMOD_LALT));
  Push(Text("p"));
  Push(Text("\xC3\xA7"));
  window->WaitForKey(*platform);
  EXPECT_EQ(Drain(platform->keyboard), (std::vector<uint8_t>{0, 59, 'a', 0, 25, 0x87}));
}

TEST_F(WindowFrontendRun, KeyWaitingTakesWaitingEventsWithoutBlocking) {
  EXPECT_FALSE(window->KeyWaiting(*platform));
  Push(Text("z"));
  EXPECT_TRUE(window->KeyWaiting(*platform));
  EXPECT_EQ(Drain(platform->keyboard), (std::vector<uint8_t>{'z'}));
}

TEST_F(WindowFrontendRun, DiscardTypeAheadDropsTheKeysTypedSoFar) {
  Push(KeyDown(SDLK_a));
  Push(Text("a"));
  Push(KeyDown(SDLK_RETURN));
  window->DiscardTypeAhead(*platform);
  EXPECT_TRUE(platform->keyboard.Empty());
  Push(KeyDown(SDLK_F2));
  window->WaitForKey(*platform);
  EXPECT_EQ(Drain(platform->keyboard), (std::vector<uint8_t>{0, 60}));
}

// Gives an empty string when the file is too short, so a cut-off picture fails the comparison
// where substr could throw.
std::string Bytes(const std::string& s, size_t at, size_t n) { return s.size() >= at + n ? s.substr(at, n) : ""; }

TEST_F(WindowFrontendRun, ScreenshotKeySavesTheNextFreeNumberAndTypesNothing) {
  test::WriteBytes("curvador-shot-001.png", "older");
  for (Cell& c : platform->video.cells) c = Cell{' ', 0x1F};
  Push(KeyDown(SDLK_F12));
  Push(KeyDown(SDLK_x));
  Push(Text("x"));
  window->WaitForKey(*platform);
  EXPECT_EQ(Drain(platform->keyboard), (std::vector<uint8_t>{'x'}));
  EXPECT_EQ(test::ReadBytes("curvador-shot-001.png"), "older");
  ASSERT_TRUE(std::filesystem::exists("curvador-shot-002.png"));
  const std::string png = test::ReadBytes("curvador-shot-002.png");
  EXPECT_EQ(Bytes(png, 0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // IHDR: 640 x 400, 4 bits a pixel, palette colours.
  EXPECT_EQ(Bytes(png, 12, 4), "IHDR");
  EXPECT_EQ(Bytes(png, 16, 8), std::string("\0\0\x02\x80\0\0\x01\x90", 8));
  EXPECT_EQ(Bytes(png, 24, 2), std::string("\x04\x03", 2));
  EXPECT_NE(std::string(SDL_GetWindowTitle(window->window())).find("curvador-shot-002.png"), std::string::npos);

  // In graphics mode the picture has the page's size.
  ASSERT_EQ(platform->graphics.Start(VideoAdapter::Hercules), 0);
  EXPECT_EQ(window->SaveScreenshot(*platform), "curvador-shot-003.png");
  EXPECT_EQ(Bytes(test::ReadBytes("curvador-shot-003.png"), 16, 8), std::string("\0\0\x02\xD0\0\0\x01\x5C", 8));
}

// A name is taken only by creating the file: a link at it, dangling or not, is passed by and
// nothing is written through it.
TEST_F(WindowFrontendRun, AScreenshotIsNeverWrittenThroughALink) {
  test::TempDir outside;
  const std::filesystem::path victim = outside.path() / "victim.png", missing = outside.path() / "missing.png";
  test::WriteBytes(victim, "kept");
  std::filesystem::create_symlink(victim, "curvador-shot-001.png");
  std::filesystem::create_symlink(missing, "curvador-shot-002.png");
  EXPECT_EQ(window->SaveScreenshot(*platform), "curvador-shot-003.png");
  EXPECT_EQ(test::ReadBytes(victim), "kept");
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(std::filesystem::is_symlink("curvador-shot-002.png"));
  EXPECT_EQ(Bytes(test::ReadBytes("curvador-shot-003.png"), 0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(WindowFrontendRun, FeedbackIsShownInTheTitleBarAndNotOnTheScreen) {
  const VideoMemory before = platform->video;
  platform->Feedback("printed page 1 to out.pdf");
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window->window())), "Curvador - printed page 1 to out.pdf");
  platform->Notice(
      "Gr\xA0"
      "fico");  // code page 437 text
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window->window())), "Curvador - Gr\u00e1fico");
  EXPECT_EQ(platform->video.cells, before.cells);
}

SDL_Event Click(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y, Uint32 buttons) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = buttons;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// The first window pixel that shows picture column (row) `n` of a picture `pixels` wide (high)
// that fills `area`: the window shows each window pixel's nearest picture pixel.
int WindowX(const PictureArea& area, int pixels, int n) { return area.x + (n * area.width + pixels - 1) / pixels; }
int WindowY(const PictureArea& area, int pixels, int n) { return area.y + (n * area.height + pixels - 1) / pixels; }

TEST_F(WindowFrontendRun, ThePreviewCursorIsDrawnOverThePageAndItsReadoutIsInTheTitleBar) {
  Graphics& g = platform->graphics;
  ASSERT_EQ(g.Start(platform->adapter), 0);
  g.SetColor(15);
  g.Rectangle(155, 21, 595, 240);
  const std::vector<uint8_t> memory = g.pixels();
  window->ShowOverlay(
      *platform,
      PreviewCursor{
          .column = 300, .top = 21, .bottom = 240, .colour = 14, .marks = {{100, 12}}, .readout = "x=12.50 A=38.21"});
  window->Present(*platform);
  SDL_Surface* s = Surface();
  const PictureArea page = PlacePicture(s->w, s->h, 640, 350, window->zoom());
  auto at = [&](int x, int y) { return SurfaceRgb(s, WindowX(page, 640, x), WindowY(page, 350, y)); };
  EXPECT_EQ(at(300, 21), Yellow);
  EXPECT_EQ(at(300, 60), Yellow);
  EXPECT_EQ(at(300, 240), Yellow);
  EXPECT_EQ(at(300, 241), Black);
  EXPECT_EQ(at(297, 100), Rgb(0xFF, 0x55, 0x55));
  EXPECT_EQ(at(301, 60), Black);
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window->window())), "Curvador - x=12.50 A=38.21");
  EXPECT_TRUE(g.pixels() == memory) << "the cursor is not drawn into the graphics screen";
  window->ClearOverlay(*platform);
  window->Present(*platform);
  EXPECT_EQ(at(300, 60), Black);
}

TEST_F(WindowFrontendRun, AClickOrADragOnThePageGivesThePointersColumn) {
  ASSERT_EQ(platform->graphics.Start(platform->adapter), 0);
  window->Present(*platform);
  SDL_Surface* s = Surface();
  const PictureArea page = PlacePicture(s->w, s->h, 640, 350, window->zoom());
  auto x = [&](int column) { return WindowX(page, 640, column); };
  auto y = [&](int row) { return WindowY(page, 350, row); };
  Push(Click(x(124) - 1, y(40)));  // the last window pixel of picture column 123
  window->WaitForKey(*platform);
  EXPECT_EQ(Drain(platform->keyboard), (std::vector<uint8_t>{0, keys::Pointer}));
  EXPECT_EQ(platform->keyboard.TakePointer(), 123);
  // A drag queues its latest column once; a move without the button, or a click beside the
  // page, none.
  Push(Motion(x(200), page.y, SDL_BUTTON_LMASK));
  Push(Motion(x(639), y(349), SDL_BUTTON_LMASK));
  Push(Motion(x(10), page.y, 0));
  Push(Click(page.x - 1, page.y));
  Push(Click(page.x, page.y + page.height));
  Push(Text("k"));
  window->WaitForKey(*platform);
  EXPECT_EQ(Drain(platform->keyboard), (std::vector<uint8_t>{0, keys::Pointer, 'k'}));
  EXPECT_EQ(platform->keyboard.TakePointer(), 639);
  EXPECT_EQ(platform->keyboard.TakePointer(), std::nullopt);
  // On the text screen the mouse gives nothing.
  platform->graphics.Close();
  Push(Click(x(10), y(10)));
  Push(Text("k"));
  window->WaitForKey(*platform);
  EXPECT_EQ(Drain(platform->keyboard), (std::vector<uint8_t>{'k'}));
}

TEST_F(WindowFrontendRun, ToneWaitsItsLengthAndKeepsKeysTypedMeanwhile) {
  Push(Text("k"));
  const uint64_t start = SDL_GetTicks64();
  window->Tone(*platform, 900, 250);
  const uint64_t elapsed = SDL_GetTicks64() - start;
  EXPECT_GE(elapsed, 250u);
  EXPECT_LT(elapsed, 2000u);
  EXPECT_EQ(Drain(platform->keyboard), (std::vector<uint8_t>{'k'}));
}

struct CloseCase {
  const char* name;
  bool windowEvent;  // the window's close button, else a quit request (SIGINT, SIGTERM, session end)
};

class WindowClosing : public WindowFrontendRun, public ::testing::WithParamInterface<CloseCase> {
 protected:
  void Close() {
    SDL_Event e{};
    if (GetParam().windowEvent) {
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      e.window.windowID = SDL_GetWindowID(window->window());
    } else {
      e.type = SDL_QUIT;
    }
    Push(e);
  }
};

TEST_P(WindowClosing, EveryWaitThenGivesEscapeAndAProgramThatNeverEndsIsStopped) {
  Close();
  window->WaitForKey(*platform);
  EXPECT_TRUE(window->closed());
  EXPECT_EQ(Drain(platform->keyboard), (std::vector<uint8_t>{27}));
  // Escape is handed out by a wait, not left standing in the keyboard, so polling finds no key.
  EXPECT_FALSE(window->KeyWaiting(*platform));
  // Keys no longer arrive, and the speaker no longer holds the program up.
  Push(Text("a"));
  const uint64_t start = SDL_GetTicks64();
  window->Tone(*platform, 900, 250);
  // Any wait short of the tone's length shows it was not waited for; a busy machine may take a
  // while to come back.
  EXPECT_LT(SDL_GetTicks64() - start, 250u);
  // Counts from 2 because the wait above already gave the first Escape. After MaxClosingKeys of
  // them the next wait must throw ProgramExit with code 0.
  for (int n = 2; n <= MaxClosingKeys; ++n) {
    window->WaitForKey(*platform);
    ASSERT_EQ(Drain(platform->keyboard), (std::vector<uint8_t>{27})) << n;
  }
  try {
    window->WaitForKey(*platform);
    ADD_FAILURE() << "the run did not end";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
}

TEST_P(WindowClosing, ClosingOnTheChartFormEndsTheProgramAsItsOwnExitDoes) {
  namespace tf = testfiles;
  ASSERT_TRUE(test::CopyResources(dir.path()));
  tf::ChartSpec chart;
  chart.curves = {{1.0f, 2.0f, 3.0f}, {3.0f, 2.0f, 1.0f}};
  chart.low = {0.0f, 0.0f};
  chart.high = {4.0f, 4.0f};
  const std::string data = tf::CurveDataFile({0.0f, 5.0f, 10.0f}, {chart});
  test::WriteBytes("DADOS.CVD", data);

  // One key at each wait, as the user types them: ENTER on the title screen, the data file's
  // name and ENTER on the options form. At the next wait the chart form is shown and the
  // work file written: the window is closed there.
  std::vector<SDL_Event> typed = {KeyDown(SDLK_RETURN)};
  for (const char* ch : {"D", "A", "D", "O", "S", ".", "C", "V", "D"}) typed.push_back(Text(ch));
  typed.push_back(KeyDown(SDLK_RETURN));
  size_t next = 0;
  bool workFileSeen = false;
  // Runs at each wait of the program and pushes one event, so every key reaches the form that is
  // waiting for it. With the list used up it notes whether the work file exists, before the
  // program's exit removes it, and closes the window.
  window->SetWaitHook([&](Platform&) {
    if (next < typed.size()) {
      Push(typed[next++]);
      return;
    }
    workFileSeen = std::filesystem::exists("CURVADOR.WRK");
    Close();
  });

  // Made outside the run so that its files can still be looked at after the program has ended.
  auto program = std::make_unique<Program>(*platform);
  const int code = RunUntilExit(*platform, [&] {
    platform->OpenPrinter();
    RunProgram(*program);
  });

  EXPECT_EQ(code, 0);
  // Fails when the program ended before it had asked for all the keys.
  EXPECT_EQ(next, typed.size());
  EXPECT_TRUE(workFileSeen) << "the chart form was not reached";
  EXPECT_TRUE(window->closed());
  EXPECT_FALSE(std::filesystem::exists("CURVADOR.WRK"));
  EXPECT_EQ(test::ReadBytes("DADOS.CVD"), data);
  // The program's exit cleared the screen and set the border back to black.
  EXPECT_EQ(platform->video.border, 0);
  EXPECT_EQ(platform->video.at(1, 1), (Cell{' ', 0x07}));
  EXPECT_FALSE(program->files.DataFile.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Window, WindowClosing,
                         ::testing::Values(CloseCase{"CloseButton", true}, CloseCase{"QuitRequest", false}),
                         testfiles::CaseName<CloseCase>);

}  // namespace
}  // namespace cv::window

#endif  // CURVADOR_HAVE_WINDOW
