#pragma once
// For the tests of curvador-data: the tool run as a process, curve data files made by the real
// program's conversion (F5), and conversion-format texts of many kinds of values.

#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace cv::test {

struct ToolResult {
  int exitCode = -1;
  std::string out, err;
};

// Runs curvador-data with `args` in `dir`, standard input read from `input`.
ToolResult RunDataTool(const std::vector<std::string>& args, const std::filesystem::path& dir,
                       const std::string& input = "");

// The file the real program's automatic conversion (F5) makes of `text` in run.dir(), as
// TEXT_NAME -> DATA_NAME; the test fails when the program does not end normally. A text of more
// rows than a chart holds makes the program show a notice until a key is pressed.
std::string ConvertWithF5(E2eRun& run, const std::string& textName, const std::string& text,
                          const std::string& dataName, bool rowsCut = false);

// A text in the conversion's format: `columns` curve columns of `rows` rows, values of every
// size and sign written with more digits than a single holds (so that they are rounded on
// reading), names "CURVA k".
std::string ConversionText(int columns, int rows, unsigned seed);

// The float cell j (from 1) of record n of a curve data file's bytes.
float CellOf(const std::string& file, int record, int j);

}  // namespace cv::test
