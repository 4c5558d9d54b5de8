#pragma once
// The headless front-end: keys from a script, snapshots of the screen to a log, pictures of the
// graphics screen to PNG files, tones as log lines.
//
// Screen log: one snapshot every time the program waits for a key (a blocking read or a wait
// until a key is pressed, counted once for an extended key and from 1 on), and one at the end:
//   === wait 7 text cursor=12,30 on border=1 ===
//   25 lines: the 80 characters of each row, code page 437 shown as UTF-8
//   25 lines: the 80 attribute bytes of each row as 160 upper-case hex digits
// In graphics mode the header is "=== wait 9 graphics 640x480 image=wait-0009.png ===" (at the end
// "=== exit 0 graphics 640x480 image=exit.png ===") and nothing follows it; the picture goes into
// the graphics-log folder. A tone is the line "=== tone 900 250 ===". When the script is used up
// and the program waits for one more key, that wait is logged, "curvador: key script ended" goes
// to standard error and the run ends with ProgramExit{254}. A snapshot or a picture that cannot be
// written (a full disk) stops the program with run-time error 101, so that a log cut short is
// never taken for the whole run; at the end, Finish throws it. A notice of the program (a message
// that the screen shows until a key is pressed) goes to standard error as "curvador: <text>".
// The preview's cursor is drawn over the pictures while it is shown, and its readout is a
// feedback line.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/frontend_options.h"
#include "platform/machine/platform.h"

namespace cv {

// One key of a script: a plain key (its byte) or an extended key (0, then the scan code).
struct ScriptKey {
  uint8_t code = 0;
  bool extended = false;
  bool operator==(const ScriptKey&) const = default;
};

// The longest key script: a few MB type millions of keys, far more than any run waits for.
inline constexpr size_t KeyScriptLimit = 4 << 20;

// Parses a key script: bytes as they stand, UTF-8 mapped to code page 437, CR and LF ignored,
// names in angle brackets (<ESC>, <F1>..<F10>, <UP>, <CTRL-RIGHT>, <LT> for "<" ...; case does
// not matter).
// Returns nothing and sets `error` for an unknown name, an unclosed "<", or a character that
// code page 437 lacks.
std::optional<std::vector<ScriptKey>> ParseKeyScript(std::string_view script, std::string& error);

// The log text of a text-mode snapshot with the header label ("wait 7", "exit 0").
std::string TextSnapshot(const VideoMemory& video, std::string_view label);

class HeadlessFrontend : public Frontend {
 public:
  // `screenLog` empty: no log. `graphicsLog` empty: the screen log's folder (no pictures when
  // there is no screen log either); a `graphicsLog` folder that is missing is created. Returns
  // nothing and sets `error` when the log or the folder cannot be created, or the folder cannot
  // be written into.
  static std::unique_ptr<HeadlessFrontend> Create(std::vector<ScriptKey> keys, const std::string& screenLog,
                                                  const std::string& graphicsLog, std::string& error);
  ~HeadlessFrontend() override;

  void WaitForKey(Platform& p) override;
  bool KeyWaiting(Platform& p) override;
  void Tone(Platform& p, int hz, int ms) override;
  // "curvador: <text>" on standard error, the text as UTF-8.
  void Notice(Platform& p, std::string_view text) override;
  // A notice too, unless the feedback is silenced (--quiet); the program's own notices are not.
  void Feedback(Platform& p, std::string_view text) override;
  void SilenceFeedback() { quietFeedback_ = true; }
  void ShowOverlay(Platform& p, const PreviewCursor& cursor) override;
  void ClearOverlay(Platform& p) override;
  void Finish(Platform& p, int code) override;

  // More keys behind those not yet typed (tests that type between steps).
  void AppendKeys(const std::vector<ScriptKey>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  int waits() const { return waits_; }
  size_t keysLeft() const { return keys_.size() - next_; }

 private:
  HeadlessFrontend(std::vector<ScriptKey> keys, std::FILE* log, std::string logName, std::string graphicsDir);
  void Snapshot(Platform& p, const std::string& label, const std::string& imageName);
  void WriteLog(std::string_view text);
  // The graphics screen as a PNG, with the cursor over it while one is shown.
  std::string GraphicsPicture(const Graphics& graphics) const;

  std::vector<ScriptKey> keys_;
  size_t next_ = 0;
  std::FILE* log_ = nullptr;
  std::string logName_;
  std::string graphicsDir_;
  int waits_ = 0;
  bool finished_ = false;
  bool quietFeedback_ = false;
  std::optional<PreviewCursor> overlay_;
};

// The headless front-end of the command line: reads and parses the key script (--keys), which it
// needs, and creates the logs.
std::unique_ptr<Frontend> MakeHeadlessFrontend(const FrontendOptions& options, std::string& error);

}  // namespace cv
