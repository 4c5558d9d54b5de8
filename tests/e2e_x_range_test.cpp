// The x range of the real program: while the options form keeps its default range, the plot
// holds every point of the data, the form's texts are the data's ends rounded outward, and a
// range the user types runs from below to.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/control_files.h"
#include "support/e2e.h"

namespace cv::test {
namespace {

namespace tf = testfiles;

// The plot frame's columns (the sheet's frame drawn by every page).
constexpr long FrameLeft = 2665, FrameRight = 10265;

// One chart of one curve over these x values, its values rising from 0 to 1 on a scale of 0..1.
std::string OneCurve(const std::vector<float>& xs) {
  tf::ChartSpec c;
  std::vector<float> ys;
  for (size_t j = 0; j < xs.size(); ++j)
    ys.push_back(xs.size() < 2 ? 0.5f : static_cast<float>(j) / static_cast<float>(xs.size() - 1));
  c.curves = {ys};
  c.low = {0};
  c.high = {1};
  c.letters1 = "A";
  c.letters2 = "";
  return tf::CurveDataFile(xs, {c});
}

// The plot streams one after another in what the plotter port received.
std::vector<std::string> Streams(const std::string& port) {
  std::vector<std::string> streams;
  for (size_t at = port.find("IN;"); at != std::string::npos;) {
    size_t next = port.find("IN;", at + 1);
    streams.push_back(port.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return streams;
}

// The columns of the points of the page's first curve: the positions from its pen's first move
// to the lift of the pen.
std::vector<long> CurveColumns(const std::string& stream) {
  std::vector<long> columns;
  const size_t start = stream.find("SP1;PA");
  if (start == std::string::npos) return columns;
  const size_t end = stream.find(";PU;", start);
  for (size_t at = stream.find("PA", start); at < end; at = stream.find("PA", at + 2))
    columns.push_back(std::stol(stream.substr(at + 2, stream.find(',', at) - at - 2)));
  return columns;
}

// The options form's line of the two x values, "" when the snapshot has none.
std::string RangeLine(const Snapshot& s) {
  if (s.rows.size() < 25) return "";
  for (int row = 1; row <= 25; ++row)
    if (Contains(s.Row(row), "Abscissa inicial")) return s.Row(row);
  return "";
}

struct RangeCase {
  const char* what;
  std::vector<float> xs;
  std::string from, to;  // the texts the options form shows
};

TEST(E2eXRange, TheDefaultRangeHoldsEveryPointAndShowsTheEndsRoundedOutward) {
  const float largest = std::numeric_limits<float>::max();
  const RangeCase cases[] = {
      {"as the texts hold it", {0, 5, 10}, " 0.00", "10.00"},
      {"hundredths", {0, 0.005f, 0.01f, 0.015f}, " 0.00", " 0.02"},
      {"below one hundredth", {0, 0.001f, 0.003f}, " 0.00", " 0.01"},
      {"negative", {-12.345f, -5, -0.5f}, "-12.4", "-0.50"},
      {"just below zero", {-0.004f, 0.004f}, "-0.01", " 0.01"},
      {"cut to five characters", {0, 123.456f}, " 0.00", "123.5"},
      {"far from zero", {100000, 100003, 100009}, "1.0E5", "1.1E5"},
      {"far below zero", {-99990, -99950}, " -1E5", " -9E4"},
      {"wide", {-3000000, 0, 50000000}, " -3E6", "5.0E7"},
      {"one point", {5}, " 5.00", " 5.01"},
      {"one point twice", {-2, -2}, "-2.00", "-1.99"},
      // No text of 5 characters lies beyond the largest single: its own range is drawn.
      {"to the largest single", {0, 1e38f, largest}, " 0.00", " 3E38"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    E2eRun run;
    ASSERT_TRUE(run.resources());
    run.WriteFile("DADOS.CVD", OneCurve(c.xs));
    // The chart plotted twice: after the first load, and after the options form took its texts
    // back as they were.
    const std::string plot = "<ENTER><F10><ESC><ESC>";
    E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER>" + plot + "<ENTER>" + plot + "<ESC>");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<std::string> streams = Streams(run.ReadFile("COM1.PLT"));
    ASSERT_EQ(streams.size(), 2u);
    for (const std::string& stream : streams) {
      std::vector<long> columns = CurveColumns(stream);
      ASSERT_EQ(columns.size(), c.xs.size());
      for (long column : columns) {
        EXPECT_GE(column, FrameLeft);
        EXPECT_LE(column, FrameRight);
      }
    }
    EXPECT_EQ(streams[0], streams[1]);
    const Snapshot* options = nullptr;
    for (const Snapshot& s : r.log.snapshots)
      if (s.kind == "wait" && !RangeLine(s).empty()) options = &s;
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(Contains(RangeLine(*options), ":  " + c.from + "     Abscissa final: " + c.to + " "))
        << RangeLine(*options);
  }
}

TEST(E2eXRange, ATypedRangeThatDoesNotRunFromBelowToIsRefused) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", OneCurve({0, 5, 10}));
  std::string toFirstValue;
  for (int k = 0; k < 29; ++k) toFirstValue += "<DOWN>";
  // 8 to 8 is refused; 8 to 9 is taken, and the points beyond 9 are left out as asked.
  E2eResult r = run.Run("<ENTER>DADOS.CVD" + toFirstValue + "8<CTRL-END><DOWN>8<CTRL-END><ENTER>" +
                        "<UP>8<CTRL-END><DOWN>9<CTRL-END><ENTER><ENTER><F10><ESC><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  bool refused = false;
  for (const Snapshot& s : r.log.snapshots)
    refused = refused || (s.kind == "wait" && !RangeLine(s).empty() &&
                          Contains(s.Row(25), "Os Campos Indicados Contem Dados Invalidos"));
  EXPECT_TRUE(refused);
  std::vector<std::string> streams = Streams(run.ReadFile("COM1.PLT"));
  ASSERT_EQ(streams.size(), 1u);
  // Of x 0, 5 and 10 only the last passes on 8..9: it is the first beyond the range after a
  // point below it.
  EXPECT_EQ(CurveColumns(streams[0]).size(), 1u);
}

}  // namespace
}  // namespace cv::test
