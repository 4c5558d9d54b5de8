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

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/screen_log.h"
#include "support/temp_dir.h"

namespace cv::test {

struct E2eResult {
  int exitCode = -1;  // the exit code, or 128 + signal when a signal ended the process
  std::string stdoutText;
  std::string stderrText;
  std::string logText;
  ScreenLog log;
};

class E2eRun {
 public:
  explicit E2eRun(bool copyResources = true);
  // The program's working folder.
  const std::filesystem::path& dir() const { return work_; }
  // Where the pictures of the graphics screen go.
  std::filesystem::path imageDir() const { return root_.path() / "images"; }
  bool resources() const { return resources_; }

  // Runs the binary with the key script and extra options (for example "--video=none",
  // "--lpt1=|cat > out"); `useScript` false leaves out --keys.
  E2eResult Run(const std::string& keys, const std::vector<std::string>& extraArgs = {}, bool useScript = true);
  // Runs the binary with exactly these arguments (no key script or log options added).
  E2eResult RunWithArgs(const std::vector<std::string>& args);

  // Runs this binary instead of the build's (a copy elsewhere, to see what it finds there).
  void UseBinary(const std::filesystem::path& binary) { binary_ = binary; }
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
};

// How many run-time error reports a run's standard error holds.
int RuntimeErrorLines(const std::string& stderrText);

// The test's environment with `overrides` put in, as NAME=VALUE texts, and the null-terminated
// pointers into such texts that exec takes.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& overrides);
std::vector<char*> Pointers(std::vector<std::string>& texts);

}  // namespace cv::test
