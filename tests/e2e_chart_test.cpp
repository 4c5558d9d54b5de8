// The real program on the chart form: saving with F7, then the preview of what was saved.
#include <gtest/gtest.h>

#include <string>

#include "support/control_files.h"
#include "support/e2e.h"

namespace cv {
namespace {

using test::E2eResult;
using test::E2eRun;
namespace tf = testfiles;

std::string ThreeCurveFile() {
  tf::ChartSpec c;
  c.number = 1;
  c.title1 = "ENSAIO";
  c.curves = {{1.0f, 2.0f}, {2.0f, 3.0f}, {3.0f, 4.0f}};
  c.low = {1.0f, 2.0f, 3.0f};
  c.high = {2.0f, 3.0f, 4.0f};
  c.letters1 = "ABC  ";
  c.letters2 = "     ";
  return tf::CurveDataFile({0.0f, 1.0f}, {c});
}

TEST(E2eChart, F7SavesTheSameAsFirstScalesAndEnterPreviews) {
  // Item 6 is curve 2's low value, four items down (label item 5 takes no focus): "=" there
  // gives curves 2 and 3 curve 1's scale.
  E2eRun run;
  run.WriteFile("DADOS.CVD", ThreeCurveFile());
  std::string toItem6 = "<DOWN><DOWN><DOWN><DOWN>";
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER>" + toItem6 + "=<F7><ENTER><ESC><ESC><ESC>");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  std::string file = run.ReadFile("DADOS.CVD");
  ASSERT_EQ(file.size(), 6 * tf::RecordBytes);
  const size_t header = 2 * tf::RecordBytes;
  // 1.0f is 00 00 80 3F and 2.0f is 00 00 00 40, for the low and high value of every curve.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(file.substr(header + 114 + 4 * i, 4), std::string("\x00\x00\x80\x3f", 4)) << "low " << i + 1;
    EXPECT_EQ(file.substr(header + 154 + 4 * i, 4), std::string("\x00\x00\x00\x40", 4)) << "high " << i + 1;
  }
  EXPECT_EQ(file.substr(header, 6), "ENSAIO");
  EXPECT_EQ(file.substr(header + 744, 10), "ABC       ");
  bool previewed = false;
  for (const auto& s : r.log.snapshots) previewed = previewed || (s.kind == "wait" && s.graphics);
  EXPECT_TRUE(previewed);
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
}

}  // namespace
}  // namespace cv
