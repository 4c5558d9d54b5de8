#pragma once
// The front-end in an SDL2 window: the PC screen drawn as window_picture.h says, keys from SDL
// events (window_keys.h), the speaker as a square wave (window_sound.h).
//
// The window opens at the largest zoom (whole scale) that fits the display, or at --zoom=N;
// Ctrl-+ and Ctrl-- change it (window_picture.h). F12 or PrintScreen saves the screen as
// curvador-shot-NNN.png in the current folder; the window's title names the file. Closing the
// window ends the program the way its own exit does: from then on every key the program waits
// for is ESC, and ESC leads from every screen back to the end of the program, which closes its
// files and erases the work file. SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE are the program's
// stop signals (platform/system/signals.h), which SDL is told to leave alone: a wait returns without a
// key once one is noted. In the preview a click of the left button, or a drag with it, puts the
// preview's cursor on the point nearest the pointer's column, which the window draws over the
// picture.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/machine/frontend_options.h"
#include "platform/machine/platform.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_picture.h"
#include "frontends/window/window_sound.h"

namespace cv::window {

class WindowFrontend : public Frontend {
 public:
  // Opens the window at `zoom`, or at the largest zoom that fits the display when it is 0;
  // nothing with `error` set when there is no display. With `quiet` the speaker is silent.
  static std::unique_ptr<WindowFrontend> Create(bool quiet, std::string& error, int zoom = 0);
  ~WindowFrontend() override;
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  void WaitForKey(Platform& p) override;
  bool KeyWaiting(Platform& p) override;
  void DiscardTypeAhead(Platform& p) override;
  void Tone(Platform& p, int hz, int ms) override;
  void Present(Platform& p) override;
  // In the title bar, after the program's name, until the next notice.
  void Notice(Platform& p, std::string_view text) override;
  // The cursor drawn over the graphics page, its readout in the title bar.
  void ShowOverlay(Platform& p, const PreviewCursor& cursor) override;
  void ClearOverlay(Platform& p) override;
  void Finish(Platform& p, int code) override;

  // Saves the screen as the next free curvador-shot-NNN.png in the current folder (with the
  // preview's cursor as the window shows it) and returns
  // its name; empty when it could not be written.
  std::string SaveScreenshot(const Platform& p);

  // Called each time the program waits for a key and none is queued, before the window waits for
  // events: tests type there, at the moment the program waits, as a user would.
  void SetWaitHook(std::function<void(Platform&)> hook) { waitHook_ = std::move(hook); }

  // What the window shows, for tests.
  SDL_Window* window() const { return window_; }
  const ScreenPicture& shown() const { return shown_; }
  bool closed() const { return closed_; }
  double zoom() const { return zoom_; }

 private:
  void ShowInTitle(const std::string& utf8);
  WindowFrontend(SDL_Window* window, bool quiet, double zoom);
  void WatchStopSignal();
  void StopWatching();

  SDL_Window* window_;
  bool quiet_;
  // The window's scale (window_picture.h): whole after --zoom=N and the zoom keys, the largest
  // that fits when the window opened to fit its display or was resized by hand.
  double zoom_;
  bool closed_ = false;
  int closingKeys_ = 0;
  KeyTranslator translator_;
  Speaker speaker_;
  uint64_t startTicks_;
  // What the window shows now, to paint it again only when something changed.
  ScreenPicture shown_;
  int shownBorder_ = -1;
  bool repaint_ = true;
  std::function<void(Platform&)> waitHook_;
  std::optional<PreviewCursor> overlay_;

  // The thread that turns a stop signal into an SDL event, and the pipe that ends it.
  std::thread watcher_;
  int watcherQuit_[2] = {-1, -1};

  BlinkPhase Phase() const;
  // Milliseconds to the next change of a blink the screen shows; -1 when nothing blinks.
  int MsToNextPhase(const Platform& p) const;
  // The preview's cursor over the graphics page, while one is shown.
  void DrawOverlay(const Platform& p, ScreenPicture& picture) const;
  // Draws the screen when it, the blink phase or the window changed.
  void Draw(const Platform& p);
  // Handles the events that are waiting; with `keep` false their keys are dropped.
  void PumpEvents(Platform& p, bool keep);
  void HandleEvent(Platform& p, const SDL_Event& event, bool keep);
  // A click or a drag on the graphics page: the pointer's column for the program.
  void HandlePointer(Platform& p, int x, int y);
  void CloseRequested();
  // One zoom step in (+1, up to the largest that fits the window's display) or out (-1, down to
  // 1); the window takes the size of the new zoom.
  void Zoom(int step);
  void GiveClosingKey(Platform& p);
};

}  // namespace cv::window

namespace cv {

// The window front-end of the command line; nothing with `error` set when no window opens.
std::unique_ptr<Frontend> MakeWindowFrontend(const FrontendOptions& options, std::string& error);

}  // namespace cv
