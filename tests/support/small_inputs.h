#pragma once
// Small inputs for the tests of where the program and its tools write: a curve data file of one
// chart of two curves, and a text in the conversion's format.

#include <string>

#include "support/control_files.h"

namespace cv::test {

// DADOS.CVD of the tests: chart 1 "BOMBAS", two curves of three points.
inline std::string TwoCurveChartFile() {
  testfiles::ChartSpec c;
  c.title1 = "BOMBAS";
  c.curves = {{1, 2, 3}, {3, 2, 1}};
  c.low = {0, 0};
  c.high = {4, 4};
  return testfiles::CurveDataFile({0, 1, 2}, {c});
}

// DADOS.TXT of the tests: two curves of three rows.
inline const std::string TwoCurveText = "2 0\nALTURA\nVAZAO\n0 1.5 20\n1 1.75 21.5\n2 2 23\n";

}  // namespace cv::test
