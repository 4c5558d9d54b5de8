// The window front-end: the SDL window, its events and its drawing.
#include "frontends/window/window_frontend.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/characters/cp437.h"
#include "platform/machine/png.h"
#include "platform/system/run_error.h"
#include "platform/system/signals.h"

namespace cv::window {
namespace {

constexpr const char* WindowTitle = "Curvador";
constexpr int MostShots = 999;

// The usable part of display `display` (without the desktop's panels); nothing when its size is
// not known.
std::optional<SDL_Rect> UsableBounds(int display) {
  SDL_Rect usable{};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return std::nullopt;
  return usable;
}

// The largest whole zoom at which the window fits display `display`; 1 when its size is not known.
int DisplayZoom(int display) {
  const std::optional<SDL_Rect> usable = UsableBounds(display);
  return usable ? LargestZoom(usable->w, usable->h) : 1;
}

// The largest zoom, whole or not, at which the window fills display `display`.
double DisplayFittingZoom(int display) {
  const std::optional<SDL_Rect> usable = UsableBounds(display);
  return usable ? FittingZoom(usable->w, usable->h) : 1;
}

// SDL falls back to video drivers that show nothing when no display answers; a window there
// would run unseen until it is killed. They are taken only when SDL_VIDEODRIVER names them.
bool ShowsNothing(const char* driver) {
  for (const char* name : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver, name) == 0) return true;
  return false;
}

bool AskedFor(const char* driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!asked) return false;
  const std::string_view names(asked), wanted(driver);
  for (size_t start = 0; start <= names.size();) {
    size_t end = names.find(',', start);
    if (end == std::string_view::npos) end = names.size();
    const std::string_view name = names.substr(start, end - start);
    if (name.size() == wanted.size() && SDL_strncasecmp(name.data(), driver, name.size()) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::unique_ptr<WindowFrontend> WindowFrontend::Create(bool quiet, std::string& error, int zoom) {
  // The stop signals are the program's (platform/system/signals.h), not SDL's quit requests.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's surface is drawn by the program and sent as it is (X11's shared memory):
  // through an OpenGL texture, a software OpenGL (llvmpipe, as under Xvfb or without a GPU
  // driver) wakes a dozen threads at every blink of the cursor. SDL_FRAMEBUFFER_ACCELERATION
  // in the environment still decides.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("the window front-end cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && ShowsNothing(driver) && !AskedFor(driver)) {
    error =
        "the window front-end cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY name none that "
        "answers)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The window opens centred on the first display, as large as it fits there unless a zoom is
  // asked for.
  const double opening = zoom > 0 ? zoom : DisplayFittingZoom(0);
  const FrameSize size = FrameSizeAt(opening);
  SDL_Window* window = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                        size.height, SDL_WINDOW_RESIZABLE);
  if (!window) {
    error = std::string("the window front-end cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_StartTextInput();
  return std::unique_ptr<WindowFrontend>(new WindowFrontend(window, quiet, opening));
}

WindowFrontend::WindowFrontend(SDL_Window* window, bool quiet, double zoom)
    : window_(window), quiet_(quiet), zoom_(zoom), startTicks_(SDL_GetTicks64()) {
  WatchStopSignal();
}

// SDL's wait for events ends only at an event, so a thread waits for the stop signal's
// descriptor and then wakes it with an event of no meaning: a window with nothing blinking waits
// without a timeout and still stops at once.
void WindowFrontend::WatchStopSignal() {
  if (StopSignalDescriptor() < 0 || pipe2(watcherQuit_, O_CLOEXEC) != 0) return;
  watcher_ = std::thread([quit = watcherQuit_[0]] {
    pollfd fds[2] = {{StopSignalDescriptor(), POLLIN, 0}, {quit, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    if ((fds[0].revents & POLLIN) == 0) return;
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
}

void WindowFrontend::StopWatching() {
  if (watcher_.joinable()) {
    const char quit = 1;
    (void)!write(watcherQuit_[1], &quit, 1);
    watcher_.join();
  }
  for (int& fd : watcherQuit_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

WindowFrontend::~WindowFrontend() {
  StopWatching();
  speaker_.Close();
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

BlinkPhase WindowFrontend::Phase() const { return PhaseAt(SDL_GetTicks64() - startTicks_); }

int WindowFrontend::MsToNextPhase(const Platform& p) const {
  return MsToNextBlink(SDL_GetTicks64() - startTicks_, p.graphics.Active() ? Blinking{} : BlinkingOn(p.video));
}

void WindowFrontend::Draw(const Platform& p) {
  if (closed_) return;
  ScreenPicture picture;
  DrawScreen(p, Phase(), picture);
  DrawOverlay(p, picture);
  const int border = BorderColour(p);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  if (repaint_ || border != shownBorder_ || picture.width != shown_.width || picture.height != shown_.height) {
    if (PaintFrame(surface, picture, border, zoom_)) SDL_UpdateWindowSurface(window_);
  } else {
    // Only the window pixels of what changed are drawn and sent: a blinking cursor is one cell.
    const PictureArea changed = ChangedArea(shown_, picture);
    if (changed.width == 0) return;
    const PictureArea drawn = PaintPictureArea(surface, picture, changed, zoom_);
    const SDL_Rect rect{drawn.x, drawn.y, drawn.width, drawn.height};
    if (drawn.width > 0) SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
  shown_ = std::move(picture);
  shownBorder_ = border;
  repaint_ = false;
}

void WindowFrontend::DrawOverlay(const Platform& p, ScreenPicture& picture) const {
  if (overlay_ && p.graphics.Active()) DrawPreviewCursor(*overlay_, picture.width, picture.height, picture.pixels);
}

void WindowFrontend::CloseRequested() {
  if (closed_) return;
  closed_ = true;
  speaker_.Close();
  SDL_HideWindow(window_);
}

void WindowFrontend::GiveClosingKey(Platform& p) {
  // The program's way out is ESC from every screen; one that keeps asking without end is
  // ended here.
  if (++closingKeys_ > MaxClosingKeys) throw ProgramExit{0};
  p.keyboard.Push(27);
}

void WindowFrontend::Zoom(int step) {
  // From a zoom that is not whole, the steps go to the whole zooms either side of it.
  const int wanted = static_cast<int>(step > 0 ? std::floor(zoom_) : std::ceil(zoom_)) + step;
  if (wanted < 1 || wanted > MostZoom) return;
  if (step > 0 && wanted > DisplayZoom(SDL_GetWindowDisplayIndex(window_))) return;
  zoom_ = wanted;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window_);
  const FrameSize size = FrameSizeAt(zoom_);
  SDL_SetWindowSize(window_, size.width, size.height);
  repaint_ = true;
}

void WindowFrontend::HandleEvent(Platform& p, const SDL_Event& event, bool keep) {
  switch (event.type) {
    case SDL_QUIT: CloseRequested(); return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        CloseRequested();
        return;
      }
      // A window the user (or the desktop) made larger or smaller holds the zoom that fits it;
      // one that has the size of its zoom keeps the zoom.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
          FrameSizeAt(zoom_) != FrameSize{event.window.data1, event.window.data2})
        zoom_ = FittingZoom(event.window.data1, event.window.data2);
      repaint_ = true;  // exposed, resized, shown: the surface is new or lost its picture
      return;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: {
      std::vector<uint8_t> keys;
      switch (translator_.Translate(event, keys)) {
        case WindowKey::Screenshot: SaveScreenshot(p); return;
        case WindowKey::ZoomIn: Zoom(+1); return;
        case WindowKey::ZoomOut: Zoom(-1); return;
        case WindowKey::None: break;
      }
      if (keep && !closed_)
        for (uint8_t b : keys) p.keyboard.Push(b);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (keep && event.button.button == SDL_BUTTON_LEFT) HandlePointer(p, event.button.x, event.button.y);
      return;
    case SDL_MOUSEMOTION:
      if (keep && (event.motion.state & SDL_BUTTON_LMASK)) HandlePointer(p, event.motion.x, event.motion.y);
      return;
    default: return;
  }
}

void WindowFrontend::HandlePointer(Platform& p, int x, int y) {
  if (closed_ || !p.graphics.Active()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const GraphicsMode& mode = p.graphics.mode();
  const PictureArea area = PlacePicture(surface->w, surface->h, mode.width, mode.height, zoom_);
  if (std::optional<int> column = PictureColumnAt(area, mode.width, x, y)) p.keyboard.PushPointer(*column);
}

void WindowFrontend::PumpEvents(Platform& p, bool keep) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(p, event, keep);
}

void WindowFrontend::WaitForKey(Platform& p) {
  repaint_ = repaint_ || shown_.pixels.empty();
  if (waitHook_ && !closed_ && p.keyboard.Empty()) waitHook_(p);
  // The window wakes for events (the stop signal's among them) and for the blinks the screen
  // shows; a screen without a blink waits without a timeout.
  while (p.keyboard.Empty() && !closed_ && StopSignal() == 0) {
    PumpEvents(p, true);
    if (!p.keyboard.Empty() || closed_) break;
    Draw(p);
    SDL_Event event;
    const int wait = MsToNextPhase(p);
    if (wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait)) HandleEvent(p, event, true);
  }
  speaker_.Rest();
  if (StopSignal() != 0) return;
  if (closed_ && p.keyboard.Empty()) GiveClosingKey(p);
  Draw(p);
}

bool WindowFrontend::KeyWaiting(Platform& p) {
  if (closed_) return !p.keyboard.Empty();
  PumpEvents(p, true);
  Draw(p);
  return !p.keyboard.Empty();
}

void WindowFrontend::DiscardTypeAhead(Platform& p) { PumpEvents(p, false); }

void WindowFrontend::Tone(Platform& p, int hz, int ms) {
  if (closed_) return;
  Draw(p);
  if (!quiet_ && hz > 0) speaker_.Play(hz, ms);
  // The program waits for the tone to end, as it did with the speaker; keys typed meanwhile are
  // type-ahead.
  const uint64_t end = SDL_GetTicks64() + static_cast<uint64_t>(std::clamp(ms, 0, 5000));
  for (uint64_t now = SDL_GetTicks64(); now < end && !closed_ && StopSignal() == 0; now = SDL_GetTicks64()) {
    SDL_Event event;
    const int blink = MsToNextPhase(p);
    const int wait = static_cast<int>(blink < 0 ? end - now
                                                : std::min<uint64_t>(end - now, static_cast<uint64_t>(blink)));
    if (SDL_WaitEventTimeout(&event, wait)) HandleEvent(p, event, true);
    Draw(p);
  }
}

void WindowFrontend::Present(Platform& p) {
  PumpEvents(p, true);
  Draw(p);
}

void WindowFrontend::Finish(Platform& p, int code) {
  (void)p, (void)code;
  speaker_.Close();
  if (window_) SDL_HideWindow(window_);
}

std::string WindowFrontend::SaveScreenshot(const Platform& p) {
  // The blinking text is saved as shown in its visible half; the cursor as the window shows it.
  ScreenPicture picture;
  DrawScreen(p, BlinkPhase{true, Phase().cursorShown}, picture);
  DrawOverlay(p, picture);
  const std::string png = EncodePalettePng(picture.width, picture.height, picture.pixels, PcPalette());
  for (int n = 1; n <= MostShots; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "curvador-shot-%03d.png", n);
    // A name is taken only by creating the file: whatever stands there (a link) is passed by.
    const int err = CreatePngFile(name, png);
    if (err == EEXIST) continue;
    if (err != 0) break;
    ShowInTitle(std::string("screenshot ") + name);
    return name;
  }
  ShowInTitle("screenshot not saved: no free curvador-shot-NNN.png could be written");
  return "";
}

void WindowFrontend::ShowInTitle(const std::string& utf8) {
  if (window_) SDL_SetWindowTitle(window_, (std::string(WindowTitle) + " - " + utf8).c_str());
}

void WindowFrontend::Notice(Platform&, std::string_view text) { ShowInTitle(Cp437ToUtf8(text)); }

void WindowFrontend::ShowOverlay(Platform& p, const PreviewCursor& cursor) {
  overlay_ = cursor;
  Feedback(p, cursor.readout);
  Draw(p);
}

void WindowFrontend::ClearOverlay(Platform&) { overlay_.reset(); }

}  // namespace cv::window

namespace cv {

std::unique_ptr<Frontend> MakeWindowFrontend(const FrontendOptions& options, std::string& error) {
  return window::WindowFrontend::Create(options.quiet, error, options.zoom);
}

}  // namespace cv
