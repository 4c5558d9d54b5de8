#pragma once
// The interactive front-end on a terminal: alternate screen and raw mode, the text screen drawn
// by ScreenWriter, keys decoded by KeyDecoder, the speaker as the terminal bell, the graphics
// screen as a picture or character art. The terminal is restored at exit, after a run-time
// error and on the stop signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE), which end the run
// through the program's way out (then the process ends by that signal, status 128 + signal;
// platform/system/signals.h); a terminal that goes away ends the run as SIGHUP does (ProgramStopped),
// with exit code 128 + SIGHUP. Ctrl-Z suspends with the terminal restored, and resuming redraws
// everything.
// Ctrl-C and Ctrl-Z keep their usual meaning; Ctrl-\ and the flow-control keys are off.

#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/frontend_options.h"
#include "platform/machine/platform.h"
#include "frontends/terminal/graphics_view.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/screen_writer.h"

namespace cv::terminal {

class TerminalFrontend : public Frontend {
 public:
  // `input` and `output` are descriptors of the same terminal (a pty in tests). With `quiet`
  // the speaker is silent.
  TerminalFrontend(int input, int output, bool quiet);
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  void WaitForKey(Platform& p) override;
  bool KeyWaiting(Platform& p) override;
  void DiscardTypeAhead(Platform& p) override;
  void Tone(Platform& p, int hz, int ms) override;
  void Present(Platform& p) override;
  // On the row below the centred screen when the terminal is taller than 25 rows; while the
  // graphics screen shows, on the row below the picture.
  void Notice(Platform& p, std::string_view text) override;
  // The cursor drawn into the picture, its readout on the row below the picture.
  void ShowOverlay(Platform& p, const PreviewCursor& cursor) override;
  void ClearOverlay(Platform& p) override;
  void Finish(Platform& p, int code) override;
  void RestoreTerminal() override;

  // Bytes written to the terminal since the start.
  uint64_t bytesWritten() const { return bytesWritten_; }

 private:
  int input_, output_;
  bool quiet_;
  bool entered_ = false;
  ScreenWriter writer_;
  KeyDecoder decoder_;
  uint64_t bytesWritten_ = 0;
  // What the graphics screen last showed, to draw it again only when it changed.
  bool graphicsShown_ = false;
  ShownPicture shownPicture_;
  PictureArea shownArea_;
  int cellWidth_ = 0, cellHeight_ = 0;
  // A terminal smaller than the screen is asked once to grow; ESC typed at its message leaves
  // the program, by ESC keys given at every wait from then on.
  bool roomAsked_ = false;
  bool leaving_ = false;
  int leavingKeys_ = 0;
  std::optional<PreviewCursor> overlay_;
  // The latest notice or feedback (code page 437), shown below the picture; and what that row
  // shows now.
  std::string graphicsLine_;
  std::optional<std::string> shownGraphicsLine_;

  void Enter();
  void AskForRoom();
  // Queues the decoded keys, or while the terminal is too small notes only an ESC among them.
  void TakeKeys(Platform& p, const std::vector<uint8_t>& keys);
  void GiveLeavingKey(Platform& p);
  void UpdateSize();
  void Write(const std::string& bytes);
  // Waits up to `timeoutMs` (-1: without end) for input and decodes it; with `keep` false the
  // keys are dropped. Returns false when the time ran out.
  bool ReadInput(Platform& p, int timeoutMs, bool keep);
  void HandleWakeups();
  void PresentGraphics(Platform& p, std::string& out);
  void PresentGraphicsLine(std::string& out);
};

}  // namespace cv::terminal

namespace cv {

// The terminal front-end of the command line, on standard input and output; nothing with `error`
// set when they are not a terminal.
std::unique_ptr<Frontend> MakeTerminalFrontend(const FrontendOptions& options, std::string& error);

}  // namespace cv
