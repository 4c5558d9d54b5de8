// A screen log or a graphics log that cannot be written (a full disk, /dev/full) ends the run in
// the run-time error report instead of a normal end: a script that reads the log never takes a
// log cut short for the whole run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/e2e.h"
#include "support/fault_files.h"
#include "support/small_fs.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;
using testfiles::PrintTo;

enum class Log { Screen, Graphics };
enum class Where { DevFull, FullDisk };

struct LogCase {
  const char* name;
  Log log;
  Where where;
  std::string keys;
  std::string detail;
};

class E2eLogs : public ::testing::TestWithParam<LogCase> {};

TEST_P(E2eLogs, ThatCannotBeWrittenEndInTheReport) {
  const LogCase& c = GetParam();
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", TwoChartFile());
  TempDir logs;
  const fs::path folder = logs.path() / "logs";
  fs::create_directory(folder);
  SmallFilesystem small(folder, 64 * 1024);
  std::string target = "/dev/full";
  if (c.where == Where::FullDisk) {
    if (!small.mounted()) GTEST_SKIP() << small.why();
    small.Fill();
    target = (folder / (c.log == Log::Screen ? "screen.log" : "images")).string();
  }
  const std::string option = c.log == Log::Screen ? "--screen-log=" + target : "--graphics-log=" + target;
  const E2eResult r = run.Run(c.keys, {option});
  EXPECT_EQ(r.exitCode, 101) << r.stderrText;
  EXPECT_EQ(RuntimeErrorLines(r.stderrText), 1) << r.stderrText;
  EXPECT_TRUE(Contains(r.stderrText, "Runtime error 101: " + c.detail + target)) << r.stderrText;
  EXPECT_TRUE(Contains(r.stderrText, "No space left on device")) << r.stderrText;
  // The chart's work file goes as after any run-time error.
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
}

// The preview of chart 1 is the first wait in graphics, whose picture goes into the graphics log.
const std::string Preview = "<ENTER>DADOS.CVD<ENTER><ENTER><ESC><ESC><ESC>";

INSTANTIATE_TEST_SUITE_P(Logs, E2eLogs,
                         ::testing::Values(LogCase{"ScreenLogOnDevFull", Log::Screen, Where::DevFull, "<ESC>",
                                                   "write of the screen log "},
                                           LogCase{"ScreenLogOnAFullDisk", Log::Screen, Where::FullDisk, "<ESC>",
                                                   "write of the screen log "},
                                           LogCase{"GraphicsLogOnAFullDisk", Log::Graphics, Where::FullDisk, Preview,
                                                   "write of the graphics log picture "}),
                         testfiles::CaseName<LogCase>);

}  // namespace
}  // namespace cv::test
