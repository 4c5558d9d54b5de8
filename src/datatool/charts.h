#pragma once
// Charts of a curve data file read by the program's own loading code: the work-file builder
// takes each chart up exactly as the chart form does, with the same checks and the same
// run-time errors, and the chart is then taken from the program's state and records.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "curvedata/record.h"

namespace cv {
class Platform;
struct Program;
}  // namespace cv

namespace cv::datatool {

// What stops the program: a run-time error's code and detail.
struct ReadFailure {
  int code = 0;
  std::string detail;
  std::string Message() const { return "Runtime error " + std::to_string(code) + ": " + detail; }
};

struct CurveData {
  std::string name;  // 55 code page 437 characters
  float scaleLow = 0, scaleHigh = 0;
  std::vector<float> cells;  // all 1536 cells of the curve's record
};

struct ChartData {
  int chart = 0;
  int firstRecord = 0, recordCount = 0;  // the directory's entries
  int chartMark = 0;
  std::string title1, title2;      // 55 code page 437 characters each
  int pointCount = 0;              // as the header holds it
  int points = 0;                  // the points the program takes (at most 1536)
  float xLow = 0, xHigh = 0;       // the data's x range (when there are points)
  std::string letters1, letters2;  // the page letters the header holds
  std::vector<float> x;            // the chart's `points` x values
  std::vector<CurveData> curves;
  // The first `points` values of curve i (from 0).
  std::vector<float> y(size_t i) const {
    return std::vector<float>(curves[i].cells.begin(), curves[i].cells.begin() + points);
  }
};

struct ChartLoad {
  int firstRecord = 0;                 // the directory's entry, when the directory was read
  std::optional<ChartData> chart;      // a chart the file holds
  std::optional<ReadFailure> failure;  // what stops the program when it takes the chart up
  bool present() const { return chart.has_value(); }
};

class CurveFileReader {
 public:
  // The program's work file goes into `workFolder`.
  explicit CurveFileReader(const std::filesystem::path& workFolder);
  ~CurveFileReader();
  CurveFileReader(const CurveFileReader&) = delete;
  CurveFileReader& operator=(const CurveFileReader&) = delete;

  // Opens a curve data file for reading; a failure names the file and why.
  std::optional<ReadFailure> Open(const std::string& name);
  void Close();
  long RecordCount();
  // The directory record, read as the program reads it first for every chart.
  std::optional<ReadFailure> ReadDirectory();
  // Takes chart `chart` (1..20) up as the chart form does.
  ChartLoad Load(int chart);
  // The x values record as the last load read it (all 1536 cells).
  std::vector<float> AbscissaCells() const;

 private:
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Program> program_;
};

}  // namespace cv::datatool
