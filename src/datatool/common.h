#pragma once
// What the commands share: their entry points, the curve data file named on the command line,
// and the messages about a chart.

#include <filesystem>
#include <string>
#include <vector>

#include "datatool/charts.h"

namespace cv::datatool {

int RunList(const std::vector<std::string>& args);
int RunShow(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunImport(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunRender(const std::vector<std::string>& args);
int RunValue(const std::vector<std::string>& args);

// A curve data file named on the command line; "-" is standard input, kept in `folder` for the
// program to read.
class DataFileArgument {
 public:
  DataFileArgument(const std::string& name, const std::filesystem::path& folder);
  const std::string& path() const { return path_; }    // what the program opens
  const std::string& shown() const { return shown_; }  // what messages call it
  // A detail of the program's with the file called as the user named it.
  std::string Shown(std::string detail) const;

 private:
  std::string path_, shown_;
};

// Opens the file and reads its directory; DataError naming the file when either fails.
void OpenCurveFile(CurveFileReader& reader, const DataFileArgument& file);

// "FILE: chart N (header record H): the program stops on it: Runtime error C: DETAIL".
std::string ChartFailureMessage(const DataFileArgument& file, int chart, const ChartLoad& load);

// Takes chart `chart` up; DataError when the program would stop on it or the file holds none.
ChartData RequireChart(CurveFileReader& reader, const DataFileArgument& file, int chart);

// A warning or a problem on standard error: "curvador-data: TEXT".
void Report(const std::string& text);

}  // namespace cv::datatool
