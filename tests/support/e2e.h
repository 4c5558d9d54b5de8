#pragma once
// Runs the real curvador binary headless in a fresh temporary directory.
//
//   E2eRun run;                               // resources copied in unless told otherwise
//   run.WriteFile("DADOS.TXT", "...");
//   E2eResult r = run.Run("<ENTER><F5>...");   // key script text
//   EXPECT_EQ(r.exitCode, 0);
//   EXPECT_EQ(r.log.snapshots.back().Row(1), ...);
//
// The binary runs in run.dir() with standard input from /dev/null, the key script in
// "../keys.txt", the screen log in "../screen.log" and the graphics pictures in "../images/", so
// that the directory holds only what the program wrote and what the test put there.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/screen_log.h"
#include "support/temp_dir.h"

namespace cv::test {

struct E2eResult {
  int exitCode = -1;  // the exit code, or 128 + signal when a signal ended the process
  int signal = 0;     // the signal that ended the process, 0 when it exited
  std::string stdoutText;
  std::string stderrText;
  std::string logText;
  ScreenLog log;
};

// A run of the binary that goes on while the test looks at its folder or sends it signals
// (E2eRun::Start); a process still running when the object goes is killed and reaped.
class E2eProcess {
 public:
  E2eProcess(E2eProcess&& other) noexcept;
  E2eProcess& operator=(E2eProcess&&) = delete;
  ~E2eProcess();

  void Signal(int sig) const;
  pid_t pid() const { return pid_; }
  // Waits for the end of the process and returns its result.
  E2eResult Finish();
  // The same within `bound`; nothing when the process had not ended by then (it is killed).
  std::optional<E2eResult> FinishWithin(std::chrono::seconds bound);

 private:
  friend class E2eRun;
  E2eProcess(pid_t pid, std::filesystem::path out, std::filesystem::path err, std::filesystem::path log);
  E2eResult Collect(int status) const;

  pid_t pid_;
  std::filesystem::path out_, err_, log_;
};

class E2eRun {
 public:
  explicit E2eRun(bool copyResources = true);
  // The program's working folder.
  const std::filesystem::path& dir() const { return work_; }
  // The screen log of the last run.
  std::filesystem::path screenLog() const { return root_.path() / "screen.log"; }
  // Where the pictures of the graphics screen go.
  std::filesystem::path imageDir() const { return root_.path() / "images"; }
  bool resources() const { return resources_; }

  // Runs the binary with the key script and extra options (for example "--video=none",
  // "--lpt1=|cat > out"); `useScript` false leaves out --keys.
  E2eResult Run(const std::string& keys, const std::vector<std::string>& extraArgs = {}, bool useScript = true);
  // Runs the binary with exactly these arguments (no key script or log options added).
  E2eResult RunWithArgs(const std::vector<std::string>& args);
  // Starts the binary as Run does and returns while it runs.
  E2eProcess Start(const std::string& keys, const std::vector<std::string>& extraArgs = {});
  // Starts it with exactly these arguments; with `terminal` (the path of a pseudo-terminal's
  // slave side) its standard input and output are that terminal, its controlling terminal in a
  // session of its own.
  E2eProcess StartWithArgs(const std::vector<std::string>& args, const std::string& terminal = {});

  // Runs the binary in `folder` from now on instead of the run's own (a second program in the
  // folder of another run); the run's key script, logs and outputs stay its own.
  void WorkIn(const std::filesystem::path& folder) { work_ = folder; }
  // Runs this binary instead of the build's (a copy elsewhere, to see what it finds there).
  void UseBinary(const std::filesystem::path& binary) { binary_ = binary; }
  // Runs the binary with at most `bytes` of address space, so that a read without a bound fails
  // the run instead of filling the machine (in a sanitizer build, whose shadow memory takes
  // more address space than any limit leaves, the sanitizer's own bound on memory instead).
  void LimitMemory(size_t bytes) { memoryLimit_ = bytes; }
  // Gives the binary this environment variable on top of the test's environment.
  void SetEnvironment(const std::string& name, const std::string& value) { environment_[name] = value; }

  std::string ReadFile(const std::string& name) const { return ReadBytes(work_ / name); }
  void WriteFile(const std::string& name, const std::string& bytes) const { WriteBytes(work_ / name, bytes); }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(work_ / name); }

 private:
  TempDir root_;
  std::filesystem::path work_;
  bool resources_ = false;
  std::filesystem::path binary_;
  std::map<std::string, std::string> environment_;
  size_t memoryLimit_ = 0;

  std::vector<std::string> ScriptArgs(const std::string& keys, const std::vector<std::string>& extraArgs,
                                      bool useScript);
};

// Looks at a state every few milliseconds until it holds; false when it still did not after
// `bound`.
bool Eventually(const std::function<bool()>& state, std::chrono::seconds bound = std::chrono::seconds(30));

// Whether `text` (a run's output, a listing) holds `part`.
inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How many run-time error reports a run's standard error holds.
int RuntimeErrorLines(const std::string& stderrText);

// The test's environment with `overrides` put in, as NAME=VALUE texts, and the null-terminated
// pointers into such texts that exec takes.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& overrides);
std::vector<char*> Pointers(std::vector<std::string>& texts);

}  // namespace cv::test
