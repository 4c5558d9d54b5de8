/*
 * Runs the program on fuzzed files inside one process and sorts the ways a run can end into
 * accepted outcomes and findings. Files that must survive are kept in one process-wide folder;
 * entering it wipes what the previous input left, after which a target writes its own file and
 * runs a Session under Checked. The Session feeds scripted keys through the front end defined
 * here, and the end of the script unwinds the run as an exception that Checked turns into an
 * Outcome. The chart job opens its file by bare name, so the folder must still be current then.
 */
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "control/chart_form.h"
#include "control/control.h"
#include "control/conversion_form.h"
#include "control/views.h"
#include "curvedata/curvedata.h"
#include "support/control_files.h"
#include "support/loop_guard.h"
#include "support/temp_dir.h"

namespace cv::fuzz {

namespace fs = std::filesystem;

namespace {

constexpr const char* ResourceNames[] = {"CURVADOR.SCR", "CURVADOR.HLP", "CURVADOR.CFG"};

// The error code makes a missing /dev/shm count as "no folder" instead of throwing; one that
// exists but refuses writing is passed over too.
std::string FolderBase() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path().string();
}

void RemoveFolder() {
  // Runs as an exit handler, where an escaping exception would terminate the process, so a failed
  // removal is only noted in the error code.
  std::error_code ec;
  fs::remove_all(WorkFolder::Get().path(), ec);
}

}  // namespace

// The loop guard of the tests around a headless front-end, quiet and quick: the keys are typed
// from here without the snapshot a headless key wait makes, a key wait with the script used up
// ends the run at once (without the headless front-end's message), and notices go nowhere.
class FuzzFrontend : public test::LoopGuard {
 public:
  FuzzFrontend(std::unique_ptr<HeadlessFrontend> inner, std::vector<ScriptKey> keys)
      : LoopGuard(std::move(inner)), keys_(std::move(keys)) {}
  void WaitForKey(Platform& p) override {
    KeyWaitStarts();
    // The exception leaves the program from whatever depth it waits at. Code 254 keeps this ending
    // apart from a normal one, which fuzz_program.cpp recognises by code 0.
    if (next_ >= keys_.size()) throw ProgramExit{254};
    const ScriptKey& key = keys_[next_++];
    if (key.extended)
      p.keyboard.PushExtended(key.code);
    else
      p.keyboard.Push(key.code);
  }
  // Once the script is used up a poll reports no key, so a loop that only polls is not ended here;
  // only WaitForKey throws.
  bool KeyWaiting(Platform&) override { return next_ < keys_.size(); }
  void Notice(Platform&, std::string_view) override {}
  void Feedback(Platform&, std::string_view) override {}
  void Type(const std::vector<ScriptKey>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  // Cannot wrap below zero: next_ moves only after WaitForKey has checked it against the size, and
  // keys_ only grows.
  size_t keysLeft() const { return keys_.size() - next_; }

 private:
  std::vector<ScriptKey> keys_;
  size_t next_ = 0;
};

// ---- WorkFolder -------------------------------------------------------------------------------

WorkFolder& WorkFolder::Get() {
  // The object is allocated and never deleted because RemoveFolder still asks for its path at
  // exit. A plain static object would be destroyed before that handler runs, since the handler is
  // registered while the object is still being initialised.
  static WorkFolder* folder = [] {
    auto* f = new WorkFolder();
    std::atexit(RemoveFolder);
    return f;
  }();
  return *folder;
}

WorkFolder::WorkFolder() {
  std::string pattern = FolderBase() + "/curvador-fuzz-XXXXXX";
  // mkdtemp replaces the six X in place, so the pattern has to be a writable string and holds the
  // real path afterwards.
  if (!::mkdtemp(pattern.data())) Finding("cannot create the fuzz work folder");
  path_ = pattern;
  // Only stores the bytes; the files reach the disk at the first Enter.
  for (const char* name : ResourceNames) Keep(name, ResourceBytes(name));
}

std::unique_ptr<test::ScopedChdir> WorkFolder::Enter() {
  // Restoring comes first, so a target must write its fuzzed file after Enter: written earlier, it
  // would be removed, or overwritten if its name is kept.
  Restore();
  return std::make_unique<test::ScopedChdir>(path_);
}

void WorkFolder::Keep(const std::string& name, std::string bytes) {
  // A name occurs at most once in the list, so keeping it again replaces its bytes. The disk is
  // untouched until the next Enter.
  for (auto& [kept, b] : kept_)
    if (kept == name) {
      b = std::move(bytes);
      return;
    }
  kept_.emplace_back(name, std::move(bytes));
}

void WorkFolder::Restore() {
  std::error_code ec;
  // Removes what is not kept, folders included, so that a finding depends on the current input
  // alone. For example, a NOVO.CVD made by the tour script disappears here unless the target keeps
  // that name.
  for (const auto& e : fs::directory_iterator(path_, ec)) {
    std::string name = e.path().filename().string();
    bool kept = false;
    for (const auto& [k, b] : kept_) kept = kept || k == name;
    if (!kept) fs::remove_all(e.path(), ec);
  }
  // Kept files are rewritten even when present, because the last run may have changed them, as
  // saving a chart does to a data file.
  for (const auto& [name, bytes] : kept_) Write(name, bytes);
}

void WorkFolder::Write(const std::string& name, std::string_view bytes) const {
  // Joined to the folder's path, so reading and writing work whether or not the folder is current.
  test::WriteBytes(fs::path(path_) / name, std::string(bytes));
}

std::string WorkFolder::Read(const std::string& name) const { return test::ReadBytes(fs::path(path_) / name); }

std::vector<std::string> WorkFolder::Entries() const {
  std::vector<std::string> names;
  for (const std::string& name : test::FolderEntries(path_)) names.push_back(name);
  return names;
}

const std::string& ResourceBytes(const std::string& name) {
  // Each file is read once per process. Map nodes do not move when others are added, so the
  // returned references stay valid.
  static std::map<std::string, std::string> bytes;
  auto it = bytes.find(name);
  if (it == bytes.end()) it = bytes.emplace(name, test::ReadBytes(fs::path(CURVADOR_SHARE_DIR) / name)).first;
  return it->second;
}

// ---- Session ----------------------------------------------------------------------------------

std::optional<std::vector<ScriptKey>> ScriptKeys(std::string_view script) {
  std::string error;
  return ParseKeyScript(script, error);
}

PortTargets Session::QuietTargets() {
  PortTargets targets;
  targets.lpt1 = targets.com1 = targets.com2 = "/dev/null";
  return targets;
}

Session::Session(std::vector<ScriptKey> keys, PortTargets targets) {
  std::string error;
  auto headless = HeadlessFrontend::Create({}, "", "", error);
  if (!headless) Finding("headless front-end: " + error);
  auto frontend = std::make_unique<FuzzFrontend>(std::move(headless), std::move(keys));
  // The platform takes ownership of the front end in the next statement, so the plain pointer
  // needed by Type and keysLeft is taken before the move. It is valid only as long as platform_
  // lives.
  frontend_ = frontend.get();
  platform_ = std::make_unique<Platform>(std::move(frontend), targets, VideoAdapter::Vga);
  program_ = std::make_unique<Program>(*platform_);
}

Session::~Session() {
  // The program's files close before the platform goes.
  program_.reset();
  platform_.reset();
}

void Session::Type(std::string_view script) {
  auto keys = ScriptKeys(script);
  if (!keys) Finding("a key script of the fuzz target does not parse: " + std::string(script));
  frontend_->Type(*keys);
}

size_t Session::keysLeft() const { return frontend_->keysLeft(); }

// ---- The judge --------------------------------------------------------------------------------

void Finding(const std::string& what) {
  std::fprintf(stderr, "\n==curvador-fuzz== FINDING: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

bool FromInternalCheck(std::string_view detail) {
  // Recognises the checks by the wording of their messages, so a reworded message must be changed
  // here too. Texts that open the detail are compared as prefixes, those that follow a name are
  // searched for anywhere. "index 12" matches, "chart index 12" does not; " entry " counts only
  // together with " outside 1..".
  auto starts = [&](std::string_view s) { return detail.substr(0, s.size()) == s; };
  auto holds = [&](std::string_view s) { return detail.find(s) != std::string_view::npos; };
  return starts("index ") || starts("string position ") || starts("text position ") || starts("screen cell") ||
         starts("seek to record") || holds(": count ") || holds(": rectangle rows ") ||
         holds(" of a value outside the 32-bit range") || (holds(" entry ") && holds(" outside 1.."));
}

Outcome Checked(const std::function<void()>& step, std::string_view input) {
  // The program's two own endings are caught ahead of the general handlers, which would otherwise
  // report them as findings. Finding never returns, so the handlers that end in it need no
  // Outcome.
  try {
    step();
    return Outcome{};
  } catch (const ProgramExit& e) {
    return Outcome{Ending::ProgramExit, e.code};
  } catch (const RuntimeErrorException& e) {
    std::string detail = e.what();
    std::string report = "Runtime error " + std::to_string(e.code) + ": " + detail;
    if (detail.empty()) Finding(report + " (no detail)");
    if (FromInternalCheck(detail))
      Finding(report + " (an internal range check: the input was not checked where it was read)");
    // A target without a single input file passes nothing and skips this test, as the
    // whole-program target does, where an error may concern several files.
    if (!input.empty() && detail.find(input) == std::string::npos)
      Finding(report + " (the detail does not name " + std::string(input) + ")");
    return Outcome{Ending::RunTimeError, e.code};
  } catch (const std::exception& e) {
    std::string what = e.what();
    if (what.find(test::LoopGuard::StopText) != std::string::npos) Finding("hang: " + what);
    Finding("exception: " + what);
  } catch (...) {
    Finding("an exception that is no std::exception");
  }
}

// ---- The chart job ----------------------------------------------------------------------------

void ChartJob(Session& s, const std::string& name) {
  Program& p = s.program();
  p.options.DataFileName = name;
  p.files.DataFile.Open(name, CurveRecordSize);
  p.files.DataFileOpen = true;
  p.options.CurvePen = "12345";
  p.options.CurvePenSaved = "12345";
  p.cycle.CycleCount = 2;
  for (int chart = 1; chart <= ChartsPerFile; ++chart) {
    // Set again for each chart, since loading can clear the flag of a chart the file lacks; the
    // test after ShowScaleForm then skips that chart.
    p.cycle.ChartExists.fill(true);
    p.options.ChartListed.fill(true);
    p.options.CurrentChart = static_cast<int16_t>(chart);
    p.cycle.ChartFormFresh = true;
    p.cycle.ChartChanged = true;
    ShowScaleForm(p);
    if (!p.cycle.ChartExists[chart]) continue;
    CheckChartForm(p);
    if (p.cycle.FormValid) {
      // Page 1 and page 2 shown and plotted. The hardcopy is left out: it reads the screen, not
      // the file, and takes longer than everything else together.
      s.Type("<F10><PGDN><F10><ESC>");
      ShowChartPreview(p);
    }
    // Reached also when the form check refused the chart: only the preview depends on FormValid.
    SaveCurrentChart(p);
  }
}

void ExpectReadsBack(const std::string& name, const std::string& writer) {
  Session s;
  Outcome outcome = Checked(
      [&] {
        LoadResources(s.program());
        ChartJob(s, name);
      },
      name);
  // Checked has already reported errors that name no file or come from an internal check; what
  // arrives here is a properly worded refusal, acceptable for fuzzed bytes but not for a file the
  // program wrote.
  if (outcome.ending == Ending::RunTimeError) Finding(name + " as " + writer + " wrote it does not read back");
}

}  // namespace cv::fuzz

// ---- Sample files -----------------------------------------------------------------------------

namespace cv::fuzz {

namespace {

std::string Converted(const std::string& text, const std::string& data) {
  {
    // Entering restores the folder, so the text file must have been kept before this call. The
    // inner block ends the Session, closing the program's files, before the result is read.
    auto in = WorkFolder::Get().Enter();
    Session s(*ScriptKeys(text + "<DOWN>" + data + "<DOWN>S<ENTER>"));
    Checked([&] {
      LoadResources(s.program());
      ConvertTextFile(s.program());
    });
  }
  return WorkFolder::Get().Read(data);
}

}  // namespace

// The DADOS files typed here are those KeepSampleFiles keeps, so a caller needs that call before
// it enters the folder.
const char* const TourScript =
    "<F3><F5><F1><PGDN><PGUP><ESC>DADOS.TXT<DOWN>NOVO.CVD<DOWN><F1><ESC>S<ENTER>"
    "<ENTER><F1><ESC>DADOS.CVD<ENTER>"
    "<DOWN><DOWN><F1><ESC><ENTER><F9><F10><PGDN><ESC><F7><ESC>"
    "2<ENTER><ENTER><F10><PGDN><F10><ESC><ESC><ESC>";

std::string SampleCurveFile() {
  std::vector<float> xs{0.0f, 0.5f, 1.0f, 2.5f, 4.0f};
  testfiles::ChartSpec small;
  small.number = 1;
  small.title1 = "CURVAS DE TESTE";
  for (int i = 1; i <= 3; ++i) {
    small.curves.push_back({0.0f, 1.0f * i, 2.0f * i, 1.5f * i, -1.0f});
    small.low.push_back(-1.0f);
    small.high.push_back(10.0f);
  }
  testfiles::ChartSpec large;
  large.number = 2;
  large.title1 = "SETE CURVAS";
  large.title2 = "SEGUNDA LINHA";
  for (int i = 1; i <= 7; ++i) {
    // The last ordinate, 1e6, lies far above the high of 30 given to curves 1 to 6; only curve 7
    // has a high that reaches it.
    large.curves.push_back({1.0f * i, 2.0f, -3.0f * i, 4.0f, 1e6f});
    large.low.push_back(-30.0f);
    large.high.push_back(i == 7 ? 1e6f : 30.0f);
  }
  return testfiles::CurveDataFile(xs, {small, large});
}

std::string SampleTextFile() {
  // Three columns mean three names and four numbers a row, the abscissa first. The last row adds a
  // negative value and an exponent.
  return "3 0\r\nPRESSAO (bar)\r\nVAZAO (m3/h)\r\nTEMPERATURA (C)\r\n"
         "0.0 1.5 20 300\r\n1.0 1.7 21.5 310\r\n2.0 1.9 23 315.5\r\n3.5 2.4 -4 1E3\r\n";
}

// Call this before entering the folder for a run: the conversions below enter it themselves, and
// each entry would wipe files already written for that run.
void KeepSampleFiles() {
  static bool kept = false;
  if (kept) return;
  kept = true;
  WorkFolder& folder = WorkFolder::Get();
  folder.Keep("DADOS.CVD", SampleCurveFile());
  folder.Keep("DADOS.TXT", SampleTextFile());
  for (const char* name : {"BOMBAS", "TROCADOR"}) {
    std::string text = test::ReadBytes(fs::path(CURVADOR_SOURCE_DIR) / "demo" / (std::string(name) + ".TXT"));
    folder.Keep(std::string(name) + ".TXT", text);
    folder.Keep(std::string(name) + ".CVD", Converted(std::string(name) + ".TXT", std::string(name) + ".CVD"));
  }
}

}  // namespace cv::fuzz
