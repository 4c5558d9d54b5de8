#pragma once
// A Program on a headless Platform in a fresh temporary directory, for tests of the program's
// logic. The directory is the current one while the Harness lives (the program reads its files
// from the current directory); the screen log is "screen.log" there and the printer writes to
// "LPT1.PRN" there.
//
//   Harness h("<F5>ABC<ENTER><ESC>");          // keys as in a key script
//   int code = h.Run([](Program& p) { RunProgram(p); });
//   EXPECT_EQ(h.Snapshots().back().Row(1), ...);

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontends/headless/headless_frontend.h"
#include "platform/machine/platform.h"
#include "program/program.h"
#include "support/screen_log.h"
#include "support/temp_dir.h"

namespace cv::test {

struct HarnessOptions {
  std::string keys;           // key script text
  bool copyResources = true;  // copy CURVADOR.SCR, .HLP and .CFG from the build
  VideoAdapter video = VideoAdapter::Vga;
  PortTargets targets;  // relative targets land in the temporary directory
};

class Harness {
 public:
  explicit Harness(const std::string& keys = "", bool copyResources = true);
  explicit Harness(const HarnessOptions& options);
  ~Harness();

  Platform& platform() { return *platform_; }
  Program& program() { return *program_; }
  HeadlessFrontend& frontend() { return *frontend_; }
  const std::filesystem::path& dir() const { return dir_.path(); }
  // Whether all three resource files were copied in.
  bool resources() const { return resources_; }

  // Adds keys (key script text) behind those not yet typed.
  void Type(const std::string& keys);

  // Runs `body` as main runs the program: opens the printer, catches the ways the program ends
  // and returns the exit code (0 when `body` returns). The final snapshot is logged.
  int Run(const std::function<void(Program&)>& body);

  // What the program left: the printer stream, the screen log, files in the directory.
  std::string PrinterBytes() const;
  ScreenLog Log() const;
  std::vector<Snapshot> Snapshots() const { return Log().snapshots; }
  std::vector<Tone> Tones() const { return Log().tones; }
  std::string ReadFile(const std::string& name) const { return ReadBytes(dir() / name); }
  void WriteFile(const std::string& name, const std::string& bytes) const { WriteBytes(dir() / name, bytes); }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(dir() / name); }

 private:
  TempDir dir_;
  ScopedChdir chdir_;
  bool resources_ = false;
  HeadlessFrontend* frontend_ = nullptr;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Program> program_;
};

// Key script text to keys; an invalid script throws std::invalid_argument.
std::vector<ScriptKey> Keys(const std::string& script);

}  // namespace cv::test
