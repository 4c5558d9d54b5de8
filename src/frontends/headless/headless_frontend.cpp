// Key scripts, the screen log and the pictures of the graphics screen.
#include "frontends/headless/headless_frontend.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/characters/cp437.h"
#include "platform/files/files.h"
#include "platform/machine/keys.h"
#include "platform/machine/png.h"
#include "platform/system/run_error.h"

namespace cv {
namespace {

// Runs the program without a display: a prepared key script takes the place of the keyboard, and
// the screen is recorded at each wait for a key. MakeHeadlessFrontend reads and parses the whole
// script before it opens the logs, so a faulty script leaves no output behind. WaitForKey then
// records the screen, as text in the log or as a picture in a folder, and passes on one key; when
// the script has run out it ends the program with code 254. Finish records the last screen and
// closes the log.
struct KeyName {
  const char* name;
  ScriptKey key;
};

constexpr ScriptKey Plain(uint8_t c) { return ScriptKey{c, false}; }
// The flag keeps scan codes apart from characters: F2 has scan code 60, which as a plain key is
// '<'.
constexpr ScriptKey Extended(uint8_t scan) { return ScriptKey{scan, true}; }

// Names stand in capitals because LookUpKeyName raises the script's name before comparing. LT is
// needed since a bare '<' opens a key name.
constexpr std::array<KeyName, 26> KeyNames{{
    {"ESC", Plain(keys::ESC)},      {"ENTER", Plain(keys::ENTER)},  {"LF", Plain(keys::LF)},
    {"TAB", Plain(keys::TAB)},      {"BS", Plain(keys::BS)},        {"LT", Plain('<')},
    {"F1", Extended(keys::F1)},     {"F2", Extended(keys::F2)},     {"F3", Extended(keys::F3)},
    {"F4", Extended(keys::F4)},     {"F5", Extended(keys::F5)},     {"F6", Extended(keys::F6)},
    {"F7", Extended(keys::F7)},     {"F8", Extended(keys::F8)},     {"F9", Extended(keys::F9)},
    {"F10", Extended(keys::F10)},   {"HOME", Extended(keys::Home)}, {"UP", Extended(keys::Up)},
    {"PGUP", Extended(keys::PgUp)}, {"LEFT", Extended(keys::Left)}, {"RIGHT", Extended(keys::Right)},
    {"END", Extended(keys::End)},   {"DOWN", Extended(keys::Down)}, {"PGDN", Extended(keys::PgDn)},
    {"INS", Extended(keys::Ins)},   {"DEL", Extended(keys::Del)},
}};
constexpr std::array<KeyName, 5> MoreKeyNames{{
    {"CTRL-END", Extended(keys::CtrlEnd)},
    {"CTRL-LEFT", Extended(keys::CtrlLeft)},
    {"CTRL-RIGHT", Extended(keys::CtrlRight)},
    {"ALT-P", Extended(keys::AltP)},
    {"ALT-R", Extended(keys::AltR)},
}};

std::optional<ScriptKey> LookUpKeyName(std::string_view name) {
  std::string upper;
  // The cast matters: toupper is undefined for the negative values that bytes above 127 can have
  // in a char.
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const KeyName& k : KeyNames)
    if (upper == k.name) return k.key;
  for (const KeyName& k : MoreKeyNames)
    if (upper == k.name) return k.key;
  return std::nullopt;
}

// Length of the UTF-8 sequence at `i` when it is well formed, else 0.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  auto lead = static_cast<unsigned char>(s[i]);
  size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  // Each following byte must have 10 as its top bits. For the bytes C3 A9 the lead gives a length
  // of 2, and A9 masked with C0 is 80, so the sequence is accepted.
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

std::string Hex2(uint8_t b) {
  static const char digits[] = "0123456789ABCDEF";
  // The high half comes first: 0x1F gives '1' and then 'F'.
  return {digits[b >> 4], digits[b & 0x0F]};
}

// "out/log.txt" gives "out", "/log.txt" gives "/", and a bare "log.txt" gives the current folder.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folder for the pictures (and the folders above it) when it is missing, so that a
// run never goes on to find it cannot write them. False with `error` set when it cannot be made
// or written into.
bool PrepareGraphicsFolder(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create the graphics log folder " + dir + ": " + ec.message();
    return false;
  }
  // A folder that already existed passes the creation step without an error, so its permissions
  // are tested separately. Making a file in a folder needs both write and search permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write into the graphics log folder " + dir + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

// Stops at the first error and returns no keys at all; positions in the messages count bytes from
// 1.
std::optional<std::vector<ScriptKey>> ParseKeyScript(std::string_view script, std::string& error) {
  std::vector<ScriptKey> keys;
  size_t i = 0;
  while (i < script.size()) {
    char c = script[i];
    // Line breaks only lay out the script and produce no key; the Enter key has to be written as
    // <ENTER>.
    if (c == '\r' || c == '\n') {
      ++i;
    } else if (c == '<') {
      size_t close = script.find('>', i + 1);
      size_t lineEnd = script.find_first_of("\r\n<", i + 1);
      // A name must close on its own line and before another '<'. In "<UP<F1>" the second '<'
      // comes before the '>', so the error points at byte 1 instead of looking up "UP<F1".
      if (close == std::string_view::npos || (lineEnd != std::string_view::npos && lineEnd < close)) {
        error = "unclosed \"<\" at byte " + std::to_string(i + 1) + " (type it as <LT>)";
        return std::nullopt;
      }
      std::string_view name = script.substr(i + 1, close - i - 1);
      auto key = LookUpKeyName(name);
      if (!key) {
        error = "unknown key name <" + std::string(name) + "> at byte " + std::to_string(i + 1);
        return std::nullopt;
      }
      keys.push_back(*key);
      i = close + 1;
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      size_t n = Utf8SequenceLength(script, i);
      if (n == 0) {
        keys.push_back(Plain(static_cast<uint8_t>(c)));  // not UTF-8: the byte as it stands
        ++i;
        continue;
      }
      // One character of the script must become exactly one key byte: the UTF-8 bytes C3 A7 become
      // the single byte 0x87.
      auto bytes = Utf8ToCp437(script.substr(i, n));
      if (!bytes || bytes->size() != 1) {
        error = "character \"" + std::string(script.substr(i, n)) + "\" at byte " + std::to_string(i + 1) +
                " has no code page 437 byte";
        return std::nullopt;
      }
      keys.push_back(Plain(static_cast<uint8_t>((*bytes)[0])));
      i += n;
    } else {
      keys.push_back(Plain(static_cast<uint8_t>(c)));
      ++i;
    }
  }
  return keys;
}

// Writes a heading, then all rows as characters, then all rows again as attributes with two hex
// digits a cell. Column n of a row therefore has its attribute at digits 2n - 1 and 2n of the
// matching line.
std::string TextSnapshot(const VideoMemory& video, std::string_view label) {
  std::string out = "=== " + std::string(label) + " text cursor=" + std::to_string(video.cursorRow) + "," +
                    std::to_string(video.cursorCol) + (video.cursorVisible ? " on" : " off") +
                    " border=" + std::to_string(video.border) + " ===\n";
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string chars;
    for (int col = 1; col <= ScreenCols; ++col) chars += static_cast<char>(video.at(row, col).ch);
    out += Cp437ToUtf8(chars);
    out += '\n';
  }
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int col = 1; col <= ScreenCols; ++col) out += Hex2(video.at(row, col).attr);
    out += '\n';
  }
  return out;
}

std::unique_ptr<HeadlessFrontend> HeadlessFrontend::Create(std::vector<ScriptKey> keys, const std::string& screenLog,
                                                           const std::string& graphicsLog, std::string& error) {
  // The folder is prepared before the log is opened, so a failure here leaves no open file to
  // close and does not empty an earlier log.
  if (!graphicsLog.empty() && !PrepareGraphicsFolder(graphicsLog, error)) return nullptr;
  std::FILE* log = nullptr;
  if (!screenLog.empty()) {
    log = std::fopen(screenLog.c_str(), "wb");
    if (!log) {
      error = "cannot create the screen log " + screenLog;
      return nullptr;
    }
  }
  // Without a graphics folder the pictures go beside the screen log; with neither, the name stays
  // empty and Snapshot writes no picture.
  std::string dir = !graphicsLog.empty() ? graphicsLog : !screenLog.empty() ? FolderOf(screenLog) : std::string();
  return std::unique_ptr<HeadlessFrontend>(new HeadlessFrontend(std::move(keys), log, screenLog, std::move(dir)));
}

// Takes over the open log file, which is closed by Finish or, failing that, by the destructor.
HeadlessFrontend::HeadlessFrontend(std::vector<ScriptKey> keys, std::FILE* log, std::string logName,
                                   std::string graphicsDir)
    : keys_(std::move(keys)), log_(log), logName_(std::move(logName)), graphicsDir_(std::move(graphicsDir)) {}

HeadlessFrontend::~HeadlessFrontend() {
  if (log_) std::fclose(log_);
}

void HeadlessFrontend::WriteLog(std::string_view text) {
  if (!log_) return;
  const bool written = std::fwrite(text.data(), 1, text.size(), log_) == text.size();
  // Flushing after each write keeps the log complete up to the last entry if the program stops
  // abruptly, and brings a full disk to light at the entry that hit it.
  if (std::fflush(log_) != 0 || !written)
    RunError(DiskWriteError, "write of the screen log " + logName_ + ": " + std::strerror(errno));
}

void HeadlessFrontend::Snapshot(Platform& p, const std::string& label, const std::string& imageName) {
  if (!p.graphics.Active()) {
    // The log is tested here as well as in WriteLog, which saves building the whole text when
    // there is nowhere to write it.
    if (log_) WriteLog(TextSnapshot(p.video, label));
    return;
  }
  const GraphicsMode& mode = p.graphics.mode();
  WriteLog("=== " + label + " graphics " + std::to_string(mode.width) + "x" + std::to_string(mode.height) +
           " image=" + imageName + " ===\n");
  if (graphicsDir_.empty()) return;
  std::string path = graphicsDir_ + "/" + imageName;
  // Clearing errno first keeps an old error out of the message; a failure that sets none is
  // reported as a general input/output error.
  errno = 0;
  if (!WritePngFile(path, GraphicsPicture(p.graphics)))
    RunError(DiskWriteError, "write of the graphics log picture " + path + ": " + std::strerror(errno ? errno : EIO));
}

std::string HeadlessFrontend::GraphicsPicture(const Graphics& graphics) const {
  if (!overlay_) return EncodeGraphicsScreen(graphics);
  const GraphicsMode& mode = graphics.mode();
  // The cursor is drawn into this separate list of colours, so the graphics screen itself stays
  // unchanged and the overlay shows in the picture only.
  std::vector<uint8_t> colours = ShownColours(graphics);
  DrawPreviewCursor(*overlay_, mode.width, mode.height, colours);
  return EncodePalettePng(mode.width, mode.height, colours, PcPalette());
}

void HeadlessFrontend::ShowOverlay(Platform& p, const PreviewCursor& cursor) {
  // The overlay stays set until ClearOverlay, so pictures taken in between all show it.
  overlay_ = cursor;
  Feedback(p, cursor.readout);
}

void HeadlessFrontend::ClearOverlay(Platform&) { overlay_.reset(); }

void HeadlessFrontend::WaitForKey(Platform& p) {
  ++waits_;
  char image[32];
  // The third wait gives wait-0003.png; the leading zeros keep the pictures in order when sorted
  // by name.
  std::snprintf(image, sizeof image, "wait-%04d.png", waits_);
  // The snapshot comes before the test for remaining keys, so the screen at which the script ran
  // out is recorded too.
  Snapshot(p, "wait " + std::to_string(waits_), image);
  if (next_ >= keys_.size()) {
    std::fputs("curvador: key script ended\n", stderr);
    throw ProgramExit{254};
  }
  const ScriptKey& key = keys_[next_++];
  if (key.extended)
    p.keyboard.PushExtended(key.code);
  else
    p.keyboard.Push(key.code);
}

// Looks only at keys still left in the script; those already handed to the keyboard do not count.
bool HeadlessFrontend::KeyWaiting(Platform&) { return next_ < keys_.size(); }

void HeadlessFrontend::Tone(Platform&, int hz, int ms) {
  // The tone is only logged, so its duration does not hold up the run.
  WriteLog("=== tone " + std::to_string(hz) + " " + std::to_string(ms) + " ===\n");
}

void HeadlessFrontend::Notice(Platform&, std::string_view text) {
  // Program texts are in code page 437 and are converted for the error output.
  std::fprintf(stderr, "curvador: %s\n", Cp437ToUtf8(text).c_str());
}

void HeadlessFrontend::Feedback(Platform& p, std::string_view text) {
  if (!quietFeedback_) Notice(p, text);
}

void HeadlessFrontend::Finish(Platform& p, int code) {
  if (finished_) return;
  // The flag is set before anything is written, so if a failing write leads back here, the second
  // call returns at once.
  finished_ = true;
  Snapshot(p, "exit " + std::to_string(code), "exit.png");
  if (log_) {
    // The member is emptied before the close, so the destructor cannot close the same file again
    // if the error below leaves by an exception.
    std::FILE* log = std::exchange(log_, nullptr);
    if (std::fclose(log) != 0)
      RunError(DiskWriteError, "closing the screen log " + logName_ + ": " + std::strerror(errno));
  }
}

std::unique_ptr<Frontend> MakeHeadlessFrontend(const FrontendOptions& options, std::string& error) {
  if (options.keys.empty()) {
    error = "the headless front-end needs a key script (--keys=FILE)";
    return nullptr;
  }
  std::string why;
  auto script = ReadWholeFile(options.keys, KeyScriptLimit, why);
  if (!script) {
    error = "cannot read the key script " + options.keys + ": " + why;
    return nullptr;
  }
  // The parser knows only byte positions; the name of the script file is added to its message
  // here.
  auto keys = ParseKeyScript(*script, why);
  if (!keys) {
    error = "key script " + options.keys + ": " + why;
    return nullptr;
  }
  auto frontend = HeadlessFrontend::Create(std::move(*keys), options.screenLog, options.graphicsLog, error);
  // Quiet silences Feedback, including the cursor readout, while direct calls of Notice still
  // reach the error output.
  if (frontend && options.quiet) frontend->SilenceFeedback();
  return frontend;
}

}  // namespace cv
