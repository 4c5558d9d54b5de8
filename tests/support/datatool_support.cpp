/*
 * Helpers for tests of the data tool and of the F5 conversion inside the main program. One runs
 * the tool with given standard input and collects its output, another types a conversion into an
 * end-to-end run and returns the file it made. The rest generate seeded input text and read single
 * float values out of the resulting bytes.
 */
#include "support/datatool_support.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include "support/curvedata_bytes.h"
#include "support/raster.h"
#include "support/temp_dir.h"

namespace cv::test {

namespace fs = std::filesystem;

ToolResult RunDataTool(const std::vector<std::string>& args, const fs::path& dir, const std::string& input) {
  TempDir io;
  const fs::path in = io.path() / "in", err = io.path() / "err";
  WriteBytes(in, input);
  // A shell gives the tool its standard input and error and a bound of processor time.
  std::vector<std::string> command{"/bin/sh",
                                   "-c",
                                   "ulimit -t 30; in=$1; err=$2; shift 2; exec \"$@\" <\"$in\" 2>\"$err\"",
                                   "sh",
                                   in.string(),
                                   err.string(),
                                   CURVADOR_DATA_BINARY};
  // After "sh" as $0, the script takes two paths and shifts them off, so "$@" is the binary plus
  // these arguments, passed on without any quoting. The exec puts the tool in the shell's place,
  // under the same time limit.
  command.insert(command.end(), args.begin(), args.end());
  ToolResult r;
  r.exitCode = RunProgram(command, dir, &r.out);
  r.err = ReadBytes(err);
  return r;
}

std::string ConvertWithF5(E2eRun& run, const std::string& textName, const std::string& text,
                          const std::string& dataName, bool rowsCut) {
  run.WriteFile(textName, text);
  E2eResult r = run.Run("<F5>" + textName + "<DOWN>" + dataName + "<DOWN>S<ENTER>" + (rowsCut ? " " : "") + "<ESC>");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  // A conversion that made no file gives an empty string, not a failed read.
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
    // Column 1 stays within 1 in size and column 2 within 1000, while column 3 draws a new
    // exponent from -30 to 30 for each row; column 4 starts the cycle again.
    for (int k = 1; k <= columns; ++k) {
      // Column k keeps to one order of size, so that its scale is a range of its own.
      const int e = k % 3 == 0 ? exponent(random) : k % 3 == 1 ? 0 : 3;
      std::snprintf(buffer, sizeof buffer, " %.12g", mantissa(random) * std::pow(10.0, e));
      text += buffer;
    }
    text += "\n";
  }
  return text;
}

float CellOf(const std::string& file, int record, int j) {
  // Records count from 0 but j from 1, so j = 3 in record 2 lies 8 bytes past 2 * RecordBytes.
  return std::bit_cast<float>(BitsAt(file, static_cast<size_t>(record) * RecordBytes + 4 * static_cast<size_t>(j - 1)));
}

}  // namespace cv::test
