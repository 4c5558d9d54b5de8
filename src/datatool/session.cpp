/*
 * Runs the program in-process with a scripted keyboard and collects what the run leaves behind.
 * RunProgramWithKeys parses the script, enters the work folder and gives the platform a
 * ScriptedFrontend; the program then calls back into that frontend at its key waits, tones and
 * notices. A used-up script ends the run by an exception thrown out of the key wait. The current
 * folder belongs to the whole process, so two runs must not overlap.
 */
#include "datatool/session.h"

#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <system_error>

#include "control/control.h"
#include "program/program.h"
#include "datatool/io.h"
#include "datatool/tool.h"
#include "platform/characters/cp437.h"
#include "platform/machine/png.h"
#include "platform/system/run_error.h"

namespace cv::datatool {
namespace {

namespace fs = std::filesystem;

// Thrown out of the program when the script is used up.
struct ScriptUsedUp {};

// A program that sounds this many tones without waiting for a key goes round a loop that no key
// can end.
constexpr int MaxTonesWithoutWait = 1000;

// Both the check and the copy go through this list; the messages in FindResources spell the names
// out separately.
const std::string_view ResourceNames[] = {ScreenFileName, HelpFileName, SettingsFileName};

bool HoldsResources(const fs::path& folder) {
  std::error_code ec;
  for (std::string_view name : ResourceNames)
    if (!fs::is_regular_file(folder / name, ec)) return false;
  return true;
}

// The destructor takes the error_code form because it may run while an exception unwinds, where a
// second throw would end the process.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~ScopedCurrentFolder() {
    std::error_code ec;
    fs::current_path(old_, ec);
  }

 private:
  fs::path old_;
};

// Trims while a character is still one byte, before the conversion to UTF-8: three blanks and
// "Ready" give first 3, last 7, so 5 characters. A blank row gives an empty text.
std::string StatusLine(const VideoMemory& video) {
  std::string row;
  for (int col = 1; col <= ScreenCols; ++col) row += static_cast<char>(video.at(ScreenRows, col).ch);
  size_t first = row.find_first_not_of(' '), last = row.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : Cp437ToUtf8(row.substr(first, last - first + 1));
}

}  // namespace

void ScriptedFrontend::WaitForKey(Platform& p) {
  tonesSinceWait_ = 0;
  lastWaitInGraphics = p.graphics.Active();
  // Taken before the check for a used-up script, so the screen left by the last key is still
  // pictured.
  if (lastWaitInGraphics) pictures.push_back(EncodeGraphicsScreen(p.graphics));
  if (next_ >= keys_.size()) throw ScriptUsedUp{};
  const ScriptKey& key = keys_[next_++];
  if (key.extended)
    p.keyboard.PushExtended(key.code);
  else
    p.keyboard.Push(key.code);
}

void ScriptedFrontend::Tone(Platform&, int, int) {
  if (++tonesSinceWait_ > MaxTonesWithoutWait)
    throw std::runtime_error("the program sounded more than 1000 tones without waiting for a key");
}

void ScriptedFrontend::Notice(Platform&, std::string_view text) {
  notices.push_back(Cp437ToUtf8(text));
  // With keys A B C and A already typed, the list becomes A, blank, B, C; without the blank the
  // notice would take B.
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(next_), ScriptKey{' ', false});
}

ProgramRunResult RunProgramWithKeys(const fs::path& folder, const std::string& script, VideoAdapter video,
                                    TextEncoding encoding) {
  std::string error;
  auto keys = ParseKeyScript(script, error);
  if (!keys) throw std::invalid_argument("key script: " + error);
  ProgramRunResult result;
  ScopedCurrentFolder current(folder);
  auto owned = std::make_unique<ScriptedFrontend>(std::move(*keys));
  // Ownership moves into the platform below; this reference stays good as long as the platform
  // lives and is how the results are fetched.
  ScriptedFrontend& frontend = *owned;
  Platform platform(std::move(owned), PortTargets{}, video);
  platform.textEncoding = encoding;
  {
    auto program = std::make_unique<Program>(platform);
    try {
      RunProgram(*program);
    } catch (const ScriptUsedUp&) {
      result.scriptUsedUp = true;
    } catch (const ProgramExit& e) {
      result.exitCode = e.code;
    } catch (const RuntimeErrorException& e) {
      result.errorCode = e.code;
      result.errorDetail = e.what();
    } catch (const std::exception& e) {
      // ScriptUsedUp is no std::exception, so this handler cannot take a finished script for an
      // error.
      result.errorCode = RangeCheckError;
      result.errorDetail = e.what();
    }
    // Read here because the program is destroyed at the end of this block, while the platform
    // lives on for the status line.
    result.screen = program->forms.ScreenNumber;
  }
  result.statusLine = StatusLine(platform.video);
  result.pictures = std::move(frontend.pictures);
  result.notices = std::move(frontend.notices);
  result.lastWaitInGraphics = frontend.lastWaitInGraphics;
  return result;
}

fs::path FindResources(const std::optional<std::string>& given) {
  if (given) {
    // A folder named by the caller is final: if it fails the check, no other place is tried.
    if (!HoldsResources(*given))
      throw DataError(*given + ": not a folder with CURVADOR.SCR, CURVADOR.HLP and CURVADOR.CFG");
    return *given;
  }
  if (HoldsResources(".")) return ".";
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  fs::path installed = self.parent_path().parent_path() / "share" / "curvador";
  // If the link could not be read, `installed` is only a relative path, so ec has to rule it out.
  if (!ec && HoldsResources(installed)) return installed;
  throw DataError(
      "the resource files CURVADOR.SCR, CURVADOR.HLP and CURVADOR.CFG are neither in the current folder nor in " +
      installed.string() + " (--resources DIR names their folder)");
}

void CopyResources(const fs::path& from, const fs::path& to) {
  for (std::string_view name : ResourceNames) CopyInto(from / name, to / name);
}

}  // namespace cv::datatool
