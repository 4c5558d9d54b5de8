#pragma once
// What the fuzz targets share: a working folder made once per process, the program on a
// headless platform fed from a key script, and the rule that tells a finding from an input the
// program rightly refuses.
//
// A finding is printed on standard error and the process aborts, so that libFuzzer keeps the
// input: an exception other than the program's own ways of ending, a loop that sounds tones
// without waiting for a key (a hang), or a run-time error whose detail comes from one of the
// program's internal range checks (the input reached code that should have been guarded where
// the input was read) or, when the target names its input file, does not name it. Crashes and
// undefined behaviour are the sanitizers' to report.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/program.h"
#include "frontends/headless/headless_frontend.h"
#include "platform/machine/platform.h"
#include "support/temp_dir.h"

namespace cv::fuzz {

// The folder the program runs in: a fresh temporary folder (in /dev/shm when there is one),
// made on first use and removed at exit, with the three resource files of the build. It is the
// current folder only while a run is in it, so that libFuzzer's relative paths keep working.
class WorkFolder {
 public:
  static WorkFolder& Get();
  // A file written back as `bytes` before every run (the resource files are kept this way).
  void Keep(const std::string& name, std::string bytes);
  // Back to the kept files (every other entry is removed, every kept file written again), and
  // the folder current until the guard goes.
  [[nodiscard]] std::unique_ptr<test::ScopedChdir> Enter();
  void Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const;
  // The names in the folder.
  std::vector<std::string> Entries() const;
  const std::string& path() const { return path_; }

 private:
  WorkFolder();
  void Restore();
  std::string path_;
  std::vector<std::pair<std::string, std::string>> kept_;
};

// The bytes of a resource file of the build (CURVADOR.SCR, CURVADOR.HLP, CURVADOR.CFG).
const std::string& ResourceBytes(const std::string& name);

// The program on a headless platform: no screen log, the printer and both serial ports on
// /dev/null, the loop guard of the tests around the key script. A key wait with the script
// used up ends the run with ProgramExit{254}; notices are dropped.
class FuzzFrontend;
class Session {
 public:
  explicit Session(std::vector<ScriptKey> keys = {}, PortTargets targets = QuietTargets());
  // Every port on /dev/null.
  static PortTargets QuietTargets();
  ~Session();
  Platform& platform() { return *platform_; }
  Program& program() { return *program_; }
  // More keys behind those not yet typed (key script text, which must parse).
  void Type(std::string_view script);
  size_t keysLeft() const;

 private:
  FuzzFrontend* frontend_ = nullptr;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Program> program_;
};

// Keys of a key script, or nothing when it does not parse.
std::optional<std::vector<ScriptKey>> ScriptKeys(std::string_view script);

// How a checked step ended: it returned, or ended the program with `code` (ProgramExit or a
// run-time error).
enum class Ending { Returned, ProgramExit, RunTimeError };
struct Outcome {
  Ending ending = Ending::Returned;
  int code = 0;
};

// Runs `step` and judges how it ended (see above). `input` names the file the target fuzzes;
// empty when the target has no single input file.
Outcome Checked(const std::function<void()>& step, std::string_view input = {});

[[noreturn]] void Finding(const std::string& what);

// Whether a run-time error detail comes from one of the program's internal range checks.
bool FromInternalCheck(std::string_view detail);

// The folder's own files for runs of the whole program: DADOS.CVD (one chart of three curves,
// one of seven), DADOS.TXT (a small text file of three columns) and the demo's BOMBAS and TROCADOR text files with the
// curve data files the program's own conversion makes of them. Kept in the folder from the
// first call on.
void KeepSampleFiles();
std::string SampleCurveFile();
std::string SampleTextFile();

// Key script text that visits every form, help windows of three of them and every device on
// the sample files: the conversion of DADOS.TXT into NOVO.CVD, the options form, the chart
// form, the preview printed and plotted, F7, and the end.
extern const char* const TourScript;

// What the options form and the chart cycle do with every chart of the data file `name`, which
// it opens: the scale form loads the chart and builds the work file, the chart form's check
// takes the values shown, an accepted chart is previewed (page 1 and 2, each plotted), and the
// header is saved as F7 saves it. Stops at the first run-time error.
void ChartJob(Session& s, const std::string& name);

// The chart job on the file `name` that `writer` ("the conversion") wrote: a run-time error is a
// finding, since a file the program itself wrote must read back.
void ExpectReadsBack(const std::string& name, const std::string& writer);

}  // namespace cv::fuzz
