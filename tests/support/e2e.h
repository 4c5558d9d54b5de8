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

  std::string ReadFile(const std::string& name) const { return ReadBytes(work_ / name); }
  void WriteFile(const std::string& name, const std::string& bytes) const { WriteBytes(work_ / name, bytes); }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(work_ / name); }

 private:
  TempDir root_;
  std::filesystem::path work_;
  bool resources_ = false;
};

}  // namespace cv::test
