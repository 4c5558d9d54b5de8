/*
 * Runs curvador-data as a child process and makes the curve data files and texts its tests feed
 * on. RunDataTool passes the standard streams through files in a temporary folder and reads the
 * results once the child has ended. ConvertWithF5 puts a text, such as one from ConversionText,
 * into a run's folder and drives the F5 form to make a data file, whose cells CellOf reads.
 */
#include "datatool_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "curvedata_bytes.h"
#include "support/temp_dir.h"

namespace cv::test {

namespace fs = std::filesystem;

ToolResult RunDataTool(const std::vector<std::string>& args, const fs::path& dir, const std::string& input) {
  TempDir io;
  const fs::path in = io.path() / "in", out = io.path() / "out", err = io.path() / "err";
  WriteBytes(in, input);
  std::vector<std::string> argvText{CURVADOR_DATA_BINARY};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Taken only when argvText is complete, since its growth could move the strings these pointers
  // lead to.
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Limits processor time, not waiting time: 30 seconds of it end a tool caught in a loop.
    const rlimit cpu{30, 30};
    ::setrlimit(RLIMIT_CPU, &cpu);
    int i = ::open(in.c_str(), O_RDONLY);
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (i < 0 || o < 0 || e < 0 || ::dup2(i, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 ||
        ::chdir(dir.c_str()) != 0)
      ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  ToolResult r;
  // An end by signal is told apart from a normal exit: signal 9 gives 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadBytes(out);
  r.err = ReadBytes(err);
  return r;
}

std::string ConvertWithF5(E2eRun& run, const std::string& textName, const std::string& text,
                          const std::string& dataName, bool rowsCut) {
  run.WriteFile(textName, text);
  E2eResult r = run.Run("<F5>" + textName + "<DOWN>" + dataName + "<DOWN>S<ENTER>" + (rowsCut ? " " : "") + "<ESC>");
  // Not an ASSERT, which cannot be used in a function that returns a value. A missing file gives
  // an empty string, which callers check for.
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  return run.FileExists(dataName) ? run.ReadFile(dataName) : std::string();
}

std::string ConversionText(int columns, int rows, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::string text = std::to_string(columns) + " 0\n";
  for (int k = 1; k <= columns; ++k) text += "CURVA " + std::to_string(k) + "\n";
  char buffer[64];
  for (int r = 0; r < rows; ++r) {
    std::snprintf(buffer, sizeof buffer, "%.3f", 0.25 * r);
    text += buffer;
    for (int k = 1; k <= columns; ++k) {
      // Column k keeps to one order of size, so that its scale is a range of its own.
      const int e = k % 3 == 0 ? exponent(random) : k % 3 == 1 ? 0 : 3;
      // Column 1 stays within 1 in size and column 2 within 1000; column 3 draws an exponent for
      // each value.
      std::snprintf(buffer, sizeof buffer, " %.12g", mantissa(random) * std::pow(10.0, e));
      text += buffer;
    }
    text += "\n";
  }
  return text;
}

float CellOf(const std::string& file, int record, int j) {
  // Records count from 0 and cells from 1: cell 3 starts 8 bytes into its record.
  return std::bit_cast<float>(BitsAt(file, static_cast<size_t>(record) * RecordBytes + 4 * static_cast<size_t>(j - 1)));
}

}  // namespace cv::test
