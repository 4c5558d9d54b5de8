/*
 * Gives the commands one way to open a curve data file, load a chart from it and word what went
 * wrong. OpenCurveFile has to succeed before RequireChart is called, and both turn a ReadFailure
 * into a DataError that uses the shown name.
 */
#include "datatool/common.h"

#include <cstdio>

#include "datatool/io.h"
#include "datatool/tool.h"

namespace cv::datatool {

DataFileArgument::DataFileArgument(const std::string& name, const std::filesystem::path& folder)
    : path_(name), shown_(name) {
  if (name != "-") return;
  shown_ = "standard input";
  path_ = (folder / "STANDARD-INPUT.CVD").string();
  // The reader opens its file by name and positions to records, so standard input is first copied
  // into a file.
  CopyInput("-", path_, CurveFileLimit);
}

std::string DataFileArgument::Shown(std::string detail) const {
  if (path_ == shown_) return detail;
  // The search resumes after the inserted name, so replaced text is not searched again.
  for (size_t at = detail.find(path_); at != std::string::npos; at = detail.find(path_, at + shown_.size()))
    detail.replace(at, path_.size(), shown_);
  return detail;
}

void OpenCurveFile(CurveFileReader& reader, const DataFileArgument& file) {
  if (auto failure = reader.Open(file.path())) throw DataError(file.shown() + ": " + failure->detail);
  if (auto failure = reader.ReadDirectory())
    throw DataError(file.shown() + ": the program stops on it: " + file.Shown(failure->Message()));
}

// The load must hold a failure, which is dereferenced unchecked.
std::string ChartFailureMessage(const DataFileArgument& file, int chart, const ChartLoad& load) {
  return file.shown() + ": chart " + std::to_string(chart) + " (header record " + std::to_string(load.firstRecord) +
         "): the program stops on it: " + file.Shown(load.failure->Message());
}

ChartData RequireChart(CurveFileReader& reader, const DataFileArgument& file, int chart) {
  ChartLoad load = reader.Load(chart);
  // Tested first, since a failed load has no chart either and would pass for an absent one.
  if (load.failure) throw DataError(ChartFailureMessage(file, chart, load));
  if (!load.chart)
    throw DataError(file.shown() + ": chart " + std::to_string(chart) + ": the file holds no such chart");
  return std::move(*load.chart);
}

void Report(const std::string& text) { std::fprintf(stderr, "curvador-data: %s\n", text.c_str()); }

}  // namespace cv::datatool
