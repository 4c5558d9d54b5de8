#pragma once
// The program itself, run in-process on a headless platform: a key script typed into it as a
// user would type it, pictures of the graphics screen at each key wait (the very pictures of a
// headless run's graphics log), and the notices it shows. The program works in a private
// folder that holds its resource files and the files of the command.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/headless_frontend.h"
#include "platform/machine/platform.h"

namespace cv::datatool {

// Types a key script when the program waits for a key; when the script is used up the run
// stops (the key waits of the program are its only way to say it is done).
class ScriptedFrontend : public Frontend {
 public:
  explicit ScriptedFrontend(std::vector<ScriptKey> keys) : keys_(std::move(keys)) {}

  void WaitForKey(Platform& p) override;
  bool KeyWaiting(Platform&) override { return next_ < keys_.size(); }
  void Tone(Platform& p, int hz, int ms) override;
  // Kept, and the key that takes the notice away is typed before the rest of the script.
  void Notice(Platform& p, std::string_view text) override;

  std::vector<std::string> pictures;  // PNG of the graphics screen at each wait in graphics mode
  std::vector<std::string> notices;   // as UTF-8
  bool lastWaitInGraphics = false;

 private:
  std::vector<ScriptKey> keys_;
  size_t next_ = 0;
  int tonesSinceWait_ = 0;
};

struct ProgramRunResult {
  bool scriptUsedUp = false;     // the program waited for a key after the last one
  std::optional<int> exitCode;   // the program ended by itself
  std::optional<int> errorCode;  // a run-time error stopped it
  std::string errorDetail;
  std::vector<std::string> pictures;
  std::vector<std::string> notices;
  bool lastWaitInGraphics = false;
  uint8_t screen = 0;      // the form on the screen at the end
  std::string statusLine;  // row 25 at the end, UTF-8, without its outer blanks
};

// Runs the program from its start in `folder` (made the current folder for the run) with the
// graphics adapter `video` and the text files read in `encoding`, typing `script` (key script
// text; a bad one is std::invalid_argument).
ProgramRunResult RunProgramWithKeys(const std::filesystem::path& folder, const std::string& script, VideoAdapter video,
                                    TextEncoding encoding = TextEncoding::Automatic);

// The folder of the resource files: `given`; else the current folder when it holds all three;
// else share/curvador beside the folder of this executable. DataError when none holds them.
std::filesystem::path FindResources(const std::optional<std::string>& given);
// Copies the three resource files from `from` into `to`.
void CopyResources(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace cv::datatool
