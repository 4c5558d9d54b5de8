#pragma once
// What every command of curvador-data shares: its exit codes and the two kinds of failure.

#include <stdexcept>
#include <string>

namespace cv::datatool {

inline constexpr int ExitOk = 0;
inline constexpr int ExitDataProblem = 1;
inline constexpr int ExitUsage = 2;

// Bad usage: an unknown option, a missing argument (exit 2, with the command's usage).
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A problem with the data or the files: the message names the file, the record and what is
// wrong (exit 1).
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace cv::datatool
